# The Debian package: cmake --build build --target package makes build/tessery-ruler_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessery-ruler)
set(CPACK_PACKAGE_VENDOR "The Tessery team")
set(CPACK_PACKAGE_CONTACT "The Tessery team <support@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ruler on the screen for measuring anything on it")
set(CPACK_PACKAGE_DESCRIPTION
    "Tessery Screen Ruler lays a ruler over anything on the screen and reads\n"
    "in pixels, centimetres, inches or picas, worked out from the display's\n"
    "own size and resolution. It measures its own length, the pointer's place\n"
    "along an edge with a five-fold magnifier, a band between two ticks, and\n"
    "the straight distance between two points of a frozen picture of the\n"
    "screen.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a CHM viewer F1 opens the guide as HTML; with one it opens help.chm.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xchm)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

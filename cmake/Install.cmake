# Where an installed ruler lives: the program with its guide in a private folder (the folder the
# program calls its own), a link on bin/, and the desktop's entry, icons, AppStream data and
# manual page in their freedesktop places.
set(TESSERY_PRIVATE_DIR lib/tessery-ruler)
set(TESSERY_APP_ID org.example.TesseryScreenRuler)

install(TARGETS tessery-ruler RUNTIME DESTINATION ${TESSERY_PRIVATE_DIR})
if(CHMCMD)
    install(FILES ${PROJECT_BINARY_DIR}/help.chm DESTINATION ${TESSERY_PRIVATE_DIR})
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/help/ DESTINATION ${TESSERY_PRIVATE_DIR}/help
    PATTERN "*.hhp" EXCLUDE PATTERN "*.hhc" EXCLUDE)

# A relative link, so the tree can move (DESTDIR, packages).
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/bin-link)
file(CREATE_LINK ../${TESSERY_PRIVATE_DIR}/tessery-ruler ${PROJECT_BINARY_DIR}/bin-link/tessery-ruler
    SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/bin-link/tessery-ruler DESTINATION bin)

install(FILES ${PROJECT_SOURCE_DIR}/data/${TESSERY_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/${TESSERY_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/icons/hicolor DESTINATION share/icons)

# Manual page and changelog compressed as Debian wants them; the same for any install.
foreach(file tessery-ruler.1 changelog)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/data/${file}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/data
        COMMAND sh -c "gzip -9n < '${PROJECT_SOURCE_DIR}/data/${file}' > '${PROJECT_BINARY_DIR}/data/${file}.gz'"
        DEPENDS ${PROJECT_SOURCE_DIR}/data/${file}
        VERBATIM)
endforeach()
add_custom_target(compressed_docs ALL
    DEPENDS ${PROJECT_BINARY_DIR}/data/tessery-ruler.1.gz ${PROJECT_BINARY_DIR}/data/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/data/tessery-ruler.1.gz DESTINATION share/man/man1)
install(FILES ${PROJECT_BINARY_DIR}/data/changelog.gz ${PROJECT_SOURCE_DIR}/data/copyright
    DESTINATION share/doc/tessery-ruler)

# Reading the screen in a Wayland session: the compositor's screen copy protocol (client code
# generated from the protocol descriptions with wayland-scanner) and the desktop portal.
enable_language(C)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
pkg_check_modules(WAYLAND_PROTOCOLS REQUIRED wayland-protocols)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)

set(protocol_dir ${CMAKE_CURRENT_BINARY_DIR}/protocols)
file(MAKE_DIRECTORY ${protocol_dir})
set(protocol_sources)
foreach(xml
        ${CMAKE_CURRENT_SOURCE_DIR}/protocols/wlr-screencopy-unstable-v1.xml
        ${WAYLAND_PROTOCOLS_DIR}/unstable/xdg-output/xdg-output-unstable-v1.xml)
    get_filename_component(name ${xml} NAME_WE)
    add_custom_command(
        OUTPUT ${protocol_dir}/${name}-client-protocol.h ${protocol_dir}/${name}-protocol.c
        COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${protocol_dir}/${name}-client-protocol.h
        COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${protocol_dir}/${name}-protocol.c
        DEPENDS ${xml}
        VERBATIM)
    list(APPEND protocol_sources ${protocol_dir}/${name}-client-protocol.h
         ${protocol_dir}/${name}-protocol.c)
endforeach()

target_sources(tessery_platform PRIVATE
    ScreenPictures.cpp
    ScreenPixels.cpp
    WlrScreencopy.cpp
    ${protocol_sources}
)
target_include_directories(tessery_platform PRIVATE ${protocol_dir})
target_link_libraries(tessery_platform PUBLIC PkgConfig::WAYLAND_CLIENT)

include(portal.cmake)

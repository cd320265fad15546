# The Qt side of the platform layer: canvas, screen services, cursors, fonts, colours and the
# borderless window base.
set(CMAKE_AUTOMOC ON)
add_library(tessery_platform STATIC
    Canvas.cpp
    Colors.cpp
    Cursors.cpp
    DesktopHandlers.cpp
    Fonts.cpp
    FormWindow.cpp
    FormWindow.h
    Pictures.cpp
    ScreenServices.cpp
    SwayIpc.cpp
    WindowSystem.cpp
    X11Desktop.cpp
    X11ScreenCapture.cpp
    X11Sync.cpp
)
target_include_directories(tessery_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb xcb-shm xcb-randr)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig freetype2)
target_link_libraries(tessery_platform PUBLIC tessery_core tessery_store Qt6::Widgets Qt6::Concurrent PkgConfig::XCB
    PRIVATE PkgConfig::FONTCONFIG)
target_compile_options(tessery_platform PRIVATE -Wall -Wextra)
include(wayland.cmake)

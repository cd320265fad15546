# The program's windows as a library (so that the window tests link the real classes), and the
# executable build/tessery-ruler.
set(CMAKE_AUTOMOC ON)
add_library(tessery_app STATIC
    UnitAbout.cpp
    UnitCalibrate.cpp
    UnitCalibrate.h
    UnitAbout.h
    UnitCommon.cpp
    UnitFullScreen.cpp
    UnitFullScreen.h
    UnitMagnifier.cpp
    UnitMagnifier.h
    UnitMain.cpp
    UnitMain.h
    UnitMainCommands.cpp
    UnitMainOptions.cpp
    UnitMainPaint.cpp
    UnitMainPointer.cpp
)
target_include_directories(tessery_app PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tessery_app PUBLIC tessery_platform)
target_compile_options(tessery_app PRIVATE -Wall -Wextra)

# Cursors, glyphs and the icon are compiled in, so the executable runs when copied alone.
set(TESSERY_PICTURES
    cursors/hand.xpm cursors/closehand.xpm cursors/openhand.xpm cursors/leftstick.xpm
    cursors/rightstick.xpm cursors/topstick.xpm cursors/bottomstick.xpm
    glyphs/vertical.xpm glyphs/horizontal.xpm glyphs/p2p.xpm glyphs/options.xpm
    glyphs/mini.xpm glyphs/close.xpm icon.xpm)
list(TRANSFORM TESSERY_PICTURES PREPEND ${PROJECT_SOURCE_DIR}/resources/)
qt_add_resources(tessery_app "pictures"
    PREFIX "/"
    BASE ${PROJECT_SOURCE_DIR}/resources
    FILES ${TESSERY_PICTURES})

# The version data the About box reads back from the executable file.
configure_file(platform/VersionDataBlock.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/VersionDataBlock.cpp @ONLY)

add_executable(tessery-ruler main.cpp ProgramStart.cpp ProgramStart.h
    ${CMAKE_CURRENT_BINARY_DIR}/VersionDataBlock.cpp)
target_compile_definitions(tessery-ruler PRIVATE TESSERY_VERSION="${PROJECT_VERSION}")
target_link_libraries(tessery-ruler PRIVATE tessery_app)
set_target_properties(tessery-ruler PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# The user guide: HTML in help/, compiled into build/help.chm with chmcmd (Debian's fp-utils), so
# that F1 finds it beside the built program as beside the installed one.
find_program(CHMCMD chmcmd)
file(GLOB TESSERY_HELP_SOURCES CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/help/*.html ${PROJECT_SOURCE_DIR}/help/*.css
    ${PROJECT_SOURCE_DIR}/help/*.hhp ${PROJECT_SOURCE_DIR}/help/*.hhc
    ${PROJECT_SOURCE_DIR}/help/images/*.png)
set(TESSERY_HELP_BUILD ${PROJECT_BINARY_DIR}/help-build)
if(CHMCMD)
    # chmcmd writes beside the project file, so it runs in a copy of the sources.
    file(MAKE_DIRECTORY ${TESSERY_HELP_BUILD})
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/help.chm
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/help ${TESSERY_HELP_BUILD}
        COMMAND ${CHMCMD} --no-html-scan --verbosity 0 help.hhp
        COMMAND ${CMAKE_COMMAND} -E copy help.chm ${PROJECT_BINARY_DIR}/help.chm
        WORKING_DIRECTORY ${TESSERY_HELP_BUILD}
        DEPENDS ${TESSERY_HELP_SOURCES}
        COMMENT "Compiling the user guide into help.chm"
        VERBATIM)
    add_custom_target(help_chm ALL DEPENDS ${PROJECT_BINARY_DIR}/help.chm)
else()
    message(WARNING "chmcmd (package fp-utils) not found: help.chm is not built")
endif()
# The HTML guide beside the program, for a desktop without a CHM viewer.
add_custom_target(help_html ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/help ${PROJECT_BINARY_DIR}/help
    COMMAND ${CMAKE_COMMAND} -E rm -f ${PROJECT_BINARY_DIR}/help/help.hhp
        ${PROJECT_BINARY_DIR}/help/toc.hhc
    VERBATIM)

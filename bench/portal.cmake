# The screen cast through the desktop portal, against the tests' stand-in portal and private
# PipeWire (it starts them itself; needs what scripts/setup.sh installs).
if(TARGET tessery_portal_desktop)
    add_executable(portal_bench ${CMAKE_CURRENT_SOURCE_DIR}/EventLoopBenchMain.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/PortalBench.cpp)
    target_link_libraries(portal_bench PRIVATE tessery_portal_desktop tessery_platform
        benchmark::benchmark)
endif()

# Window benchmarks: the real windows in-process over the synthetic desktop (offscreen), the
# screen capture on a real X server, and a minimal Qt program to compare start-up against.
add_executable(window_bench
    ${CMAKE_CURRENT_SOURCE_DIR}/WindowBenchMain.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/BenchProgram.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/WindowBench.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/OverlayBench.cpp)
target_link_libraries(window_bench PRIVATE tessery_test_support benchmark::benchmark)

# Needs a display: scripts/bench.sh runs it under its own Xvfb.
add_executable(screen_bench ${CMAKE_CURRENT_SOURCE_DIR}/ScreenBench.cpp)
target_link_libraries(screen_bench PRIVATE tessery_app benchmark::benchmark)

add_executable(minimal_window ${CMAKE_CURRENT_SOURCE_DIR}/minimal/main.cpp)
target_link_libraries(minimal_window PRIVATE Qt6::Widgets)

# Needs a wlroots compositor: scripts/bench.sh runs it in a headless sway of its own.
add_executable(wayland_bench ${CMAKE_CURRENT_SOURCE_DIR}/EventLoopBenchMain.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/WaylandBench.cpp)
target_link_libraries(wayland_bench PRIVATE tessery_platform benchmark::benchmark)

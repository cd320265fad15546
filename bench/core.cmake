# Measurement core benchmarks: scale layout and readout formatting.
add_executable(core_bench ${CMAKE_CURRENT_SOURCE_DIR}/CoreBench.cpp)
target_link_libraries(core_bench PRIVATE tessery_core benchmark::benchmark_main)

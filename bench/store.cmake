# Options file benchmarks: reading at start-up and saving at close, on files far larger than any
# the program writes (a hand-edited or damaged file must not make start or close slow).
add_executable(store_bench ${CMAKE_CURRENT_SOURCE_DIR}/StoreBench.cpp)
target_link_libraries(store_bench PRIVATE tessery_store benchmark::benchmark_main)

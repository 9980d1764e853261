# The start-up timer: builds the main window offscreen on the largest files.
add_executable(startup_bench ${CMAKE_CURRENT_SOURCE_DIR}/startup_bench.cpp)
quillamet_qt_target(startup_bench)
target_link_libraries(startup_bench PRIVATE quillamet_shell quillamet_bench_data)

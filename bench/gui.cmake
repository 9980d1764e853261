# The start-up timer: builds the main window offscreen on the largest files.
add_executable(startup_bench ${CMAKE_CURRENT_SOURCE_DIR}/startup_bench.cpp)
quillamet_qt_target(startup_bench)
target_link_libraries(startup_bench PRIVATE quillamet_shell quillamet_bench_data)

# The analyser's line operations at scale, offscreen.
add_executable(analyser_bench ${CMAKE_CURRENT_SOURCE_DIR}/analyser_bench.cpp)
quillamet_qt_target(analyser_bench)
target_link_libraries(analyser_bench PRIVATE quillamet_analyser quillamet_bench_data benchmark::benchmark)

# The viewer's benchmarks on the largest store: choosing a recipe, printing.
add_executable(viewer_bench ${CMAKE_CURRENT_SOURCE_DIR}/viewer_bench.cpp)
quillamet_qt_target(viewer_bench)
target_link_libraries(viewer_bench PRIVATE quillamet_viewer quillamet_bench_data benchmark::benchmark)

# The empty-window baseline (with a folder: plus the floor's work, in one process).
add_executable(empty_window ${CMAKE_CURRENT_SOURCE_DIR}/empty_window.cpp)
quillamet_qt_target(empty_window)
target_link_libraries(empty_window PRIVATE quillamet_bench_data Qt6::Widgets)

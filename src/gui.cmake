# The Qt program: the platform layer, the controls and the windows in one static
# library, and the quillamet executable over it.
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport GLOBAL)
# The Qt tests under tests/ link Qt6::Test; found here, globally, so that every test
# folder sees it.
find_package(Qt6 COMPONENTS Test GLOBAL)

set(_gui_folders platform controls shell analyser viewer wizard browser)
set(GUI_SOURCES)
foreach(folder IN LISTS _gui_folders)
  file(GLOB _sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  list(APPEND GUI_SOURCES ${_sources})
endforeach()
list(FILTER GUI_SOURCES EXCLUDE REGEX "/shell/main\\.cpp$")

add_library(quillamet_gui STATIC ${GUI_SOURCES})
quillamet_qt_target(quillamet_gui)
target_include_directories(quillamet_gui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quillamet_gui PUBLIC quillamet_core Qt6::Widgets Qt6::PrintSupport)

add_executable(quillamet ${CMAKE_CURRENT_SOURCE_DIR}/shell/main.cpp)
quillamet_qt_target(quillamet)
target_link_libraries(quillamet PRIVATE quillamet_gui)

# The help file sits beside the program in the build tree, where the program looks
# for it first.
set(QUILLAMET_HELP_SOURCE ${PROJECT_SOURCE_DIR}/help/Quillamet.HLP)
configure_file(${QUILLAMET_HELP_SOURCE} ${CMAKE_CURRENT_BINARY_DIR}/Quillamet.HLP COPYONLY)

# Installed: the program and its launcher in bin, the help file in share/quillamet
# (../share/quillamet beside the program), a desktop entry and the icon.
install(TARGETS quillamet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${PROJECT_SOURCE_DIR}/resources/quillamet-launcher DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QUILLAMET_HELP_SOURCE} DESTINATION ${CMAKE_INSTALL_DATADIR}/quillamet)
install(FILES ${PROJECT_SOURCE_DIR}/resources/quillamet.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/quillamet.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Shared compile settings for every target of the project.
add_library(quillamet_settings INTERFACE)
target_compile_features(quillamet_settings INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(quillamet_settings INTERFACE -Wall -Wextra -Wpedantic)
if(QUILLAMET_WERROR)
  target_compile_options(quillamet_settings INTERFACE -Werror)
endif()
if(QUILLAMET_SANITIZE)
  target_compile_options(quillamet_settings INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quillamet_settings INTERFACE -fsanitize=address,undefined)
endif()

# Settings for targets that use Qt.
add_library(quillamet_qt_settings INTERFACE)
target_link_libraries(quillamet_qt_settings INTERFACE quillamet_settings)
target_compile_definitions(quillamet_qt_settings INTERFACE QT_NO_CAST_FROM_ASCII)

# Turns on AUTOMOC for a Qt target.
function(quillamet_qt_target target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
  target_link_libraries(${target} PRIVATE quillamet_qt_settings)
endfunction()

# Fails the configuration if a target links Qt, directly or through any of the
# project's targets it links.
function(quillamet_assert_no_qt target)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(libs ${current} LINK_LIBRARIES)
    get_target_property(ilibs ${current} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS libs ilibs)
      if(lib MATCHES "Qt[0-9]*::|Qt[0-9]*(Core|Gui|Widgets)")
        message(FATAL_ERROR "${target} must not link Qt, but links ${lib} through ${current}")
      endif()
      if(TARGET ${lib})
        list(APPEND pending ${lib})
      endif()
    endforeach()
  endwhile()
endfunction()

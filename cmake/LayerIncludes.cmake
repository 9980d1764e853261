# Checks the direction of the layers: every #include of a file under src/ that names
# a file of src/ must come from a folder the including folder may use. Every library
# sees all of src/, so without this a window could include the shell and still link.
#
#   cmake -DSOURCE_DIR=<src folder> -P LayerIncludes.cmake
#       fails naming file, line and include for every include the table forbids
#   cmake -DSELF_TEST=ON -DWORK_DIR=<scratch folder> -P LayerIncludes.cmake
#       runs the check on small trees, each with one wrong include, and expects it to
#       refuse exactly that include (and to pass a tree without one)

cmake_minimum_required(VERSION 3.25)

# What each folder of src/ may include besides itself. A row for a single file takes
# the place of its folder's row. A folder with no row fails the check, so a new one
# has to be placed here.
set(_core "store nutrition recipe text foods")
set(_below_windows "platform controls data printing ${_core}")
set(_windows "analyser viewer wizard browser importer")
set(LAYER_TABLE
  "store:"                                  # the core knows nothing above it
  "nutrition:          store"                      # the label arithmetic
  "recipe:             nutrition store"            # the recipe model
  "foods:              nutrition store"            # the food tables
  "text:               recipe foods nutrition store"  # recipes as text, read into foods
  "platform:           ${_core}"
  "controls:           platform ${_core}"   # controls, data and printing are siblings:
  "data:               platform ${_core}"   # none of them includes another
  "printing:           platform ${_core}"
  "printing/LabelPicture.cpp: platform controls ${_core}"  # the label as a picture is drawn by the label panels
  "analyser:           ${_below_windows}"   # a window never includes another window
  "viewer:             ${_below_windows}"   # nor the shell
  "wizard:             ${_below_windows}"
  "browser:            ${_below_windows}"
  "importer:           ${_below_windows}"
  "shell:              ${_windows} ${_below_windows}"
  "cli:                ${_core}"            # the companion is over the core alone,
  "cli/label_pdf.cpp:  printing controls platform ${_core}"  # but for its PDF and pictures
)

# The row for a file (its path below src/) or else for its folder: sets <out_found>
# and <out_allowed>.
function(_layer_row source folder out_found out_allowed)
  set(found_folder FALSE)
  foreach(row IN LISTS LAYER_TABLE)
    string(REGEX MATCH "^([^:]+):(.*)$" _ "${row}")
    set(key "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "[ \t]+" ";" allowed "${CMAKE_MATCH_2}")
    list(REMOVE_ITEM allowed "")
    if(key STREQUAL source)
      set(${out_found} TRUE PARENT_SCOPE)
      set(${out_allowed} "${allowed}" PARENT_SCOPE)
      return()
    elseif(key STREQUAL folder)
      set(found_folder TRUE)
      set(folder_allowed "${allowed}")
    endif()
  endforeach()
  set(${out_found} ${found_folder} PARENT_SCOPE)
  set(${out_allowed} "${folder_allowed}" PARENT_SCOPE)
endfunction()

# The folder of src/ an include names, or "" when it names nothing of src/ (the
# standard library, Qt, other packages). A quoted include is looked for beside the
# including file first, as the compiler does; a name with no folder that is found
# nowhere is a generated file beside it (moc output). An include that climbs out of
# src/ is reported as "..".
function(_included_folder src_dir file_dir file_folder include quoted out)
  set(target "")
  if(quoted AND EXISTS "${file_dir}/${include}")
    set(target "${file_dir}/${include}")
  elseif(EXISTS "${src_dir}/${include}")
    set(target "${src_dir}/${include}")
  endif()
  if(target)
    cmake_path(NORMAL_PATH target)
    cmake_path(RELATIVE_PATH target BASE_DIRECTORY "${src_dir}")
    if(target MATCHES "^\\.\\./" OR target STREQUAL "..")
      set(${out} ".." PARENT_SCOPE)
    elseif(target MATCHES "^([^/]+)/")
      set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
      set(${out} "(src)" PARENT_SCOPE)  # a file at the top of src/ belongs to no layer
    endif()
    return()
  endif()
  set(${out} "" PARENT_SCOPE)
  if(include MATCHES "^([^/]+)/")
    set(first "${CMAKE_MATCH_1}")
    if(NOT first MATCHES "^\\." AND IS_DIRECTORY "${src_dir}/${first}")
      set(${out} "${first}" PARENT_SCOPE)  # a missing header of a layer is still that layer's
    endif()
  elseif(quoted)
    set(${out} "${file_folder}" PARENT_SCOPE)
  endif()
endfunction()

# Checks every .h and .cpp below src_dir; sets <out> to the list of refusals.
function(check_layer_includes src_dir out)
  set(problems)
  file(GLOB_RECURSE sources LIST_DIRECTORIES FALSE RELATIVE "${src_dir}" "${src_dir}/*.h" "${src_dir}/*.cpp")
  list(SORT sources)
  foreach(source IN LISTS sources)
    if(source MATCHES "^([^/]+)/")
      set(folder "${CMAKE_MATCH_1}")
    else()
      set(folder "(src)")
    endif()
    _layer_row("${source}" "${folder}" found allowed)
    if(NOT found)
      list(APPEND problems "src/${source}: the folder \"${folder}\" has no row in the layer table (cmake/LayerIncludes.cmake)")
      continue()
    endif()
    get_filename_component(file_dir "${src_dir}/${source}" DIRECTORY)

    # Lines are numbered by splitting the text at its line ends; the characters CMake
    # lists treat specially are neutralised first (no include holds them).
    file(READ "${src_dir}/${source}" text)
    string(REGEX REPLACE "[][;\\\\]" "_" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
        continue()
      endif()
      set(include "${CMAKE_MATCH_2}")
      if(CMAKE_MATCH_1 STREQUAL "\"")
        set(quoted TRUE)
        set(shown "\"${include}\"")
      else()
        set(quoted FALSE)
        set(shown "<${include}>")
      endif()
      _included_folder("${src_dir}" "${file_dir}" "${folder}" "${include}" ${quoted} used)
      if(used STREQUAL "" OR used STREQUAL folder OR used IN_LIST allowed)
        continue()
      endif()
      if(used STREQUAL "..")
        set(why "it reaches outside src/")
      else()
        string(REPLACE ";" " " may "${allowed}")
        if(may STREQUAL "")
          set(may "nothing but itself")
        endif()
        set(why "${folder} may not include ${used} (it may include ${may})")
      endif()
      list(APPEND problems "src/${source}:${number}: #include ${shown}: ${why}")
    endforeach()
  endforeach()
  set(${out} "${problems}" PARENT_SCOPE)
endfunction()

# Self-test: one tree per case under WORK_DIR, the check run on it as a separate
# process, and its outcome compared with the expected one.
set(_self_test_failures 0)
function(layer_case name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXPECT" "FILES")
  set(root "${WORK_DIR}/${name}/src")
  file(REMOVE_RECURSE "${WORK_DIR}/${name}")
  list(LENGTH arg_FILES count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET arg_FILES ${i} path)
    list(GET arg_FILES ${j} content)
    file(WRITE "${root}/${path}" "${content}")
  endforeach()
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${root}" -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(ok TRUE)
  if(arg_EXPECT STREQUAL "pass")
    if(NOT rc EQUAL 0)
      set(ok FALSE)
    endif()
  else()
    string(FIND "${output}" "${arg_EXPECT}" at)
    # Exactly one refusal: the check names the one wrong include and nothing else.
    string(REGEX MATCHALL "(^|\n)src/[^\n]*" named "${output}")
    list(LENGTH named refusals)
    string(FIND "${output}" " 1 problem(s)" counted)
    if(rc EQUAL 0 OR at EQUAL -1 OR NOT refusals EQUAL 1 OR counted EQUAL -1)
      set(ok FALSE)
    endif()
  endif()
  if(ok)
    message(STATUS "ok: ${name}")
  else()
    message(STATUS "FAILED: ${name}: expected ${arg_EXPECT}, got exit ${rc}:\n${output}")
    math(EXPR failures "${_self_test_failures} + 1")
    set(_self_test_failures ${failures} PARENT_SCOPE)
  endif()
endfunction()

function(_run_self_test)
  if(NOT WORK_DIR)
    message(FATAL_ERROR "The self-test needs -DWORK_DIR=<scratch folder>.")
  endif()
  set(header "#pragma once\n")
  # Every layer's allowed includes, a generated moc file and the PDF file's exception.
  layer_case(allowed EXPECT "pass" FILES
    "store/text.h" "${header}#include <string>\n"
    "nutrition/facts.h" "${header}#include \"store/text.h\"\n"
    "recipe/draft.h" "${header}#include \"nutrition/facts.h\"\n"
    "text/planner.h" "${header}#include \"recipe/draft.h\"\n#include \"nutrition/facts.h\"\n#include \"foods/usda.h\"\n"
    "foods/usda.h" "${header}#include \"nutrition/facts.h\"\n#include \"store/text.h\"\n"
    "platform/Fonts.h" "${header}#include \"store/text.h\"\n#include <QFont>\n"
    "controls/Panel.h" "${header}#include \"platform/Fonts.h\"\n#include \"nutrition/facts.h\"\n"
    "printing/Print.h" "${header}#include \"platform/Fonts.h\"\n"
    "data/Stores.h" "${header}#include \"platform/Fonts.h\"\n#include \"store/text.h\"\n"
    "analyser/Window.cpp" "#include \"analyser/Window.h\"\n#include \"controls/Panel.h\"\n#include \"data/Stores.h\"\n#include \"printing/Print.h\"\n#include \"Window.moc\"\n"
    "analyser/Window.h" "${header}"
    "shell/Main.cpp" "#include \"analyser/Window.h\"\n#include \"data/Stores.h\"\n"
    "cli/main.cpp" "#include \"cli/label_pdf.h\"\n#include \"nutrition/facts.h\"\n#include \"text/planner.h\"\n#include \"foods/usda.h\"\n"
    "cli/label_pdf.h" "${header}"
    "cli/label_pdf.cpp" "#include \"cli/label_pdf.h\"\n#include \"printing/Print.h\"\n")
  layer_case(window_includes_shell EXPECT "src/viewer/Viewer.cpp:3: #include \"shell/Main.h\"" FILES
    "shell/Main.h" "${header}"
    "viewer/Viewer.cpp" "#include \"store/text.h\"\n\n  #  include \"shell/Main.h\"  // wrong\n"
    "store/text.h" "${header}")
  layer_case(window_includes_window EXPECT "src/wizard/Wizard.h:2: #include \"browser/Browser.h\"" FILES
    "browser/Browser.h" "${header}"
    "wizard/Wizard.h" "${header}#include \"browser/Browser.h\"\n")
  layer_case(window_climbs_to_shell EXPECT "src/importer/Import.cpp:1: #include \"../shell/Main.h\"" FILES
    "shell/Main.h" "${header}"
    "importer/Import.cpp" "#include \"../shell/Main.h\"\n")
  layer_case(angle_bracket_include EXPECT "src/browser/Browser.cpp:1: #include <shell/Main.h>" FILES
    "shell/Main.h" "${header}"
    "browser/Browser.cpp" "#include <shell/Main.h>\n")
  layer_case(store_includes_nutrition EXPECT "src/store/text.cpp:2: #include \"nutrition/facts.h\"" FILES
    "nutrition/facts.h" "${header}"
    "store/text.cpp" "#include <string>\n#include \"nutrition/facts.h\"\n")
  # The core's subjects: the recipe model knows nothing of recipes as text, the label
  # arithmetic nothing of recipes, the food tables nothing of either.
  layer_case(recipe_includes_text EXPECT "src/recipe/draft.cpp:1: #include \"text/planner.h\"" FILES
    "text/planner.h" "${header}"
    "recipe/draft.cpp" "#include \"text/planner.h\"\n")
  layer_case(nutrition_includes_recipe EXPECT "src/nutrition/facts.cpp:1: #include \"recipe/draft.h\"" FILES
    "recipe/draft.h" "${header}"
    "nutrition/facts.cpp" "#include \"recipe/draft.h\"\n")
  layer_case(foods_includes_text EXPECT "src/foods/usda.cpp:1: #include \"text/planner.h\"" FILES
    "text/planner.h" "${header}"
    "foods/usda.cpp" "#include \"text/planner.h\"\n")
  layer_case(sibling_includes_sibling EXPECT "src/printing/Print.cpp:1: #include \"controls/Panel.h\"" FILES
    "controls/Panel.h" "${header}"
    "printing/Print.cpp" "#include \"controls/Panel.h\"\n")
  layer_case(core_includes_platform EXPECT "src/nutrition/facts.cpp:1: #include \"platform/Fonts.h\"" FILES
    "platform/Fonts.h" "${header}"
    "nutrition/facts.cpp" "#include \"platform/Fonts.h\"\n")
  layer_case(companion_text_includes_printing EXPECT "src/cli/facts_output.cpp:1: #include \"printing/Print.h\"" FILES
    "printing/Print.h" "${header}"
    "cli/facts_output.cpp" "#include \"printing/Print.h\"\n"
    "cli/label_pdf.cpp" "#include \"printing/Print.h\"\n")
  layer_case(missing_header_of_a_layer EXPECT "src/data/Stores.cpp:1: #include \"analyser/Gone.h\"" FILES
    "analyser/Window.h" "${header}"
    "data/Stores.cpp" "#include \"analyser/Gone.h\"\n")
  layer_case(folder_without_row EXPECT "the folder \"plugins\" has no row" FILES
    "plugins/Plugin.cpp" "#include \"store/text.h\"\n"
    "store/text.h" "${header}")
  if(_self_test_failures GREATER 0)
    message(FATAL_ERROR "${_self_test_failures} layer-check case(s) failed")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(SELF_TEST)
    _run_self_test()
  elseif(SOURCE_DIR)
    check_layer_includes("${SOURCE_DIR}" problems)
    if(problems)
      # One line each, as compilers write them, so editors can jump to them.
      foreach(problem IN LISTS problems)
        message("${problem}")
      endforeach()
      list(LENGTH problems count)
      message(FATAL_ERROR "${count} problem(s) with the direction of the layers")
    endif()
    message(STATUS "Layer includes: every include of ${SOURCE_DIR} keeps the direction of the layers.")
  else()
    message(FATAL_ERROR "Give -DSOURCE_DIR=<src folder>, or -DSELF_TEST=ON -DWORK_DIR=<scratch folder>.")
  endif()
endif()

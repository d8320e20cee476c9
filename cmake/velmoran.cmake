# Small helpers shared by the subsystem folders.

# velmoran_library(name SOURCES ... DEPENDS ...): a static subsystem library.
function(velmoran_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# The suites' own code is built unoptimised in every build (the code they test is optimised in its
# libraries; optimising the suites only doubled their compile time) and with line tables alone, which is
# what a failure's stack trace reads: full debug information cost a quarter of their compile time.
function(velmoran_suite_options target)
  target_compile_options(${target} PRIVATE -O0 -g1)
endfunction()

# velmoran_test_pch(): the test framework and the standard headers every suite reads, precompiled once
# per build and reused by every suite (velmoran_test), instead of parsed again in each file.
function(velmoran_test_pch)
  add_library(velmoran_test_pch OBJECT ${CMAKE_SOURCE_DIR}/tests/support/precompiled.cpp)
  target_link_libraries(velmoran_test_pch PRIVATE GTest::gtest GTest::gmock)
  velmoran_suite_options(velmoran_test_pch)
  # Compiled as the suites' executables are (position-independent executable code), or they refuse it.
  set_target_properties(velmoran_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(velmoran_test_pch PRIVATE -fPIE)
  target_precompile_headers(velmoran_test_pch PRIVATE
    <gmock/gmock.h> <gtest/gtest.h> <algorithm> <cstdint> <filesystem> <fstream> <functional> <map>
    <memory> <optional> <set> <sstream> <string> <string_view> <unordered_map> <utility> <vector>)
endfunction()

# velmoran_test(name SOURCES ... DEPENDS ...): one GoogleTest binary, registered with CTest. Its tests
# are labelled with the test folder's name and with "integration" (tests/integration, the real module
# in the stand-in host) or "unit" (every other folder), so that `ctest -L integration` runs those.
function(velmoran_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_SOURCES)
    return() # a test folder whose suites are not written yet
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  velmoran_suite_options(${name})
  target_precompile_headers(${name} REUSE_FROM velmoran_test_pch)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(folder STREQUAL "integration")
    set(kind integration)
  else()
    set(kind unit)
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TZ=UTC" LABELS ${kind})
  # The folder's label goes on the folder: a list in the discovered tests' properties is taken apart.
  set_property(DIRECTORY APPEND PROPERTY LABELS ${folder})
endfunction()

# velmoran_resources(target SYMBOL name FILES ...): a static library holding the resource text files,
# embedded as the exported bytes <name>_data and their count <name>_size.
function(velmoran_resources target)
  cmake_parse_arguments(ARG "" "SYMBOL" "FILES" ${ARGN})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} "-DINPUTS=${ARG_FILES}" -DOUTPUT=${output} -DSYMBOL=${ARG_SYMBOL}
            -P ${CMAKE_SOURCE_DIR}/cmake/embed_resources.cmake
    DEPENDS ${ARG_FILES} ${CMAKE_SOURCE_DIR}/cmake/embed_resources.cmake
    COMMENT "Embedding resources into ${target}" VERBATIM)
  add_library(${target} STATIC ${output})
endfunction()

# _velmoran_layer_column(index out): column `index` of every row of cmake/layers.txt, its comma lists
# flattened, in the table's order.
function(_velmoran_layer_column index out)
  file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/layers.txt rows REGEX "^(layer|beside)[ \t]")
  set(values "")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "[ \t]+" ";" words "${row}")
    list(GET words ${index} cell)
    string(REPLACE "," ";" cell "${cell}")
    list(APPEND values ${cell})
  endforeach()
  set(${out} ${values} PARENT_SCOPE)
endfunction()

# velmoran_layer_folders(out): the folders of the layer table, in the table's order.
function(velmoran_layer_folders out)
  _velmoran_layer_column(2 folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# velmoran_write_layer_links(file): writes "target: link link ..." for every library the layer table
# names, so that velmoran_layer_check can hold the links against the table.
function(velmoran_write_layer_links file)
  _velmoran_layer_column(3 libraries)
  set(text "")
  foreach(library IN LISTS libraries)
    if(TARGET ${library})
      get_target_property(links ${library} LINK_LIBRARIES)
      if(NOT links)
        set(links "")
      endif()
      string(REPLACE ";" " " links "${links}")
      string(APPEND text "${library}: ${links}\n")
    endif()
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# Helpers shared by every CMakeLists of the tree.

# Adds every direct child folder of the current source folder that has a
# CMakeLists.txt, in name order, so that new tools, benchmarks and content
# parts need no edit of their parent. Folders named after LAST come after
# the others, in the order given (a part built from the others' sources).
function(varnelle_add_child_dirs)
  cmake_parse_arguments(C "" "" "LAST" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  if(C_LAST)
    list(REMOVE_ITEM children ${C_LAST})
    list(APPEND children ${C_LAST})
  endif()
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# varnelle_test(NAME SOURCES a.cpp ... LIBS lib ...)
# A GoogleTest executable whose cases CTest discovers one by one. GUI code
# runs on the offscreen platform and the media back-end is the simulated one
# unless the environment picks others (tests/test_main.cpp); the source and
# build trees are compiled in as VARNELLE_TEST_SOURCE and VARNELLE_BUILD.
function(varnelle_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} varnelle_test_main GTest::gmock varnelle_warnings)
  target_compile_definitions(${name} PRIVATE
    VARNELLE_TEST_SOURCE="${PROJECT_SOURCE_DIR}" VARNELLE_BUILD="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# Content parts (the sample title's pieces) register their targets here so
# that `sample_home` builds them all.
function(varnelle_home_part target)
  set_property(GLOBAL APPEND PROPERTY VARNELLE_HOME_PARTS ${target})
endfunction()

# varnelle_library(NAME sources...): a static library of ours with the source
# tree on its include path. A folder that has no sources yet still gives a
# library, built from one empty file, so that its users link unchanged.
function(varnelle_library name)
  set(sources ${ARGN})
  if(NOT sources)
    set(sources ${PROJECT_BINARY_DIR}/empty/${name}.cpp)
    if(NOT EXISTS ${sources})
      file(WRITE ${sources} "// No sources yet.\n")
    endif()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE varnelle_warnings)
endfunction()

# varnelle_list_names(OUT FILE [BLOCK WORD]): the names in the first column
# of a content list (rows "name | ..."; blank lines and "#" comments are no
# rows), or, with BLOCK, the names of its blocks (lines "WORD name"). The
# list is a configure dependency: a new row gives the build a new output.
function(varnelle_list_names out file)
  cmake_parse_arguments(L "" "BLOCK" "" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} lines ENCODING UTF-8)
  set(names)
  foreach(line IN LISTS lines)
    if(L_BLOCK)
      if(line MATCHES "^${L_BLOCK}[ \t]+([A-Za-z0-9_.-]+)[ \t]*$")
        list(APPEND names ${CMAKE_MATCH_1})
      endif()
    elseif(line MATCHES "^[ \t]*([A-Za-z0-9_.-]+)[ \t]*\\|")
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

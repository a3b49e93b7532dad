# Helpers shared by every target of the tree.

# Warnings for our own code; third-party headers come in as system includes.
function(tally_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual
    -Wimplicit-fallthrough -Wno-unused-parameter)
  if(TALLY_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# tally_library(NAME [SHARED|STATIC] SOURCES ... LIBS ...)
function(tally_library name)
  cmake_parse_arguments(ARG "SHARED;STATIC" "" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
  set(kind SHARED)
  if(ARG_STATIC)
    set(kind STATIC)
  endif()
  add_library(${name} ${kind} ${ARG_SOURCES})
  tally_warnings(${name})
  set_target_properties(${name} PROPERTIES AUTOMOC ON CXX_VISIBILITY_PRESET default)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_LIBS})
  # Shared libraries install into the library folder (package tally-common)
  # and find each other there.
  if(kind STREQUAL "SHARED")
    set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${name} LIBRARY DESTINATION ${TALLY_INSTALL_LIBDIR} COMPONENT common)
  endif()
endfunction()

# tally_test(NAME [GUI] SOURCES ... LIBS ...): one GoogleTest executable
# registered with CTest; GUI tests run inside a QApplication (offscreen).
function(tally_test name)
  if(NOT TALLY_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  tally_warnings(${name})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE tally_testmain_gui)
  else()
    target_link_libraries(${name} PRIVATE tally_testmain)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TALLY_TEST=1"
    TEST_PREFIX "${name}.")
endfunction()

# tally_bench(NAME SOURCES ... LIBS ...): a Google Benchmark program, not part of CTest.
function(tally_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  tally_warnings(${name})
  set_target_properties(${name} PROPERTIES AUTOMOC ON RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# tally_glob(VAR DIR): the .cpp files of a folder. Libraries take every source
# of their folder, and tests every source of its tests/ folder, so adding a
# unit never means editing a shared list.
macro(tally_glob var dir)
  file(GLOB ${var} CONFIGURE_DEPENDS ${dir}/*.cpp)
endmacro()

# tally_plugin(NAME SOURCES ... LIBS ...): a plug-in library bin/Lib/NAME.so
# that the client's loader opens by the module table's DllFile. It links the
# plug-in framework whole (its CreatePlugin export among it) with hidden
# visibility, so each plug-in keeps its own framework state; only
# CreatePlugin is exported. Its run path reaches the shared libraries in
# bin/, and installed in the library folder. The plug-ins of modules/
# install into lib/tally/Lib (package tally-client); test plug-ins, made
# with it elsewhere, do not.
function(tally_plugin name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  tally_warnings(${name})
  set_target_properties(${name} PROPERTIES
    AUTOMOC ON
    PREFIX ""
    SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/Lib
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    BUILD_RPATH "$ORIGIN/..;$ORIGIN"
    INSTALL_RPATH "$ORIGIN/${TALLY_PLUGINS_TO_LIB}")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,tally_framework>" ${ARG_LIBS})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/modules/" under_modules)
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "/tests/" under_tests)
  if(under_modules EQUAL 0 AND under_tests EQUAL -1)
    install(TARGETS ${name} LIBRARY DESTINATION ${TALLY_INSTALL_PLUGINDIR} COMPONENT client)
  endif()
endfunction()

# tally_render(NAME SOURCES ... LIBS ...): a picture program of a plug-in's
# forms for scripts/render-ui, built with the tests: it runs on the test
# fixtures' in-process server, whose account sets start from the templates
# the build writes (sysdata).
function(tally_render name)
  if(NOT TALLY_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  tally_warnings(${name})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  add_dependencies(${name} sysdata)
endfunction()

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
  tally_plugin_objects(sources ${ARG_SOURCES})
  add_executable(${name} ${sources})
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
  tally_plugin_objects(sources ${ARG_SOURCES})
  # Every bench runs inside a private root of its own (bench/BenchFolders.cpp,
  # compiled once and linked into each).
  if(NOT TARGET tally_benchfolders)
    add_library(tally_benchfolders OBJECT ${PROJECT_SOURCE_DIR}/bench/BenchFolders.cpp)
    tally_warnings(tally_benchfolders)
    target_include_directories(tally_benchfolders PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(tally_benchfolders PRIVATE Qt6::Core)
  endif()
  add_executable(${name} ${sources})
  tally_warnings(${name})
  set_target_properties(${name} PROPERTIES AUTOMOC ON RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark tally_benchfolders Qt6::Core)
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
# The sources compile once, into the object library NAME_objects (the
# plug-in's flags: position independent, hidden visibility); the plug-in
# links those objects, and a test or picture program that lists every
# source of the plug-in takes them too (tally_plugin_objects).
function(tally_plugin name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name}_objects OBJECT ${ARG_SOURCES})
  tally_warnings(${name}_objects)
  set_target_properties(${name}_objects PROPERTIES
    AUTOMOC ON
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name}_objects PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_objects PRIVATE tally_framework ${ARG_LIBS})
  add_library(${name} MODULE $<TARGET_OBJECTS:${name}_objects>)
  set_target_properties(${name} PROPERTIES
    LINKER_LANGUAGE CXX
    PREFIX ""
    SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/Lib
    BUILD_RPATH "$ORIGIN/..;$ORIGIN"
    INSTALL_RPATH "$ORIGIN/${TALLY_PLUGINS_TO_LIB}")
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,tally_framework>" ${ARG_LIBS})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/modules/" under_modules)
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "/tests/" under_tests)
  if(under_modules EQUAL 0 AND under_tests EQUAL -1)
    install(TARGETS ${name} LIBRARY DESTINATION ${TALLY_INSTALL_PLUGINDIR} COMPONENT client)
  endif()
  set(absolute "")
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND absolute "${source}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TALLY_PLUGINS ${name})
  set_property(GLOBAL PROPERTY TALLY_PLUGIN_SOURCES_${name} "${absolute}")
endfunction()

# tally_plugin_objects(VAR SOURCES...): the sources with every plug-in
# whose sources are all among them replaced by that plug-in's objects
# ($<TARGET_OBJECTS:NAME_objects>), so a test or picture program does not
# compile a plug-in's sources a second time (the plug-in's headers it
# lists go too). A program that lists only some of a plug-in's sources
# keeps compiling them.
function(tally_plugin_objects var)
  set(sources "")
  foreach(source IN LISTS ARGN)
    if(source MATCHES "^\\$<")
      list(APPEND sources "${source}")
    else()
      get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      list(APPEND sources "${source}")
    endif()
  endforeach()
  get_property(plugins GLOBAL PROPERTY TALLY_PLUGINS)
  foreach(plugin IN LISTS plugins)
    get_property(own GLOBAL PROPERTY TALLY_PLUGIN_SOURCES_${plugin})
    if(NOT own)
      continue()
    endif()
    set(all TRUE)
    foreach(source IN LISTS own)
      if(NOT source IN_LIST sources)
        set(all FALSE)
        break()
      endif()
    endforeach()
    if(all)
      list(REMOVE_ITEM sources ${own})
      # The plug-in's headers listed beside them (for moc) are its objects'
      # too: moc'ed again they would define the classes twice.
      set(folders "")
      foreach(source IN LISTS own)
        get_filename_component(folder "${source}" DIRECTORY)
        list(APPEND folders "${folder}")
      endforeach()
      set(kept "")
      foreach(source IN LISTS sources)
        get_filename_component(folder "${source}" DIRECTORY)
        if(source MATCHES "\\.(h|hpp)$" AND folder IN_LIST folders)
          continue()
        endif()
        list(APPEND kept "${source}")
      endforeach()
      set(sources ${kept} "$<TARGET_OBJECTS:${plugin}_objects>")
    endif()
  endforeach()
  set(${var} "${sources}" PARENT_SCOPE)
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
  tally_plugin_objects(sources ${ARG_SOURCES})
  add_executable(${name} ${sources})
  tally_warnings(${name})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  add_dependencies(${name} sysdata)
endfunction()

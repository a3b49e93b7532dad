# The installed layout (docs/setup.md, "Install layout and Debian
# packages"): programs in bin/, the shared libraries in the architecture's
# library folder under tally/ (private libraries without a stable interface,
# found through the programs' run path), plug-ins in lib/tally/Lib, the
# read-only files in share/tally. platform/core/InstallLayout finds them
# from the program's folder with the relative paths set here.
include(GNUInstallDirs)

set(TALLY_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(TALLY_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/tally)
else()
  set(TALLY_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/tally)
endif()
set(TALLY_INSTALL_PLUGINDIR lib/tally/Lib)
set(TALLY_INSTALL_SHAREDIR ${CMAKE_INSTALL_DATADIR}/tally)

# tally_relative(VAR FROM TO): the path from one install folder to another.
function(tally_relative var from to)
  file(RELATIVE_PATH relative /prefix/${from} /prefix/${to})
  set(${var} ${relative} PARENT_SCOPE)
endfunction()
tally_relative(TALLY_BIN_TO_SHARE ${TALLY_INSTALL_BINDIR} ${TALLY_INSTALL_SHAREDIR})
tally_relative(TALLY_BIN_TO_PLUGINS ${TALLY_INSTALL_BINDIR} ${TALLY_INSTALL_PLUGINDIR})
tally_relative(TALLY_BIN_TO_LIB ${TALLY_INSTALL_BINDIR} ${TALLY_INSTALL_LIBDIR})
tally_relative(TALLY_LIB_TO_BIN ${TALLY_INSTALL_LIBDIR} ${TALLY_INSTALL_BINDIR})
tally_relative(TALLY_PLUGINS_TO_LIB ${TALLY_INSTALL_PLUGINDIR} ${TALLY_INSTALL_LIBDIR})

# Run paths of the installed files: programs reach the library folder;
# tally_library and tally_plugin set their own.
set(CMAKE_INSTALL_RPATH "$ORIGIN/${TALLY_BIN_TO_LIB}")

# Files everyone reads: 0644, folders and programs 0755, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(TALLY_DATA_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# tally_install_data(COMPONENT FILES ... [DESTINATION sub]): read-only files
# into share/tally (or a folder below it).
function(tally_install_data)
  cmake_parse_arguments(ARG "" "COMPONENT;DESTINATION" "FILES" ${ARGN})
  set(destination ${TALLY_INSTALL_SHAREDIR})
  if(ARG_DESTINATION)
    set(destination ${destination}/${ARG_DESTINATION})
  endif()
  install(FILES ${ARG_FILES} DESTINATION ${destination} PERMISSIONS ${TALLY_DATA_PERMISSIONS}
    COMPONENT ${ARG_COMPONENT})
endfunction()

# The build information the game shows with "BuildInfo.Version": two files
# written at every build (not only at configure time, so the revision is the
# one built) beside the program in the build tree's root folder (see
# app/CMakeLists.txt), where the game started from the build tree finds them
# (its content/ is a link to the sources, which must stay free of generated
# files), and installed into the installed content's streaming folder:
#   version.txt   the project's version, then the number of commits
#   git-rev.txt   the commit's hash, then the branch
# Outside a git checkout of these sources every git line reads "unknown".
set(CORALIND_BUILD_INFO_FILES "${CMAKE_BINARY_DIR}/version.txt" "${CMAKE_BINARY_DIR}/git-rev.txt")
add_custom_target(coralind_build_info ALL
  COMMAND "${CMAKE_COMMAND}"
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DOUTPUT_DIR=${CMAKE_BINARY_DIR}
    -DVERSION=${PROJECT_VERSION}
    -P "${PROJECT_SOURCE_DIR}/cmake/write_build_info.cmake"
  BYPRODUCTS ${CORALIND_BUILD_INFO_FILES}
  COMMENT "Writing the build information"
  VERBATIM)
install(FILES ${CORALIND_BUILD_INFO_FILES} DESTINATION "${CORALIND_INSTALL_CONTENT_DIR}/streaming")

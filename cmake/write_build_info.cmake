# Writes version.txt and git-rev.txt into OUTPUT_DIR (see build_info.cmake).
# A file is rewritten only when its text changes, so an unchanged revision
# leaves the files, and what depends on them, alone.
cmake_minimum_required(VERSION 3.25)

find_program(GIT_EXECUTABLE git)

# The output of `git <args>` run in SOURCE_DIR, or "unknown".
function(git_line out)
  set(value "unknown")
  if(GIT_EXECUTABLE)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" ${ARGN}
      OUTPUT_VARIABLE text RESULT_VARIABLE failed ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT failed AND NOT text STREQUAL "")
      set(value "${text}")
    endif()
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# Only a checkout of these very sources counts: sources unpacked inside some
# other repository must not report that one's revision.
git_line(top rev-parse --show-toplevel)
file(REAL_PATH "${SOURCE_DIR}" source)
if(NOT top STREQUAL "unknown")
  file(REAL_PATH "${top}" top)
endif()
if(top STREQUAL source)
  git_line(counter rev-list --count HEAD)
  git_line(sha rev-parse HEAD)
  git_line(branch rev-parse --abbrev-ref HEAD)
else()
  set(counter "unknown")
  set(sha "unknown")
  set(branch "unknown")
endif()

file(CONFIGURE OUTPUT "${OUTPUT_DIR}/version.txt" CONTENT "${VERSION}\n${counter}\n" @ONLY)
file(CONFIGURE OUTPUT "${OUTPUT_DIR}/git-rev.txt" CONTENT "${sha}\n${branch}\n" @ONLY)

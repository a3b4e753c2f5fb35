# Strict warnings for our own targets only; third-party headers come in as SYSTEM.
function(coralind_strict_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# Collects the sources of one layer: every .cpp below the given folders.
function(coralind_layer_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# One static library per layer; a layer with no sources yet is an interface
# library so that the layers above still link through it.
function(coralind_layer_library name sources)
  if(sources)
    add_library(${name} STATIC ${sources})
    coralind_strict_warnings(${name})
    coralind_batched_build(${name})
    set(${name}_scope PUBLIC PARENT_SCOPE)
  else()
    add_library(${name} INTERFACE)
    set(${name}_scope INTERFACE PARENT_SCOPE)
  endif()
endfunction()

# Build time. Every target of ours compiles its sources in batches (unity
# builds): most of a file's compile time is instantiating the templates its
# headers share (json, fmt, coroutines, gtest), which a batch does once.
# A source that must stand alone (it defines a library's implementation
# macros) is marked SKIP_UNITY_BUILD_INCLUSION where it is listed.
#
# Sources of one target must not define the same name in their anonymous
# namespaces. A batch size of 0 compiles each target as one batch, which
# finds every such clash at once:  cmake -DCORALIND_UNITY_BATCH=0 ...
set(CORALIND_UNITY_BATCH 8 CACHE STRING "Sources per batch of a unity build (0: the whole target)")
function(coralind_batched_build target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CORALIND_UNITY_BATCH})
  # A batch includes its sources, so GCC takes a type in a source's anonymous
  # namespace used by a template from a header for a header's own and warns.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

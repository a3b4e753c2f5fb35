// Telling AddressSanitizer about memory that our own pools recycle.
//
// The object slabs (object_arena) and the coroutine frame lists
// (tasks/frame_pool) keep freed blocks for reuse instead of handing them back
// to the heap, so the sanitizer would see a freed object or a finished task's
// frame as live memory. A pool poisons a block when it takes it back and
// unpoisons it when it hands it out again; any touch in between is reported
// as a use-after-poison with the stacks of the access and of the poisoning.
//
// Both calls do nothing (and cost nothing) unless the build has the
// sanitizer (ENGINE_ADDRESS_SANITIZER is then 1). The sanitizer tracks
// poison in 8-byte granules: poison whole blocks that start on an 8-byte
// boundary, as the pools' size classes do.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ENGINE_ADDRESS_SANITIZER
#define ENGINE_ADDRESS_SANITIZER 0
#endif

#if ENGINE_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

// Marks `bytes` at `block` as off limits until UnpoisonMemory.
inline void PoisonMemory([[maybe_unused]] const void* block, [[maybe_unused]] std::size_t bytes) noexcept {
#if ENGINE_ADDRESS_SANITIZER
    ASAN_POISON_MEMORY_REGION(block, bytes);
#endif
}

// Makes `bytes` at `block` usable again.
inline void UnpoisonMemory([[maybe_unused]] const void* block, [[maybe_unused]] std::size_t bytes) noexcept {
#if ENGINE_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#endif
}

} // namespace engine

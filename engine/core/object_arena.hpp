// Storage for engine objects: size-segregated slabs, so that objects of one
// type made one after another sit next to each other in memory (the frame
// loop walks them in that order) and a run of weeks does not fragment the
// heap with the objects that come and go every turn.
//
// Blocks up to kLargest bytes come from the slabs; larger ones from the
// ordinary heap. Freed blocks go back to their size's free list and slabs
// are never returned to the system. Thread-safe.
//
// In the sanitizer build every block that is not handed out is poisoned
// (engine/core/memory_poison.hpp), so a use of a destroyed object is
// reported although its memory stays with the arena.
#pragma once

#include <cstddef>

namespace engine::ObjectArena {

inline constexpr std::size_t kLargest = 1024;

[[nodiscard]] void* Allocate(std::size_t bytes);
void Free(void* block, std::size_t bytes) noexcept;

} // namespace engine::ObjectArena

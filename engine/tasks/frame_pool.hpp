// Memory for coroutine frames and task states.
//
// Every task allocates its frame once, when it is called. The blocks come
// from per-thread free lists sorted by size class, so a game that keeps
// starting the same kinds of tasks stops touching the heap after its first
// frames: each list keeps its high-water mark for the life of the thread.
// A block may be freed on another thread than the one that took it (a task
// that ends on a worker thread); it then joins that thread's lists.
//
// In the sanitizer build a block is poisoned while it waits in a list
// (engine/core/memory_poison.hpp), so a touch of a finished coroutine's
// frame is reported although the memory stays in the pool.
#pragma once

#include <cstddef>

namespace engine::task_detail {

// At least `size` bytes, aligned for any standard type. Throws std::bad_alloc.
[[nodiscard]] void* AllocateBlock(std::size_t size);
// Gives back a block from AllocateBlock with the same `size`.
void FreeBlock(void* block, std::size_t size) noexcept;

} // namespace engine::task_detail

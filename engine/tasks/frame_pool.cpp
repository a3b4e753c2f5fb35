#include "engine/tasks/frame_pool.hpp"

#include <array>
#include <new>
#include <utility>

#include "engine/core/memory_poison.hpp"

namespace engine::task_detail {

namespace {

constexpr std::size_t kGranule = 64;     // one cache line per step
constexpr std::size_t kClassCount = 32;  // pooled up to 2 KiB; larger frames go to the heap

struct FreeBlockLink {
    FreeBlockLink* next;
};

constexpr std::size_t ClassOf(std::size_t size) noexcept { return (size + kGranule - 1) / kGranule - 1; }
constexpr std::size_t SizeOf(std::size_t cls) noexcept { return (cls + 1) * kGranule; }

// Set once this thread's lists are gone (thread exit, or static destructors
// after main returns); blocks freed later go straight back to the heap.
thread_local bool poolGone = false;

class ThreadPool {
public:
    ThreadPool() = default;
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;
    ~ThreadPool() {
        for (std::size_t cls = 0; cls < kClassCount; ++cls) {
            while (FreeBlockLink* block = heads_[cls]) {
                UnpoisonMemory(block, SizeOf(cls));
                heads_[cls] = block->next;
                ::operator delete(block);
            }
        }
        poolGone = true;
    }

    void* Take(std::size_t cls) {
        if (FreeBlockLink* block = heads_[cls]) {
            UnpoisonMemory(block, SizeOf(cls));
            heads_[cls] = block->next;
            return block;
        }
        return ::operator new(SizeOf(cls));
    }

    // The block stays poisoned while it waits (sanitizer builds): a use of
    // a finished coroutine's frame is reported.
    void Give(void* block, std::size_t cls) noexcept {
        auto* link = static_cast<FreeBlockLink*>(block);
        link->next = heads_[cls];
        heads_[cls] = link;
        PoisonMemory(block, SizeOf(cls));
    }

private:
    std::array<FreeBlockLink*, kClassCount> heads_{};
};

thread_local ThreadPool pool;

} // namespace

void* AllocateBlock(std::size_t size) {
    if (size == 0) size = 1;
    const std::size_t cls = ClassOf(size);
    if (cls >= kClassCount || poolGone) return ::operator new(SizeOf(cls));
    return pool.Take(cls);
}

void FreeBlock(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    const std::size_t cls = ClassOf(size);
    if (cls >= kClassCount || poolGone) {
        ::operator delete(block);
        return;
    }
    pool.Give(block, cls);
}

} // namespace engine::task_detail

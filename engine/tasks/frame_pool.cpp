#include "engine/tasks/frame_pool.hpp"

#include <array>
#include <new>
#include <utility>

namespace engine::task_detail {

namespace {

constexpr std::size_t kGranule = 64;     // one cache line per step
constexpr std::size_t kClassCount = 32;  // pooled up to 2 KiB; larger frames go to the heap

struct FreeBlockLink {
    FreeBlockLink* next;
};

// Set once this thread's lists are gone (thread exit, or static destructors
// after main returns); blocks freed later go straight back to the heap.
thread_local bool poolGone = false;

class ThreadPool {
public:
    ThreadPool() = default;
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;
    ~ThreadPool() {
        for (FreeBlockLink*& head : heads_)
            while (head) ::operator delete(std::exchange(head, head->next));
        poolGone = true;
    }

    void* Take(std::size_t cls) {
        if (FreeBlockLink* block = heads_[cls]) {
            heads_[cls] = block->next;
            return block;
        }
        return ::operator new((cls + 1) * kGranule);
    }

    void Give(void* block, std::size_t cls) noexcept {
        auto* link = static_cast<FreeBlockLink*>(block);
        link->next = heads_[cls];
        heads_[cls] = link;
    }

private:
    std::array<FreeBlockLink*, kClassCount> heads_{};
};

thread_local ThreadPool pool;

constexpr std::size_t ClassOf(std::size_t size) noexcept { return (size + kGranule - 1) / kGranule - 1; }

} // namespace

void* AllocateBlock(std::size_t size) {
    if (size == 0) size = 1;
    const std::size_t cls = ClassOf(size);
    if (cls >= kClassCount || poolGone) return ::operator new((cls + 1) * kGranule);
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

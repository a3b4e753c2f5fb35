#include "engine/core/object_arena.hpp"

#include <array>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "engine/core/memory_poison.hpp"

namespace engine::ObjectArena {

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::size_t kSlabBytes = 64 * 1024;

// The link is stored in the freed block itself; the smallest block, 16 bytes, has room for it.
struct FreeBlock {
    FreeBlock* next;
};

class Arena {
public:
    void* Allocate(std::size_t bytes) {
        const std::size_t cls = ClassOf(bytes);
        std::lock_guard lock(mutex_);
        if (FreeBlock* block = free_[cls]) {
            UnpoisonMemory(block, SizeOf(cls));
            free_[cls] = block->next;
            return block;
        }
        return Carve(cls);
    }

    // The block stays poisoned while it waits in its free list (sanitizer
    // builds): a use of the object that lived there is reported.
    void Free(void* block, std::size_t bytes) noexcept {
        const std::size_t cls = ClassOf(bytes);
        std::lock_guard lock(mutex_);
        auto* b = static_cast<FreeBlock*>(block);
        b->next = free_[cls];
        free_[cls] = b;
        PoisonMemory(block, SizeOf(cls));
    }

private:
    static constexpr std::size_t ClassOf(std::size_t bytes) noexcept { return (bytes + kGranule - 1) / kGranule - 1; }
    static constexpr std::size_t SizeOf(std::size_t cls) noexcept { return (cls + 1) * kGranule; }

    // Hands out the next block of a fresh or partly used slab of this size.
    // A fresh slab is poisoned whole (sanitizer builds) and each block is
    // unpoisoned as it is carved, so nothing reaches past its object into
    // the rest of the slab unreported.
    void* Carve(std::size_t cls) {
        const std::size_t size = SizeOf(cls);
        Slab& slab = open_[cls];
        if (!slab.next || slab.next + size > slab.end) {
            auto* memory = static_cast<char*>(std::aligned_alloc(64, kSlabBytes));
            if (!memory) throw std::bad_alloc();
            try {
                slabs_.push_back(memory);
            } catch (...) {
                std::free(memory);
                throw;
            }
            PoisonMemory(memory, kSlabBytes);
            slab = {memory, memory + kSlabBytes};
        }
        void* block = slab.next;
        slab.next += size;
        UnpoisonMemory(block, size);
        return block;
    }

    struct Slab {
        char* next = nullptr;
        char* end = nullptr;
    };

    std::mutex mutex_;
    std::array<FreeBlock*, kClasses> free_{};
    std::array<Slab, kClasses> open_{};
    // Every slab ever made. The free lists alone would not do: their links
    // sit inside poisoned blocks, where the leak checker does not look.
    std::vector<char*> slabs_;
};

Arena& TheArena() {
    // Never destroyed: objects with static lifetime may be freed after main returns.
    static Arena* arena = new Arena();
    return *arena;
}

} // namespace

void* Allocate(std::size_t bytes) {
    // Zero would make the class calculation wrap below 0.
    if (bytes == 0) bytes = 1;
    if (bytes > kLargest) return ::operator new(bytes);
    return TheArena().Allocate(bytes);
}

void Free(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes == 0) bytes = 1;
    if (bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    TheArena().Free(block, bytes);
}

} // namespace engine::ObjectArena

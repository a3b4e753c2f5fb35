#include "allocation_counter.hpp"

#include <cstdlib>
#include <new>

namespace {
thread_local std::size_t allocations = 0;
} // namespace

namespace engine::testing {
std::size_t AllocationsOnThisThread() noexcept { return allocations; }
} // namespace engine::testing

// The standard library's array, nothrow and sized forms all forward to these
// two, so replacing them counts every ordinary allocation.
void* operator new(std::size_t size) {
    ++allocations;
    if (size == 0) size = 1;
    for (;;) {
        if (void* memory = std::malloc(size)) return memory;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

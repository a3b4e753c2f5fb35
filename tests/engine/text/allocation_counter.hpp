// Counts heap allocations made through operator new on the calling thread,
// for tests that hold code to "no allocation in steady state".
//
// allocation_counter.cpp replaces the global operator new and delete of the
// whole test program (they forward to malloc and free and only count), so
// there must be no other replacement in the same program.
#pragma once

#include <cstddef>

namespace engine::testing {

[[nodiscard]] std::size_t AllocationsOnThisThread() noexcept;

// Allocations on this thread since construction.
class AllocationCounter {
public:
    AllocationCounter() noexcept : start_(AllocationsOnThisThread()) {}
    [[nodiscard]] std::size_t Count() const noexcept { return AllocationsOnThisThread() - start_; }

private:
    std::size_t start_;
};

} // namespace engine::testing

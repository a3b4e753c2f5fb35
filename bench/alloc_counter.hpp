// Counts heap allocations, so a benchmark can report how many an operation
// makes. Linking alloc_counter.cpp replaces the global operator new/delete
// of the whole benchmark program with counting versions over malloc/free.
//
//   const auto before = AllocCounter::Count();
//   DoTheWork();
//   state.counters["allocs"] = double(AllocCounter::Count() - before);
//
// The count is process-wide and thread-safe; measure with nothing else running.
#pragma once

#include <cstdint>

namespace bench {

struct AllocCounter {
    // Allocations made through operator new (every form) since start-up.
    [[nodiscard]] static std::uint64_t Count() noexcept;
};

} // namespace bench

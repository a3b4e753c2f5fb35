// Time spans: the "infinite" span that waits and time-outs use for "never".
//
// Infinite is minus one millisecond, the conventional marker; any duration
// type compares exactly (std::chrono converts without rounding to compare).
#pragma once

#include <chrono>

namespace veltrane::extensions::TimeSpanExtensions {

inline constexpr std::chrono::milliseconds InfiniteTimeSpan{-1};

template <class Rep, class Period>
[[nodiscard]] constexpr bool IsInfinite(std::chrono::duration<Rep, Period> that) noexcept {
    return that == InfiniteTimeSpan;
}

} // namespace veltrane::extensions::TimeSpanExtensions

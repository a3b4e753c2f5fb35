/*
 * Checks that a duration counts as infinite only when it equals minus one millisecond, in whatever
 * unit: -1000us and -0.001 seconds do, -1s and zero do not.
 */
#include "foundation/text/time_span_extensions.hpp"

#include <chrono>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
namespace ts = veltrane::extensions::TimeSpanExtensions;

TEST(TimeSpanIsInfinite, OnlyMinusOneMillisecond) {
    EXPECT_TRUE(ts::IsInfinite(-1ms));
    EXPECT_TRUE(ts::IsInfinite(-1000us));
    EXPECT_TRUE(ts::IsInfinite(std::chrono::duration<double>(-0.001)));
    EXPECT_FALSE(ts::IsInfinite(1ms));
    EXPECT_FALSE(ts::IsInfinite(-1s));
    EXPECT_FALSE(ts::IsInfinite(0ms));
}

} // namespace

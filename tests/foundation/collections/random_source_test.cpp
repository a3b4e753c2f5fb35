#include "foundation/collections/random_source.hpp"

#include <array>
#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/errors.hpp"
#include "scripted_random_source.hpp"

namespace {

using veltrane::RandomSource;

std::vector<int> Draws(RandomSource& rng, int count, int minInclusive, int maxExclusive) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(rng.NextInt(minInclusive, maxExclusive));
    return out;
}

TEST(RandomSource, SameSeedRepeatsAndOtherSeedsDiffer) {
    RandomSource a(2024), b(2024), c(2025);
    const auto first = Draws(a, 50, 0, 1000);
    EXPECT_EQ(first, Draws(b, 50, 0, 1000));
    EXPECT_NE(first, Draws(c, 50, 0, 1000));
}

// Pins the generator: these numbers must come out on every machine and
// compiler, or seeded games stop repeating. Change them only together with a
// deliberate change of the algorithm.
TEST(RandomSource, KnownSequenceForSeed) {
    RandomSource rng(42);
    EXPECT_EQ(Draws(rng, 8, 0, 100), (std::vector<int>{8, 37, 68, 92, 99, 76, 71, 85}));
    EXPECT_DOUBLE_EQ(rng.NextDouble(), 0.76137438100576338);
    RandomSource zero(0);
    EXPECT_EQ(zero.NextBits(), 0x99EC5F36CB75F2B4ull);
}

TEST(RandomSource, EqualBoundsReturnTheBoundWithoutDrawing) {
    RandomSource a(7), b(7);
    EXPECT_EQ(a.NextInt(5, 5), 5);
    EXPECT_EQ(a.NextBits(), b.NextBits());
}

TEST(RandomSource, InvertedBoundsNameTheParameter) {
    RandomSource rng(1);
    try {
        (void)rng.NextInt(3, 2);
        FAIL() << "expected an argument error";
    } catch (const veltrane::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "minInclusive");
    }
}

TEST(RandomSource, DrawsStayInTheirBoundsAcrossTheWholeIntRange) {
    RandomSource rng(99);
    for (int i = 0; i < 10000; ++i) {
        const int small = rng.NextInt(-3, 4);
        ASSERT_GE(small, -3);
        ASSERT_LT(small, 4);
        const int wide = rng.NextInt(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
        const double d = rng.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
}

// Counts over 10 buckets against a chi-square bound (9 degrees of freedom,
// 99.9 %): a biased reduction (a plain modulo of few bits, an off-by-one
// bound) fails it. The seed is fixed, so the test is not flaky.
TEST(RandomSource, IntegerDrawsAreUniform) {
    RandomSource rng(123456789);
    constexpr int kBuckets = 10, kDraws = 200000;
    std::array<int, kBuckets> counts{};
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(rng.NextInt(0, kBuckets))];
    const double expected = double(kDraws) / kBuckets;
    double chiSquare = 0.0;
    for (int c : counts) chiSquare += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chiSquare, 27.88);
}

TEST(RandomSource, NextFloatStaysBelowOne) {
    veltrane::testing::ScriptedRandomSource scripted({}, {0.99999999999, 0.25});
    EXPECT_LT(scripted.NextFloat(), 1.0f);
    EXPECT_EQ(scripted.NextFloat(), 0.25f);
}

} // namespace

// ExponentialMovingAverage: the factor from the loopback, the first point,
// later points, written averages and the text form.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/smoothing/exponential_moving_average.hpp"

namespace {

using veltrane::ExponentialMovingAverageDouble;
using veltrane::ExponentialMovingAverageFloat;
using veltrane::ExponentialMovingAverageVector2;
using veltrane::ExponentialMovingAverageVector3;

// Checks a running average that keeps no history: a new point moves it by a factor of the distance
// between the two, and the factor is 2 / (loopback + 1). The first point becomes the average
// unless one was written beforehand. Negative loopbacks throw, which keeps the divisor at 1 or
// more.
TEST(ExponentialMovingAverage, FactorFollowsTheLoopback) {
    struct Case {
        int loopback;
        float factor;
    };
    // Worked out: 2/1 = 2, 2/2 = 1, 2/4 = 0.5 and 2/10 = 0.2.
    for (const Case c : {Case{0, 2.0f}, Case{1, 1.0f}, Case{3, 0.5f}, Case{9, 0.2f}}) {
        ExponentialMovingAverageFloat average(c.loopback);
        EXPECT_FLOAT_EQ(average.WeightingMultiplier(), c.factor) << "loopback " << c.loopback;
        EXPECT_FLOAT_EQ(ExponentialMovingAverageFloat::WeightingMultiplierCalculation(c.loopback), c.factor);
    }
}

TEST(ExponentialMovingAverage, FirstPointIsTheAverageAndLaterOnesMoveItByTheFactor) {
    ExponentialMovingAverageFloat average(3);
    EXPECT_FALSE(average.IsInitialized());
    std::vector<float> seen;
    for (float point : {0.0f, 10.0f, 10.0f}) {
        average.AddDataPoint(point);
        // Converts implicitly to the current average.
        seen.push_back(average);
    }
    // The factor is 0.5: 0 is taken as it is, then 0 + 0.5 * 10 = 5 and 5 + 0.5 * 5 = 7.5. These
    // values are exact in binary, so plain equality is enough.
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 5.0f, 7.5f}));
    EXPECT_TRUE(average.IsInitialized());
}

TEST(ExponentialMovingAverage, LoopbackOneFollowsEveryPointAndZeroOvershoots) {
    ExponentialMovingAverageFloat plain(1);
    plain.AddDataPoint(3.0f);
    plain.AddDataPoint(-4.0f);
    EXPECT_FLOAT_EQ(plain.Average(), -4.0f);

    // Loopback 0 gives a factor of 2, so the average moves twice the distance to the point: 0 + 2
    // * 10 = 20.
    ExponentialMovingAverageFloat overshooting(0);
    overshooting.AddDataPoint(0.0f);
    overshooting.AddDataPoint(10.0f);
    EXPECT_FLOAT_EQ(overshooting.Average(), 20.0f);
}

TEST(ExponentialMovingAverage, ChangingTheLoopbackKeepsTheAverage) {
    ExponentialMovingAverageFloat average(1);
    average.AddDataPoint(8.0f);
    // Only the factor changes, from 1 to 0.5. The next point then gives 8 + 0.5 * (0 - 8) = 4.
    average.SetLoopback(3);
    EXPECT_EQ(average.Loopback(), 3);
    EXPECT_FLOAT_EQ(average.Average(), 8.0f);
    average.AddDataPoint(0.0f);
    EXPECT_FLOAT_EQ(average.Average(), 4.0f);
}

TEST(ExponentialMovingAverage, AWrittenAverageIsWhereTheNextPointStarts) {
    ExponentialMovingAverageFloat average(3);
    average.AddDataPoint(100.0f);
    // Replaces the 100 completely: the next result is 0 + 0.5 * 10 = 5.
    average.SetAverage(0.0f);
    average.AddDataPoint(10.0f);
    EXPECT_FLOAT_EQ(average.Average(), 5.0f);

    ExponentialMovingAverageFloat seeded(3);
    seeded.SetAverage(2.0f);
    seeded.AddDataPoint(4.0f);
    // 2 + 0.5 * (4 - 2) = 3; treated as a first point, the 4 would have become the average.
    EXPECT_FLOAT_EQ(seeded.Average(), 3.0f) << "a seeded average is not replaced by the first point";
}

TEST(ExponentialMovingAverage, NegativeLoopbacksAreRefused) {
    try {
        ExponentialMovingAverageFloat average(-1);
        FAIL() << "made an average with loopback -1";
    } catch (const veltrane::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "loopback");
    }
    ExponentialMovingAverageFloat average(2);
    EXPECT_THROW(average.SetLoopback(-5), veltrane::ArgumentOutOfRangeError);
    // A refused value must leave the old loopback in place, so the check has to come before the
    // assignment.
    EXPECT_EQ(average.Loopback(), 2);
}

TEST(ExponentialMovingAverage, DoublesKeepTheirPrecisionAndVectorsAverageEachComponent) {
    ExponentialMovingAverageDouble precise(3);
    precise.AddDataPoint(1.0e9);
    // Floats near 1e9 are 64 apart and would lose the added 2, so this fails if any step goes
    // through float.
    precise.AddDataPoint(1.0e9 + 2.0);
    EXPECT_DOUBLE_EQ(precise.Average(), 1.0e9 + 1.0);

    ExponentialMovingAverageVector3 v(3);
    v.AddDataPoint({0.0f, 10.0f, -4.0f});
    v.AddDataPoint({10.0f, 10.0f, 4.0f});
    // Per component with factor 0.5: 0 to 10 gives 5, equal values stay at 10, and -4 to 4 gives
    // 0.
    EXPECT_EQ(v.Average(), glm::vec3(5.0f, 10.0f, 0.0f));

    ExponentialMovingAverageVector2 flat(1);
    flat.AddDataPoint({1.0f, 2.0f});
    const glm::vec2 read = flat;
    EXPECT_EQ(read, glm::vec2(1.0f, 2.0f));
}

TEST(ExponentialMovingAverage, TextFormNamesTheTypeTheLoopbackAndTheAverage) {
    ExponentialMovingAverageFloat average(3);
    for (float point : {0.0f, 10.0f, 10.0f}) average.AddDataPoint(point);
    EXPECT_EQ(average.ToString(), "[float] Loopback: 3 Average: 7.5");

    ExponentialMovingAverageVector3 v(1);
    v.AddDataPoint({1.0f, 0.5f, -2.0f});
    EXPECT_EQ(v.ToString(), "[vector3] Loopback: 1 Average: (1, 0.5, -2)");
}

} // namespace

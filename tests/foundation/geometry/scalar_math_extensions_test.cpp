/*
 * Checks the scalar helpers at the edges of their ranges: empty or reversed ranges, ties, empty
 * lists and values that are not finite. Each expected value follows directly from the arguments,
 * and no state is shared.
 */
#include "foundation/geometry/scalar_math_extensions.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace sm = veltrane::extensions::ScalarMathExtensions;

TEST(ScalarRemap, LinearNotClampedNaNBecomesZero) {
    EXPECT_FLOAT_EQ(sm::Remap(5.0f, 0.0f, 10.0f, 0.0f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(sm::Remap(15.0f, 0.0f, 10.0f, 0.0f, 1.0f), 1.5f);
    // The source range runs downward; 0 is its start and maps to the start of the target, 1.
    EXPECT_FLOAT_EQ(sm::Remap(0.0f, 0.0f, -100.0f, 1.0f, 0.0f), 1.0f);
    // 5 / 0 stays infinite, while 0 / 0 on the next line is NaN and becomes 0.
    EXPECT_EQ(sm::Remap(5.0f, 0.0f, 0.0f, 0.0f, 1.0f), std::numeric_limits<float>::infinity());
    EXPECT_EQ(sm::Remap(0.0f, 0.0f, 0.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(sm::Remap(std::nanf(""), 0.0f, 1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_DOUBLE_EQ(sm::Remap(2.5, 0.0, 10.0, 100.0, 200.0), 125.0);
    EXPECT_FLOAT_EQ(sm::Remap(3, 0.0f, 4.0f, 0.0f, 1.0f), 0.75f);
}

TEST(ScalarNormalizeAngle, StepsOf360) {
    struct Case {
        float angle;
        bool allowNegatives;
        float expected;
    };
    // Whole turns are taken off only above 360, so 720 ends at 360 and not at 0. Negatives are
    // raised to at least 0, as -750 + 3 * 360 = 330, or, if allowed, kept down to -360.
    const Case cases[] = {
        {-30, false, 330}, {725, false, 5},   {720, false, 360},  {360, false, 360},  {0, false, 0},
        {-360, false, 0},  {-750, false, 330}, {-30, true, -30},   {-400, true, -40}, {-720, true, -360},
        {1e9f, false, std::fmod(1e9f, 360.0f)},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(sm::NormalizeAngle(c.angle, c.allowNegatives), c.expected) << c.angle << " " << c.allowNegatives;
    EXPECT_TRUE(std::isnan(sm::NormalizeAngle(std::numeric_limits<float>::infinity())));
}

TEST(ScalarNearest, FirstWinsTiesAndNothingIsNaN) {
    const std::vector<float> options{1, 3, 5};
    EXPECT_EQ(sm::Nearest(3.9f, options), 3);
    // 4 is equally far from 3 and 5; the earlier option wins.
    EXPECT_EQ(sm::Nearest(4.0f, options), 3);
    EXPECT_EQ(sm::Nearest(-10.0f, options), 1);
    EXPECT_TRUE(std::isnan(sm::Nearest(1.0f, {})));
}

TEST(ScalarSmallHelpers, MinMaxLerp) {
    EXPECT_EQ(sm::Min(3, -1, 2), -1);
    EXPECT_EQ(sm::Max(3, -1, 2), 3);
    // These values are exact in binary, so the difference equals the tolerance and shows that the
    // limit is included.
    EXPECT_TRUE(sm::FastApproximately(1.0f, 1.25f, 0.25f));
    EXPECT_FALSE(sm::FastApproximately(1.0f, 1.26f, 0.25f));
    EXPECT_FLOAT_EQ(sm::InverseLerpUnclamped(2, 4, 5), 1.5f);
    // An empty range would divide by zero; the result is 0 instead.
    EXPECT_EQ(sm::InverseLerpUnclamped(2, 2, 5), 0.0f);
    EXPECT_FLOAT_EQ(sm::LerpUnclamped(2, 4, -0.5f), 1.0f);
}

} // namespace

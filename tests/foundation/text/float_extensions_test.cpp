/*
 * Checks float comparison by absolute and by relative tolerance, and the remapping of a value from
 * one range to another. The relative cases run through both the double and the float overload,
 * which must agree.
 */
#include "foundation/text/float_extensions.hpp"

#include <gtest/gtest.h>

#include "foundation/errors.hpp"

namespace {

namespace fe = veltrane::extensions::FloatExtensions;

TEST(FloatApproximatelyEqual, AbsoluteTolerance) {
    EXPECT_TRUE(fe::ApproximatelyEqual(1.0f, 1.05f, 0.1f));
    // The difference is exactly 0.5 in binary, so this shows that a difference equal to the
    // tolerance still counts as equal.
    EXPECT_TRUE(fe::ApproximatelyEqual(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(fe::ApproximatelyEqual(1.0f, 1.5f, 0.4f));
}

TEST(FloatApproximatelyEqualRelative, FractionOfTheSmallerMagnitude) {
    struct Case {
        double a, b, tolerance;
        bool expected;
    };
    // For 100 and 101 the allowance is 0.01 * 100 = 1, just enough, and 0.005 allows only 0.5. For
    // 5 and -5 the difference of 10 exceeds 1 * 5. Next to 0 the allowance is 0, so even 1e-9 is
    // too far away.
    const Case cases[] = {
        {100, 101, 0.01, true},   {100, 101, 0.005, false}, {-5, -5, 0, true},
        {-100, -101, 0.01, true}, {-100, -101, 0.005, false}, {5, -5, 1, false},
        {0, 0, 0, true},          {0, 1e-9, 0.5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fe::ApproximatelyEqualRelative(c.a, c.b, c.tolerance), c.expected) << c.a << " " << c.b << " " << c.tolerance;
        EXPECT_EQ(fe::ApproximatelyEqualRelative(float(c.a), float(c.b), float(c.tolerance)), c.expected)
            << "float " << c.a << " " << c.b;
    }
}

TEST(FloatApproximatelyEqualRelative, NegativeToleranceIsAnArgumentError) {
    try {
        (void)fe::ApproximatelyEqualRelative(1.0f, 1.0f, -0.1f);
        FAIL() << "expected an argument error";
    } catch (const veltrane::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "relativeTolerance");
        EXPECT_STREQ(e.what(), "Must be greater than 0 (Parameter 'relativeTolerance')");
    }
    EXPECT_THROW((void)fe::ApproximatelyEqualRelative(1.0, 1.0, -1.0), veltrane::ArgumentOutOfRangeError);
}

TEST(FloatRemap, IsTheScalarRemap) {
    EXPECT_FLOAT_EQ(fe::Remap(5.0f, 0.0f, 10.0f, 0.0f, 1.0f), 0.5f);
    // Passes an integer value with float ranges, which must give the same mapping: halfway through
    // 0 to 10 is 50 of 100.
    EXPECT_FLOAT_EQ(fe::Remap(5, 0.0f, 10.0f, 0.0f, 100.0f), 50.0f);
}

} // namespace

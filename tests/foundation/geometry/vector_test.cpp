/*
 * Checks the component-wise vector helpers, mostly with one call per expectation. Exact comparison
 * is used where no rounding can arise, and Near where powers, logarithms, divisions or
 * trigonometry are involved.
 */
#include "foundation/geometry/vector.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "geometry_expect.hpp"

namespace {

namespace vx = veltrane::extensions::Vector;
using veltrane::testing::Near;

TEST(VectorRound, HalvesGoToTheEvenNeighbour) {
    // Ties go to the even number, so 2.5 gives 2 and 3.5 gives 4. Rounding halves away from zero
    // would give 3 and -3 here.
    EXPECT_EQ(vx::Round(glm::vec2(2.5f, -2.5f)), glm::vec2(2, -2));
    EXPECT_EQ(vx::Round(glm::vec3(3.5f, 0.4f, -0.6f)), glm::vec3(4, 0, -1));
}

TEST(VectorComponents, ArithmeticAndReductions) {
    EXPECT_TRUE(Near(vx::Pow(glm::vec3(2, 3, 4), 2), {4, 9, 16}));
    EXPECT_TRUE(Near(vx::Log(glm::vec2(8, 1), 2), {3, 0}));
    EXPECT_TRUE(Near(vx::Divide(glm::vec2(6, 1), glm::vec2(3, 4)), {2, 0.25f}));
    EXPECT_EQ(vx::Min(glm::vec3(3, -2, 5)), -2);
    EXPECT_EQ(vx::Max(glm::vec3(3, -2, 5)), 5);
    EXPECT_FLOAT_EQ(vx::Average(glm::vec3(1, 2, 6)), 3);
    EXPECT_EQ(vx::Min(glm::vec2(1, 5), glm::vec2(2, 4)), glm::vec2(1, 4));
    EXPECT_EQ(vx::Clamp01(glm::vec3(-1, 0.5f, 2)), glm::vec3(0, 0.5f, 1));
    EXPECT_EQ(vx::ClampComponents(glm::vec2(-5, 5), glm::vec2(-1, 0), glm::vec2(1, 2)), glm::vec2(-1, 2));
}

TEST(VectorMagnitude, TiesGiveTheSecond) {
    // a and b are both 5 long, which makes the tie; c is shorter.
    const glm::vec2 a(3, 4), b(0, 5), c(1, 1);
    EXPECT_EQ(vx::MinMagnitude(a, b), b);
    EXPECT_EQ(vx::MaxMagnitude(a, b), b);
    EXPECT_EQ(vx::MinMagnitude(a, c), c);
    EXPECT_EQ(vx::MaxMagnitude(c, a), a);
}

TEST(VectorRanges, PushApartAndWithin01) {
    // The result covers both ranges: the smaller start, -1, and the larger end, 5.
    EXPECT_EQ(vx::PushApartRange(glm::vec2(2, 5), glm::vec2(-1, 3)), glm::vec2(-1, 5));
    // The z value 7 is ignored here but fails the three-component check below.
    EXPECT_TRUE(vx::XYWithin01Range(glm::vec3(0, 1, 7)));
    EXPECT_FALSE(vx::XYZWithin01Range(glm::vec3(0, 1, 7)));
    EXPECT_FALSE(vx::XYWithin01Range(glm::vec2(-0.01f, 0.5f)));
}

TEST(VectorRemapAndNaN, PerComponent) {
    EXPECT_TRUE(Near(vx::Remap(glm::vec2(5, 0), 0, 10, 0, 1), {0.5f, 0}));
    // Each component has its own ranges: y maps 5 from 0..5 to 0..2 and gives 2.
    EXPECT_TRUE(Near(vx::Remap(glm::vec2(5, 5), glm::vec2(0, 0), glm::vec2(10, 5), glm::vec2(0, 0), glm::vec2(1, 2)),
                     {0.5f, 2}));
    // Only x is checked, since y is 1 / 0 and does not become NaN.
    EXPECT_EQ(vx::Remap(glm::vec2(0, 1), 0, 0, 0, 1).x, 0.0f); // 0/0 becomes 0
    const glm::vec3 holes(std::nanf(""), 1, std::nanf(""));
    EXPECT_TRUE(vx::IsNaN(holes));
    EXPECT_FALSE(vx::IsNaN(glm::vec3(1)));
    EXPECT_EQ(vx::IsNaNThen0(holes), glm::vec3(0, 1, 0));
    EXPECT_EQ(vx::IsNaNThenSet(holes, 9), glm::vec3(9, 1, 9));
}

TEST(VectorAngles, UnitVectorsFromAngles) {
    EXPECT_EQ(vx::XYtoXZ(glm::vec2(2, 3)), glm::vec3(2, 0, 3));
    EXPECT_TRUE(Near(vx::RadianToVector2(0), {1, 0}));
    // The flag adds a quarter turn: 0 then points along +y and 90 degrees along -x.
    EXPECT_TRUE(Near(vx::RadianToVector2(0, true), {0, 1}));
    EXPECT_TRUE(Near(vx::DegreeToVector2(90), {0, 1}));
    EXPECT_TRUE(Near(vx::DegreeToVector2(90, true), {-1, 0}));
}

} // namespace

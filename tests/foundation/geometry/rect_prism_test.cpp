/*
 * Checks a box stored as a minimum corner and a size, where the size may be negative. The tests
 * cover which faces belong to the box, how negative sizes are treated with and without the extra
 * flag, which end stays put when a property is set, and the agreement of equality and hash. Each
 * test builds its own boxes or reads the shared constant one.
 */
#include "foundation/geometry/rect_prism.hpp"

#include <functional>

#include <gtest/gtest.h>

#include "geometry_expect.hpp"

namespace {

using veltrane::testing::Near;
using veltrane::utilities::RectPrism;

// The last three numbers are sizes, not the far corner; the two happen to coincide only because
// this box starts at the origin.
const RectPrism kUnit(0, 0, 0, 1, 1, 1);

TEST(RectPrismContains, HalfOpenOnEveryAxis) {
    EXPECT_TRUE(kUnit.Contains(glm::vec3(0, 0, 0)));
    EXPECT_TRUE(kUnit.Contains(glm::vec3(0.99f, 0.5f, 0.5f)));
    // The far face is left out, so a point on the border of two adjoining boxes belongs to one of
    // them only.
    EXPECT_FALSE(kUnit.Contains(glm::vec3(1, 0.5f, 0.5f)));
    EXPECT_FALSE(kUnit.Contains(glm::vec3(0.5f, 0.5f, -0.01f)));
    // A 2D point is tested on x and y only.
    const RectPrism raised(0, 0, 5, 1, 1, 1);
    EXPECT_TRUE(raised.Contains(glm::vec2(0.5f, 0.5f)));
    EXPECT_FALSE(raised.Contains(glm::vec3(0.5f, 0.5f, 0)));
}

TEST(RectPrismContains, InverseSizesOnlyWhenAllowed) {
    const RectPrism backwards(1, 1, 1, -1, -1, -1); // spans 0..1 from its max corner
    EXPECT_FALSE(backwards.Contains(glm::vec3(0.5f)));
    EXPECT_TRUE(backwards.Contains(glm::vec3(0.5f), true));
    EXPECT_TRUE(backwards.Contains(glm::vec3(1.0f), true));  // the inverse axis is closed at min
    EXPECT_FALSE(backwards.Contains(glm::vec3(0.0f), true)); // and open at min + size
}

TEST(RectPrismOverlaps, TouchingFacesDoNotOverlap) {
    EXPECT_FALSE(kUnit.Overlaps(RectPrism(1, 0, 0, 1, 1, 1)));
    EXPECT_TRUE(kUnit.Overlaps(RectPrism(0.9f, 0.9f, 0.9f, 1, 1, 1)));
    // The boxes overlap on x and y, but z runs 0..1 and 2..3. A gap on a single axis is enough to
    // keep them apart.
    EXPECT_FALSE(kUnit.Overlaps(RectPrism(0.5f, 0.5f, 2, 1, 1, 1)));
    // This box spans 0.5..1.5 on each axis, described from its far corner. OrderMinMax below gives
    // the same span with a positive size.
    const RectPrism backwards(1.5f, 1.5f, 1.5f, -1, -1, -1);
    EXPECT_FALSE(kUnit.Overlaps(backwards));
    EXPECT_TRUE(kUnit.Overlaps(backwards, true));
    EXPECT_EQ(RectPrism::OrderMinMax(backwards), RectPrism(0.5f, 0.5f, 0.5f, 1, 1, 1));
}

TEST(RectPrismProperties, SettersKeepTheRightEnd) {
    RectPrism box = RectPrism::MinMaxRect(glm::vec3(0, 0, 0), glm::vec3(2, 4, 6));
    EXPECT_TRUE(Near(box.Center(), glm::vec3(1, 2, 3)));
    box.SetXMin(1); // max stays at 2
    EXPECT_EQ(box.xMin(), 1);
    EXPECT_EQ(box.xMax(), 2);
    EXPECT_EQ(box.Width(), 1);
    box.SetYMax(10); // min stays at 0
    EXPECT_EQ(box.Height(), 10);
    box.SetCenter(glm::vec3(0, 0, 0)); // moves, keeping the size
    // The size is now (1, 10, 6), so the corner lies half of that, (0.5, 5, 3), below the centre.
    EXPECT_TRUE(Near(box.Min(), glm::vec3(-0.5f, -5, -3)));
    EXPECT_TRUE(Near(box.Size(), glm::vec3(1, 10, 6)));
    // Unlike SetCenter, moving the minimum stretches the box, since the maximum stays where it
    // was.
    box.SetMin(glm::vec3(-1, -1, -1));
    EXPECT_TRUE(Near(box.Max(), glm::vec3(0.5f, 5, 3)));
}

TEST(RectPrismNormalized, PointsAndCoordinates) {
    // The depth is 0, so a z coordinate cannot be divided by it; the expected value there is 0.
    const RectPrism box(10, 0, 0, 10, 2, 0);
    // x gives (15 - 10) / 10 = 0.5, while y gives 3 / 2 and is clamped to 1.
    EXPECT_TRUE(Near(RectPrism::PointToNormalized(box, {15, 3, 7}), {0.5f, 1, 0}));
    EXPECT_TRUE(Near(RectPrism::PointToNormalized(box, {0, 1, 0}), {0, 0.5f, 0}));
    EXPECT_TRUE(Near(RectPrism::NormalizedToPoint(box, {0.25f, 2, -1}), {12.5f, 2, 0}));
    // Here the scale runs from the centre (15, 1, 0) in half sizes, so the faces are at -1 and 1.
    EXPECT_TRUE(Near(box.NormalizePosition({15, 0, 0}), {0, -1, 0}));
    EXPECT_TRUE(Near(box.NormalizePosition({25, 2, 0}), {2, 1, 0})); // not clamped
}

TEST(RectPrismText, FixedTwoDecimalsByDefault) {
    EXPECT_EQ(RectPrism::Zero().ToString(), "(x:0.00, y:0.00, z:0.00, width:0.00, height:0.00, depth:0.00)");
    EXPECT_EQ(RectPrism(1.005f, -2, 3.5f, 4, 5, 6).ToString("F1"),
              "(x:1.0, y:-2.0, z:3.5, width:4.0, height:5.0, depth:6.0)");
}

TEST(RectPrismEquality, FieldsAndHash) {
    EXPECT_EQ(RectPrism(1, 2, 3, 4, 5, 6), RectPrism(glm::vec3(1, 2, 3), glm::vec3(4, 5, 6)));
    EXPECT_NE(RectPrism(1, 2, 3, 4, 5, 6), RectPrism(1, 2, 3, 4, 5, 7));
    // The two zeros compare equal but differ in their bits. Equal boxes must hash alike or a
    // hashed container would lose them.
    const RectPrism positiveZero(0, 0, 0, 1, 1, 1), negativeZero(-0.0f, 0, 0, 1, 1, 1);
    EXPECT_EQ(positiveZero, negativeZero);
    EXPECT_EQ(positiveZero.GetHashCode(), negativeZero.GetHashCode());
    // Field order matters in the hash: swapping two values changes it.
    EXPECT_NE(RectPrism(1, 2, 0, 0, 0, 0).GetHashCode(), RectPrism(2, 1, 0, 0, 0, 0).GetHashCode());
    EXPECT_EQ(std::hash<RectPrism>{}(kUnit), kUnit.GetHashCode());
}

} // namespace

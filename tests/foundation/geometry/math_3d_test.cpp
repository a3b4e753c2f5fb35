/*
 * Checks the geometry functions and the two acceleration estimators against results worked out by
 * hand. Many inputs lie on the axes so that a wrong sign or swapped axis shows at once. The
 * intersection and estimator calls return whether they succeeded and write their results through
 * reference parameters, and the failing cases expect zeros there instead of old values. Near and
 * SameRotation absorb float rounding, while EXPECT_EQ marks results that must be exact. The
 * estimators keep samples between calls, so the order and times of those calls matter; the other
 * tests share no state.
 */
#include "foundation/geometry/math_3d.hpp"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "geometry_expect.hpp"

namespace {

namespace m3 = veltrane::utilities::Math3D;
using veltrane::testing::Near;
using veltrane::testing::SameRotation;

const glm::vec3 kZero(0), kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// Takes degrees because the tests think in quarter turns; angleAxis wants radians. A positive
// angle turns +z toward +x.
glm::quat AboutY(float degrees) { return glm::angleAxis(glm::radians(degrees), kY); }

TEST(Math3DLength, SetAndAdd) {
    // A zero vector has no direction to stretch, so the result stays exactly zero. The next line
    // holds a length of 1e-6 to the same rule, so rounding noise is not blown up to length 5.
    EXPECT_EQ(m3::SetVectorLength(kZero, 5), kZero);
    EXPECT_EQ(m3::SetVectorLength(glm::vec3(1e-6f, 0, 0), 5), kZero);
    // The input is 5 long, so length 10 doubles each component.
    EXPECT_TRUE(Near(m3::SetVectorLength(glm::vec3(3, 4, 0), 10), {6, 8, 0}));
    // Adding -2.5 to length 5 leaves 2.5, half the vector: (1.5, 2, 0).
    EXPECT_TRUE(Near(m3::AddVectorLength(glm::vec3(3, 4, 0), -2.5f), {1.5f, 2, 0}));
}

TEST(Math3DRotation, ArithmeticAndAxes) {
    // The two rotations have different axes, so they do not commute and a mistake in the order of
    // multiplication shows.
    const glm::quat a = AboutY(30), b = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3)));
    // Subtracting takes the first rotation off the second: a is added in front of b and then
    // removed again, leaving b. Both functions have to put a on the same side for this to hold.
    EXPECT_TRUE(SameRotation(m3::SubtractRotation(a, m3::AddRotation(a, b)), b));
    const glm::vec3 v(1, 2, 3);
    EXPECT_TRUE(Near(m3::InverseTransformDirectionMath(b, m3::TransformDirectionMath(b, v)), v));
    const glm::quat quarter = AboutY(90);
    EXPECT_TRUE(Near(m3::GetForwardVector(quarter), kX)); // left-handed: +z turns to +x about +y
    EXPECT_TRUE(Near(m3::GetRightVector(quarter), -kZ));
    EXPECT_TRUE(Near(m3::GetUpVector(quarter), kY));
    // The turn from x to y runs about z, so the x part of the vector moves to y and the z part
    // stays.
    EXPECT_TRUE(Near(m3::RotateVectorFromTo(kX, kY, kX + kZ), kY + kZ));
    // Opposite directions have no single turning axis. Any perpendicular axis will do, as long as
    // x lands on -x.
    EXPECT_TRUE(Near(m3::RotateVectorFromTo(kX, -kX, kX), -kX));
}

TEST(Math3DRotation, LookRotationPointsForwardAndUp) {
    // This forward is at right angles to kY, so the look rotation can meet both the forward and
    // the up direction exactly. Otherwise up could only be matched approximately.
    const glm::vec3 forward = glm::normalize(glm::vec3(1, 0, 1));
    const glm::quat look = m3::LookRotation(forward, kY);
    EXPECT_TRUE(Near(m3::GetForwardVector(look), forward));
    EXPECT_TRUE(Near(m3::GetUpVector(look), kY));
    // Up along forward still gives a valid rotation.
    EXPECT_TRUE(Near(m3::GetForwardVector(m3::LookRotation(kY, kY)), kY));
}

TEST(Math3DRotation, FromMatrixIgnoresScale) {
    const glm::quat rotation = glm::angleAxis(1.1f, glm::normalize(glm::vec3(0, 1, 1)));
    // The scale is applied first, then the rotation, then the move. The matrix columns are
    // therefore the rotated axes stretched by 2, 3 and 0.5, and a quaternion read from them is
    // right only when that stretch is taken out.
    const glm::mat4 trs = glm::translate(glm::mat4(1), glm::vec3(4, 5, 6)) * glm::mat4_cast(rotation) *
                          glm::scale(glm::mat4(1), glm::vec3(2, 3, 0.5f));
    EXPECT_TRUE(SameRotation(m3::QuaternionFromMatrix(trs), rotation));
    // The translation sits in the last column, untouched by rotation and scale, so an exact
    // comparison works.
    EXPECT_EQ(m3::PositionFromMatrix(trs), glm::vec3(4, 5, 6));
}

TEST(Math3DIntersections, PlanePlane) {
    glm::vec3 point, direction;
    // The planes are y = 2 and x = 3, each given as a normal and a point on it. They meet in the
    // line through (3, 2, 0) along z.
    ASSERT_TRUE(m3::PlanePlaneIntersection(point, direction, kY, glm::vec3(0, 2, 0), kX, glm::vec3(3, 0, 0)));
    // Either sign describes the same line, so only the absolute direction is compared.
    EXPECT_TRUE(Near(glm::abs(direction), kZ));
    EXPECT_TRUE(Near(point, {3, 2, 0}));
    // Tilted planes: the point lies on both.
    const glm::vec3 n1 = glm::normalize(glm::vec3(1, 2, 3)), n2 = glm::normalize(glm::vec3(-2, 1, 0.5f));
    const glm::vec3 p1(1, 1, 1), p2(-3, 0, 2);
    ASSERT_TRUE(m3::PlanePlaneIntersection(point, direction, n1, p1, n2, p2));
    // A point lies on a plane when its offset from a known point of the plane has no part along
    // the normal.
    EXPECT_NEAR(glm::dot(point - p1, n1), 0, 1e-4f);
    EXPECT_NEAR(glm::dot(point - p2, n2), 0, 1e-4f);
    EXPECT_NEAR(glm::dot(direction, n1), 0, 1e-5f);
    // Nearly parallel (about 3 degrees apart) counts as parallel.
    EXPECT_FALSE(m3::PlanePlaneIntersection(point, direction, kY, kZero, glm::normalize(glm::vec3(0.05f, 1, 0)), kX));
    // Both outputs still held the line of the tilted planes, so the zeros show that a failed call
    // resets them.
    EXPECT_EQ(point, kZero);
    EXPECT_EQ(direction, kZero);
}

TEST(Math3DIntersections, LinePlaneAndLineLine) {
    glm::vec3 hit;
    // The direction need not be a unit vector: from y = 5, falling 2 per step, the plane is
    // reached after 2.5 steps.
    ASSERT_TRUE(m3::LinePlaneIntersection(hit, glm::vec3(1, 5, 1), glm::vec3(0, -2, 0), kY, kZero));
    EXPECT_TRUE(Near(hit, {1, 0, 1}));
    // A line along x stays at y = 5 and never meets the plane y = 0.
    EXPECT_FALSE(m3::LinePlaneIntersection(hit, glm::vec3(1, 5, 1), kX, kY, kZero));
    EXPECT_EQ(hit, kZero);

    // The first line is y = 1 and the second is x = 1. The second direction is 3 long, so the
    // meeting point lies a third of the way along it.
    ASSERT_TRUE(m3::LineLineIntersection(hit, glm::vec3(0, 1, 0), kX, glm::vec3(1, 0, 0), glm::vec3(0, 3, 0)));
    EXPECT_TRUE(Near(hit, {1, 1, 0}));
    EXPECT_FALSE(m3::LineLineIntersection(hit, kZero, kX, glm::vec3(0, 0, 1), kY)); // skew
    EXPECT_FALSE(m3::LineLineIntersection(hit, kZero, kX, kY, kX));                 // parallel
}

TEST(Math3DIntersections, ClosestPointsOnSkewLines) {
    glm::vec3 onFirst, onSecond;
    // The first line is the x axis; the second runs parallel to y at x = 2, z = 1. The second
    // starts at y = 7 and has to be followed backwards to reach y = 0, so these are endless lines
    // and not rays.
    ASSERT_TRUE(m3::ClosestPointsOnTwoLines(onFirst, onSecond, glm::vec3(-5, 0, 0), kX, glm::vec3(2, 7, 1), kY * 3.0f));
    EXPECT_TRUE(Near(onFirst, {2, 0, 0}));
    EXPECT_TRUE(Near(onSecond, {2, 0, 1}));
    // Parallel lines are equally far apart all along, so no single closest pair exists.
    EXPECT_FALSE(m3::ClosestPointsOnTwoLines(onFirst, onSecond, kZero, kX, kY, kX * 2.0f));
    EXPECT_EQ(onFirst, kZero);
}

TEST(Math3DProjections, LinesSegmentsAndSides) {
    // The direction is 4 long and its length must cancel out: the dot product 12 over the squared
    // length 16 gives 0.75 of the direction, which is x = 3.
    EXPECT_TRUE(Near(m3::ProjectPointOnLine(kZero, kX * 4.0f, glm::vec3(3, 2, 1)), {3, 0, 0}));
    const glm::vec3 a(0, 0, 0), b(2, 0, 0);
    EXPECT_TRUE(Near(m3::ProjectPointOnLineSegment(a, b, glm::vec3(1, 5, 0)), {1, 0, 0}));
    // The projections at x = -3 and x = 9 fall outside the segment 0..2 and move to its nearer
    // end.
    EXPECT_TRUE(Near(m3::ProjectPointOnLineSegment(a, b, glm::vec3(-3, 5, 0)), a));
    EXPECT_TRUE(Near(m3::ProjectPointOnLineSegment(a, b, glm::vec3(9, 5, 0)), b));
    // The result is 0 on the segment, ends included, 1 before its start and 2 past its end.
    EXPECT_EQ(m3::PointOnWhichSideOfLineSegment(a, b, glm::vec3(2, 0, 0)), 0);
    EXPECT_EQ(m3::PointOnWhichSideOfLineSegment(a, b, glm::vec3(-1, 0, 0)), 1);
    EXPECT_EQ(m3::PointOnWhichSideOfLineSegment(a, b, glm::vec3(3, 0, 0)), 2);
}

TEST(Math3DProjections, PlanesAndAngles) {
    // The normal is 2 long on purpose: distances must come out in real units, so y = 4 above the
    // plane y = 1 gives 3, not 6.
    const glm::vec3 normal = kY * 2.0f, onPlane(0, 1, 0);
    EXPECT_FLOAT_EQ(m3::SignedDistancePlanePoint(normal, onPlane, glm::vec3(5, 4, 5)), 3);
    EXPECT_FLOAT_EQ(m3::SignedDistancePlanePoint(normal, onPlane, glm::vec3(5, -1, 5)), -2);
    EXPECT_TRUE(Near(m3::ProjectPointOnPlane(normal, onPlane, glm::vec3(5, 4, 5)), {5, 1, 5}));
    EXPECT_TRUE(Near(m3::ProjectVectorOnPlane(normal, glm::vec3(1, 7, 2)), {1, 0, 2}));

    // A plain dot product of kX and kY is 0. The sign tells on which side of kX the second vector
    // lies, as seen around the normal kZ.
    EXPECT_GT(m3::SignedDotProduct(kX, kY, kZ), 0);
    EXPECT_LT(m3::SignedDotProduct(kX, -kY, kZ), 0);
    // This angle is in degrees, unlike AngleVectorPlane and DotProductAngle below, which give
    // radians. Flipping the normal flips the sign.
    EXPECT_NEAR(m3::SignedVectorAngle(kX, kY, kZ), 90, 1e-3f);
    EXPECT_NEAR(m3::SignedVectorAngle(kX, kY, -kZ), -90, 1e-3f);
    // The angle is measured from the plane and not from its normal: a vector in the plane gives 0,
    // one along the normal a quarter turn, whatever its length.
    EXPECT_NEAR(m3::AngleVectorPlane(kX, kY), 0, 1e-5f);
    EXPECT_NEAR(m3::AngleVectorPlane(kY * 3.0f, kY), glm::half_pi<float>(), 1e-5f);
    const glm::vec3 tiny(0.1f, 0.1f, 0.1f);
    EXPECT_EQ(m3::DotProductAngle(tiny, tiny * 7.0f), 0.0f); // cosine rounding above 1 is clamped
    EXPECT_NEAR(m3::DotProductAngle(kX, -kX), glm::pi<float>(), 1e-5f);
}

TEST(Math3DProjections, PlaneFromThreePoints) {
    glm::vec3 normal, point;
    // The order of the points sets the side the normal faces. The edges from the first point are
    // (0, 0, 3) and (3, 0, 0), and their cross product points to +y; swapping the last two points
    // would turn it to -y.
    ASSERT_TRUE(m3::PlaneFrom3Points(normal, point, glm::vec3(0, 1, 0), glm::vec3(0, 1, 3), glm::vec3(3, 1, 0)));
    EXPECT_TRUE(Near(normal, kY));
    // The returned point is the average of the three corners, for example x = (0 + 0 + 3) / 3 = 1.
    EXPECT_TRUE(Near(point, {1, 1, 1}));
    // Three points on one line fix no plane, so the normal from the successful call is reset to
    // zero.
    EXPECT_FALSE(m3::PlaneFrom3Points(normal, point, kZero, kX, kX * 2.0f));
    EXPECT_EQ(normal, kZero);
}

TEST(Math3DAlignment, PreciseAlignLandsTheFrameOnTheTarget) {
    const m3::Pose object{glm::angleAxis(0.4f, glm::normalize(glm::vec3(1, 1, 0))), glm::vec3(2, 0, -1)};
    const glm::vec3 frameForward = object.rotation * kZ, frameNormal = object.rotation * kY;
    // The frame sits half a unit off the object's own position. Placing the object itself at the
    // target would therefore miss; the turned offset has to be allowed for.
    const glm::vec3 framePosition = object.position + object.rotation * glm::vec3(0.5f, 0, 0);
    // Forward and normal are at right angles here, as they are in the frame, so one rotation can
    // satisfy both.
    const glm::vec3 targetForward = glm::normalize(glm::vec3(-1, 0, 1)), targetNormal(0, 1, 0), targetPosition(7, 8, 9);

    const m3::Pose aligned = m3::PreciseAlign(object, targetForward, targetNormal, targetPosition, frameForward,
                                              frameNormal, framePosition);
    // The frame rides on the object: apply the object's change to it.
    const glm::quat change = aligned.rotation * glm::inverse(object.rotation);
    EXPECT_TRUE(Near(aligned.position + change * (framePosition - object.position), targetPosition));
    EXPECT_TRUE(Near(change * frameForward, targetForward));
    EXPECT_TRUE(Near(change * frameNormal, targetNormal));
}

TEST(Math3DAlignment, LookRotationExtendedAndVectorsToTransform) {
    // The first two vectors say where to point; the last two say which of the object's own axes
    // should point there.
    const glm::quat turn = m3::LookRotationExtended(kX, kY, -kZ, kY); // the object's "forward" is -z
    EXPECT_TRUE(Near(turn * -kZ, kX));
    EXPECT_TRUE(Near(turn * kY, kY));
    const m3::Pose pose = m3::VectorsToTransform(glm::vec3(1, 2, 3), kX, kY);
    EXPECT_EQ(pose.position, glm::vec3(1, 2, 3));
    EXPECT_TRUE(Near(pose.rotation * kZ, kX));
}

TEST(Math3DAlignment, ChildFollowsItsParent) {
    // The parent turns from 0 to 90 degrees and moves by 5 along x. The child's offset (0, 0, 2)
    // turns into (2, 0, 0), which puts it at x = 7, and its own 10 degrees add up to 100.
    const m3::Pose startParent{AboutY(0), kZero};
    const m3::Pose startChild{AboutY(10), glm::vec3(0, 0, 2)};
    const m3::Pose parent{AboutY(90), glm::vec3(5, 0, 0)};
    const m3::Pose child = m3::TransformWithParent(parent, startParent, startChild);
    EXPECT_TRUE(Near(child.position, {7, 0, 0}));
    EXPECT_TRUE(SameRotation(child.rotation, AboutY(100)));
}

TEST(Math3DScreen, DistancesAndRectangles) {
    EXPECT_FLOAT_EQ(m3::MouseDistanceToLine({5, 3}, {0, 0}, {10, 0}), 3);
    // The point lies beyond the end (10, 0), so the distance is to that end: an offset of (3, 4)
    // gives 5, where an endless line would give 4.
    EXPECT_FLOAT_EQ(m3::MouseDistanceToLine({13, 4}, {0, 0}, {10, 0}), 5);
    // The distance is to the rim: 10 from the centre less the radius 4. Inside the circle it turns
    // negative, so 1 from the centre gives -3.
    EXPECT_FLOAT_EQ(m3::MouseDistanceToCircle({6, 8}, {0, 0}, 4), 6);
    EXPECT_FLOAT_EQ(m3::MouseDistanceToCircle({1, 0}, {0, 0}, 4), -3);

    // A diamond: the square turned by 45 degrees.
    const glm::vec2 a(0, -2), b(2, 0), c(0, 2), d(-2, 0);
    EXPECT_TRUE(m3::IsPointInRectangle({0, 0}, a, b, c, d));
    // A point is inside this diamond when |x| + |y| is at most 2. Here the sum is 1.8; the next
    // point gives 3, although it lies within the diamond's bounding box.
    EXPECT_TRUE(m3::IsPointInRectangle({-0.9f, 0.9f}, a, b, c, d));
    EXPECT_FALSE(m3::IsPointInRectangle({1.5f, 1.5f}, a, b, c, d));
    EXPECT_TRUE(m3::IsLineInRectangle({-5, 0.5f}, {5, 0.5f}, a, b, c, d)); // crosses with both ends outside
    EXPECT_TRUE(m3::IsLineInRectangle({0, 0}, {9, 9}, a, b, c, d));
    EXPECT_FALSE(m3::IsLineInRectangle({3, 3}, {5, 0}, a, b, c, d));
}

TEST(Math3DScreen, SegmentCrossing) {
    EXPECT_TRUE(m3::AreLineSegmentsCrossing({0, 0}, {2, 2}, {0, 2}, {2, 0}));
    // The endless lines would meet at (1, 1), but the second segment stops at x = 0.9, just short
    // of it.
    EXPECT_FALSE(m3::AreLineSegmentsCrossing({0, 0}, {1, 1}, {0, 2}, {0.9f, 1.1f}));
    EXPECT_TRUE(m3::AreLineSegmentsCrossing({0, 0}, {1, 0}, {1, 0}, {1, 5}));  // touching ends
    EXPECT_TRUE(m3::AreLineSegmentsCrossing({0, 0}, {3, 0}, {2, 0}, {5, 0}));  // collinear, overlapping
    EXPECT_FALSE(m3::AreLineSegmentsCrossing({0, 0}, {1, 0}, {2, 0}, {5, 0})); // collinear, apart
    EXPECT_FALSE(m3::AreLineSegmentsCrossing({0, 0}, {1, 0}, {0, 1}, {1, 1})); // parallel
}

TEST(Math3DLines, StraightLineFunctions) {
    // Gives the height at x = 3 of the line through the origin and (2, 5): 3 * 5 / 2.
    EXPECT_FLOAT_EQ(m3::LinearFunction2DBasic(3, 2, 5), 7.5f);
    // The line runs through (2, 1) and (6, 9) with slope 2, so at x = 4 the height is 1 + 2 * 2 =
    // 5.
    EXPECT_FLOAT_EQ(m3::LinearFunction2DFull(4, 2, 1, 6, 9), 5);
}

TEST(Math3DAcceleration, LinearIsExactForConstantAcceleration) {
    m3::LinearAccelerationEstimator estimator(4);
    const glm::vec3 acceleration(0, -9.81f, 2), start(1, 2, 3), velocity(3, 0, -1);
    // The steps are uneven on purpose, so the estimate is right only if it uses the real time
    // between samples.
    const float times[] = {0.0f, 0.02f, 0.05f, 0.06f, 0.1f};
    // A value no estimate would give, so a call that left the output alone would be noticed.
    glm::vec3 estimate(123.0f);
    for (int i = 0; i < 5; ++i) {
        const float t = times[i];
        // With four samples asked for, the first three calls only collect and the fourth gives the
        // first estimate. Start and velocity drop out of the result.
        const bool ready = estimator.LinearAcceleration(estimate, start + velocity * t + 0.5f * acceleration * t * t, t);
        EXPECT_EQ(ready, i >= 3) << "sample " << i;
        if (!ready) {
            EXPECT_EQ(estimate, kZero);
        }
    }
    // The tolerance is wider because small position differences are divided by short times, which
    // enlarges float rounding.
    EXPECT_TRUE(Near(estimate, acceleration, 2e-2f));
}

TEST(Math3DAcceleration, SharedTimeStampGivesNoEstimate) {
    m3::LinearAccelerationEstimator estimator(1); // at least 3 samples are kept
    glm::vec3 estimate;
    EXPECT_FALSE(estimator.LinearAcceleration(estimate, kZero, 0.0f));
    EXPECT_FALSE(estimator.LinearAcceleration(estimate, kX, 0.1f));
    // The speeds between samples are 10 and 30, so this estimate is far from zero and the zero
    // checked at the end cannot be left over from it.
    EXPECT_TRUE(estimator.LinearAcceleration(estimate, kX * 4.0f, 0.2f));
    // Two samples at 0.2 leave no time between them to divide by, so the call fails.
    EXPECT_FALSE(estimator.LinearAcceleration(estimate, kX * 5.0f, 0.2f));
    EXPECT_EQ(estimate, kZero);
}

TEST(Math3DAcceleration, AngularAboutAFixedAxis) {
    m3::AngularAccelerationEstimator estimator(3);
    constexpr float kAlpha = 2.0f, kOmega = 0.5f; // radians per second² and per second
    glm::vec3 estimate;
    bool ready = false;
    // The angles are 0, 0.06 and 0.1875, so the mean speeds are 0.6 and 0.85. They belong to the
    // middles of the two intervals, 0.05 and 0.175, and 0.25 / 0.125 gives the acceleration 2.
    for (float t : {0.0f, 0.1f, 0.25f}) {
        const float angle = kOmega * t + 0.5f * kAlpha * t * t;
        ready = estimator.AngularAcceleration(estimate, glm::angleAxis(angle, kY), t);
    }
    ASSERT_TRUE(ready);
    EXPECT_TRUE(Near(estimate, kY * kAlpha, 1e-2f));
}

} // namespace

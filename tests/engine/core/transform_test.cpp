/*
 * Checks the conversion between Euler angles and quaternions, then how transforms behave in a
 * hierarchy. Forward is +z, right is +x and up is +y. The fixture gives each test a new engine
 * with one parent and one child, so a change to the parent can be read back through the child's
 * world values. Most expected positions are small enough to work out by hand.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/euler.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"

namespace {

using engine::SceneObject;
using engine::Transform;

// Compares each axis with an absolute tolerance, because rotations leave rounding noise: the float
// cosine of 90 degrees is not exactly 0.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(EulerTest, RoundTripsAndStaysInRange) {
    // Includes negative angles, a yaw beyond a full turn, a pitch close to the pole at 90 and a
    // pitch beyond it.
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-10, 370, -30}, {89, 45, 0}, {300, 200, 100}, {0, 180, 0}};
    for (const glm::vec3& degrees : cases) {
        const glm::quat q = engine::QuaternionFromEuler(degrees);
        const glm::vec3 back = engine::EulerFromQuaternion(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            // The upper bound is strict: a full turn has to read as 0, not 360.
            EXPECT_LT(back[i], 360.0f);
        }
        const glm::quat again = engine::QuaternionFromEuler(back);
        // Different angles can describe the same rotation, so rotations are compared instead of
        // angles. The absolute value is needed because q and -q are the same rotation, with a dot
        // product of -1.
        EXPECT_NEAR(std::abs(glm::dot(q, again)), 1.0f, 1e-5f) << degrees.x << "," << degrees.y << "," << degrees.z;
    }
}

TEST(EulerTest, AxesAndOrder) {
    // Yaw 90 turns forward (+z) to right (+x).
    ExpectNear(engine::QuaternionFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // Pitch 90 turns forward to down.
    ExpectNear(engine::QuaternionFromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    // Roll applies first: (0, 90, 90) turns up (+y) to -x by roll, then yaw turns -x to +z.
    ExpectNear(engine::QuaternionFromEuler({0, 90, 90}) * glm::vec3(0, 1, 0), {0, 0, 1});
    EXPECT_FLOAT_EQ(engine::NormalizeDegrees(-90.0f), 270.0f);
    EXPECT_FLOAT_EQ(engine::NormalizeDegrees(720.0f), 0.0f);
}

class TransformTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("test");
    // Each member here is initialised from the one above it, so the declaration order must stay.
    SceneObject& parent = scene.CreateRoot("parent");
    SceneObject& child = parent.CreateChild("child");
};

TEST_F(TransformTest, WorldFromLocalThroughParent) {
    Transform& p = parent.GetTransform();
    p.SetLocalPosition({10, 0, 0});
    p.SetLocalEulerAngles({0, 90, 0});
    p.SetLocalScale({2, 2, 2});
    Transform& c = child.GetTransform();
    c.SetLocalPosition({0, 0, 1});
    // Scale, then rotate, then move: (0, 0, 1) becomes (0, 0, 2), yaw turns it to (2, 0, 0), and
    // the parent's position makes it (12, 0, 0).
    ExpectNear(c.Position(), {12, 0, 0}); // forward of the parent is +x, scaled by 2
    ExpectNear(c.LossyScale(), {2, 2, 2});
    ExpectNear(c.Forward(), {1, 0, 0});
    ExpectNear(c.EulerAngles(), {0, 90, 0});

    c.SetPosition({10, 5, 0});
    // The same path backwards: (10, 5, 0) less (10, 0, 0) is (0, 5, 0), yaw leaves y alone, and
    // halving gives 2.5.
    ExpectNear(c.LocalPosition(), {0, 2.5f, 0});
    ExpectNear(c.InverseTransformPoint(c.TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPlacement) {
    parent.GetTransform().SetLocalPosition({5, 0, 0});
    SceneObject& other = scene.CreateRoot("other");
    other.GetTransform().SetLocalPosition({0, 3, 0});
    Transform& c = child.GetTransform();
    c.SetLocalPosition({1, 0, 0});

    c.SetParent(&other.GetTransform(), true);
    ExpectNear(c.Position(), {6, 0, 0});
    // World x stays 5 + 1 = 6, so the local position is (6, 0, 0) less (0, 3, 0).
    ExpectNear(c.LocalPosition(), {6, -3, 0});

    c.SetParent(&parent.GetTransform(), false);
    ExpectNear(c.LocalPosition(), {6, -3, 0});
    // With false the local numbers are kept and the world position moves: 5 + 6 = 11.
    ExpectNear(c.Position(), {11, -3, 0});

    // Without the second argument the world placement is kept. A null parent makes the object a
    // root, placed last in the scene.
    c.SetParent(nullptr);
    EXPECT_EQ(c.Parent(), nullptr);
    EXPECT_EQ(scene.RootObjects().back().get(), &child);
    ExpectNear(c.Position(), {11, -3, 0});
}

TEST_F(TransformTest, CycleIsRefused) {
    EXPECT_THROW(parent.GetTransform().SetParent(&child.GetTransform()), engine::InvalidOperationError);
    // An object counts as its own descendant here, so it cannot be its own parent.
    EXPECT_THROW(parent.GetTransform().SetParent(&parent.GetTransform()), engine::InvalidOperationError);
}

TEST_F(TransformTest, SiblingOrder) {
    SceneObject& b = parent.CreateChild("b");
    SceneObject& c = parent.CreateChild("c");
    // The fixture's child has index 0 and b has 1. The moves below give c, child, b; then c, b,
    // child.
    EXPECT_EQ(c.GetTransform().GetSiblingIndex(), 2);
    c.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(&parent.Child(0), &c);
    EXPECT_EQ(&parent.Child(1), &child);
    child.GetTransform().SetAsLastSibling();
    EXPECT_EQ(&parent.Child(2), &child);
    // An index past the end is clamped to the last place, giving c, child, b, whereas GetChild(3)
    // throws.
    b.GetTransform().SetSiblingIndex(99);
    EXPECT_EQ(&parent.Child(2), &b);
    EXPECT_THROW((void)parent.GetTransform().GetChild(3), engine::RangeError);
    EXPECT_EQ(parent.GetTransform().Find("b"), &b.GetTransform());
}

TEST_F(TransformTest, ChangedFlagFollowsParents) {
    // Both flags are cleared first so that only the scale change below can raise them. The child's
    // own local values never change, but its world values do.
    child.GetTransform().SetHasChanged(false);
    parent.GetTransform().SetHasChanged(false);
    parent.GetTransform().SetLocalScale({3, 3, 3});
    EXPECT_TRUE(parent.GetTransform().HasChanged());
    EXPECT_TRUE(child.GetTransform().HasChanged());
    ExpectNear(child.GetTransform().LossyScale(), {3, 3, 3});
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    Transform& t = parent.GetTransform();
    t.SetPosition({1, 1, 1});
    t.LookAt({1, 1, 10});
    ExpectNear(t.Forward(), {0, 0, 1});
    t.LookAt({5, 1, 1});
    ExpectNear(t.Forward(), {1, 0, 0});
    // The target is at the same height, so turning towards it must not tilt the up direction.
    ExpectNear(t.Up(), {0, 1, 0});
}

} // namespace

/*
 * Tests the tween creators for transforms, which find their manager through
 * TweenManager::SetCurrent. A fixture installs its own manager and builds a parent with one child;
 * the tests then create tweens on the child, step time by hand and read the transform back. They
 * also cover the link between a tween and its transform: killing by transform, and the transform
 * being destroyed mid-tween.
 */
#include "engine/tween/transform_tweens.hpp"

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/errors.hpp"
#include "engine/core/euler.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine::tween {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTweensTest : public ::testing::Test {
protected:
    TransformTweensTest() {
        previous = TweenManager::SetCurrent(&manager);
        parent = std::make_unique<SceneObject>("reef");
        // The offset separates world from local space: the child's local origin lies at world x =
        // 10.
        parent->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        // A borrowed pointer into the child, which the parent owns; it dangles once the parent is
        // reset.
        octopus = &parent->CreateChild("octopus").GetTransform();
    }
    // Puts back whichever manager was current before, before the fixture's own manager is
    // destroyed.
    ~TransformTweensTest() override { TweenManager::SetCurrent(previous); }

    // Passes the same delta as scaled and unscaled time, and advances only tweens in the Normal
    // phase.
    void Frame(float dt) { manager.Advance(UpdateType::Normal, dt, dt); }

    TweenManager manager;
    TweenManager* previous = nullptr;
    std::unique_ptr<SceneObject> parent;
    Transform* octopus = nullptr;
};

TEST_F(TransformTweensTest, WorldAndLocalPositions) {
    TweenPosition(*octopus, {20.0f, 0.0f, 0.0f}, 1.0f).SetEase(EaseType::Linear);
    Frame(0.5f);
    // Half-way from world 10 to 20 is 15, which is 5 relative to the parent.
    ExpectNear(octopus->Position(), {15.0f, 0.0f, 0.0f});
    ExpectNear(octopus->LocalPosition(), {5.0f, 0.0f, 0.0f});
    Frame(0.5f);
    ExpectNear(octopus->Position(), {20.0f, 0.0f, 0.0f});

    TweenLocalPosition(*octopus, {0.0f, 2.0f, 0.0f}, 1.0f).SetEase(EaseType::Linear);
    Frame(1.0f);
    ExpectNear(octopus->LocalPosition(), {0.0f, 2.0f, 0.0f});
    ExpectNear(octopus->Position(), {10.0f, 2.0f, 0.0f});
}

TEST_F(TransformTweensTest, RotationsTurnTheShortestWay) {
    parent->GetTransform().SetRotation(QuaternionFromEuler({0.0f, 90.0f, 0.0f}));
    // World yaw 90 to world yaw 350: 100 degrees back, not 260 forward.
    TweenRotation(*octopus, {0.0f, 350.0f, 0.0f}, 1.0f).SetEase(EaseType::Linear);
    Frame(0.5f);
    // From 90 to -10, the same yaw as 350, half-way is 40.
    EXPECT_NEAR(octopus->EulerAngles().y, 40.0f, 0.05f);
    Frame(0.5f);
    EXPECT_NEAR(octopus->EulerAngles().y, 350.0f, 0.05f);

    TweenLocalRotation(*octopus, {0.0f, 0.0f, 0.0f}, 1.0f).SetEase(EaseType::Linear);
    Frame(1.0f);
    // A quaternion and its negative are the same rotation, so w may be 1 or -1 at identity.
    EXPECT_NEAR(std::abs(octopus->LocalRotation().w), 1.0f, 1e-5f);
}

TEST_F(TransformTweensTest, ScaleAndItsHorizontalPart) {
    octopus->SetLocalScale({1.0f, 2.0f, 3.0f});
    TweenLocalScaleX(*octopus, 0.0f, 1.0f).SetEase(EaseType::Linear);
    Frame(0.25f);
    ExpectNear(octopus->LocalScale(), {0.75f, 2.0f, 3.0f});
    Frame(0.75f);
    TweenLocalScale(*octopus, {1.0f, 1.0f, 1.0f}, 1.0f).SetEase(EaseType::Linear);
    Frame(0.5f);
    // The X tween left the scale at (0, 2, 3); half-way to (1, 1, 1) is (0.5, 1.5, 2).
    ExpectNear(octopus->LocalScale(), {0.5f, 1.5f, 2.0f});
}

TEST_F(TransformTweensTest, KillByTheTransformStopsItsTweensWhereTheyAre) {
    const Tween move = TweenPosition(*octopus, {20.0f, 0.0f, 0.0f}, 1.0f).SetEase(EaseType::Linear);
    const Tween turn = TweenRotation(*octopus, {0.0f, 90.0f, 0.0f}, 1.0f);
    Frame(0.5f);
    EXPECT_EQ(manager.KillByTarget(*octopus), 2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(turn.IsActive());
    Frame(0.5f);
    ExpectNear(octopus->Position(), {15.0f, 0.0f, 0.0f});
}

TEST_F(TransformTweensTest, DestroyedTransformEndsItsTweens) {
    const Tween move = TweenLocalPosition(*octopus, {1.0f, 1.0f, 1.0f}, 1.0f);
    bool killed = false;
    move.SetCallback(TweenEvent::Kill, [&killed] { killed = true; });
    Frame(0.25f);
    parent.reset(); // the octopus goes with its parent
    Frame(0.25f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_TRUE(killed);
}

TEST_F(TransformTweensTest, NeedsACurrentManager) {
    // The fixture's destructor reinstalls the earlier manager, so clearing it here doesn't reach
    // other tests.
    TweenManager::SetCurrent(nullptr);
    EXPECT_THROW(TweenPosition(*octopus, {}, 1.0f), InvalidOperationError);
}

} // namespace
} // namespace engine::tween

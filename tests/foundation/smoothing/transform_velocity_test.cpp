// TransformVelocity: velocity and turn rate measured after the frame's
// updates, skipped frames, and the published events.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "foundation/smoothing/transform_velocity.hpp"

namespace {

using veltrane::TransformVelocity;

// A frame lasts 0.02 seconds, so a move of d units in one frame reads as d * 50 units per second.
// The expected numbers below all come from this.
constexpr double kStep = 1.0 / 50.0;  // 50 frames per second

// Runs one object with a velocity component on a fixed virtual step, which makes measured rates
// independent of the machine's speed.
class TransformVelocityTest : public ::testing::Test {
protected:
    TransformVelocityTest() : engine(Options()) {
        object = &engine.Scenes().CreateScene("reef").CreateRoot("Octopus");
        velocity = object->AddComponent<TransformVelocity>();
    }
    // Static because the constructor calls it to build the engine member, before the other members
    // have been initialised.
    static engine::EngineOptions Options() {
        engine::EngineOptions options;
        options.virtualStep = kStep;
        return options;
    }
    engine::Transform& Placement() { return object->GetTransform(); }

    engine::Engine engine;
    engine::SceneObject* object = nullptr;
    TransformVelocity* velocity = nullptr;
};

TEST_F(TransformVelocityTest, OneUnitPerFrameAtFiftyFramesPerSecondIsFiftyUnitsPerSecond) {
    // Gives the component a starting position. Without this frame the first move would have no
    // earlier measurement to be compared with.
    engine.RunFrame();
    for (int frame = 1; frame <= 5; ++frame) {
        Placement().SetPosition({static_cast<float>(frame), 0.0f, 0.0f});
        engine.RunFrame();
        EXPECT_NEAR(velocity->Velocity.Average().x, 50.0f, 1e-2f) << "frame " << frame;
    }
    EXPECT_NEAR(velocity->VelocityMagnitude(), 50.0f, 1e-2f);
    EXPECT_NEAR(velocity->AngularVelocityMagnitude(), 0.0f, 1e-3f);
}

TEST_F(TransformVelocityTest, TurningThroughThreeSixtyReadsAsASteadyTurn) {
    engine.RunFrame();  // the first frame has no time to measure over
    Placement().SetEulerAngles({0.0f, 340.0f, 0.0f});
    engine.RunFrame();  // measures the jump to 340; the turn starts from there
    std::vector<float> rates;
    // The step from 350 to 0 is the case that counts: plain subtraction would give -350 degrees,
    // or -17500 per second, instead of 10 / 0.02 = 500. The jump from 0 to 340 was measured before
    // this loop and is not among the rates.
    for (float heading : {350.0f, 0.0f, 10.0f, 20.0f}) {  // 10 degrees per frame, wrapping once
        Placement().SetEulerAngles({0.0f, heading, 0.0f});
        engine.RunFrame();
        rates.push_back(velocity->AngularVelocity.Average().y);
    }
    for (float rate : rates) EXPECT_NEAR(rate, 500.0f, 0.5f);
}

TEST_F(TransformVelocityTest, ANonFiniteStepIsLeftOutAndMeasuringGoesOnFromTheLastGoodPosition) {
    engine.RunFrame();
    Placement().SetPosition({1.0f, 0.0f, 0.0f});
    engine.RunFrame();
    // A NaN step would spoil any average it entered, and a NaN kept as the last position would
    // spoil each later step as well, so both must be avoided.
    Placement().SetPosition({std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f});
    engine.RunFrame();
    EXPECT_NEAR(velocity->Velocity.Average().x, 50.0f, 1e-2f) << "the bad frame changed nothing";
    Placement().SetPosition({std::numeric_limits<float>::infinity(), 0.0f, 0.0f});
    engine.RunFrame();
    EXPECT_NEAR(velocity->Velocity.Average().x, 50.0f, 1e-2f) << "an infinite step is left out too";
    Placement().SetPosition({3.0f, 0.0f, 0.0f});
    engine.RunFrame();
    // The last good position is x = 1, so the step is 2 units and the rate 2 / 0.02 = 100. The
    // time of the two skipped frames is not added: over 0.06 seconds the result would be about 33.
    EXPECT_NEAR(velocity->Velocity.Average().x, 2.0 / kStep, 1e-2) << "two units since the last good position, over one frame";
}

// Records what is published. The scalar events share one list, so their order relative to each
// other can be checked; the whole vector has its own list, so its place among them is not.
class EventsTest : public TransformVelocityTest {
protected:
    void Listen() {
        velocity->Events = true;
        // Rounding to a whole number lets the tests compare exact strings despite small float
        // errors in the measured velocity.
        velocity->XVelocityEvent.AddListener([this](float v) { heard.push_back("x " + std::to_string(std::lround(v))); });
        velocity->YVelocityEvent.AddListener([this](float v) { heard.push_back("y " + std::to_string(std::lround(v))); });
        velocity->ZVelocityEvent.AddListener([this](float v) { heard.push_back("z " + std::to_string(std::lround(v))); });
        velocity->VelocityEvent.AddListener([this](glm::vec3 v) { vectors.push_back(v); });
        velocity->VelocityMagnitudeEvent.AddListener(
            [this](float v) { heard.push_back("length " + std::to_string(std::lround(v))); });
    }
    // Runs a frame first so that the pose the test has set up becomes the starting point, then
    // discards what that frame published. What remains in the lists comes from the one measured
    // step.
    void MoveOneFrame(glm::vec3 step) {
        engine.RunFrame();
        heard.clear();
        vectors.clear();
        Placement().SetPosition(Placement().Position() + step);
        engine.RunFrame();
    }
    std::vector<std::string> heard;
    std::vector<glm::vec3> vectors;
};

TEST_F(EventsTest, WorldVelocityIsPublishedComponentByComponentThenWhole) {
    Listen();
    velocity->EventsSendLocalVelocity = false;
    Placement().SetEulerAngles({0.0f, 90.0f, 0.0f});
    // 0.6 / 0.02 = 30 and -0.8 / 0.02 = -40, with length sqrt(900 + 1600) = 50. The 90 degree turn
    // must leave these alone, because world axes are asked for.
    MoveOneFrame({0.6f, 0.0f, -0.8f});
    EXPECT_EQ(heard, (std::vector<std::string>{"x 30", "y 0", "z -40", "length 50"}));
    ASSERT_EQ(vectors.size(), 1u);
    EXPECT_NEAR(vectors[0].x, 30.0f, 1e-2f);
}

TEST_F(EventsTest, LocalVelocityIsInTheObjectsOwnAxesAndUnits) {
    Listen();
    Placement().SetEulerAngles({0.0f, 90.0f, 0.0f});  // forward now points along world x
    Placement().SetLocalScale(glm::vec3(2.0f));
    MoveOneFrame({1.0f, 0.0f, 0.0f});  // 50 world units per second, forwards
    ASSERT_EQ(vectors.size(), 1u);
    EXPECT_NEAR(vectors[0].x, 0.0f, 1e-3f);
    // The world step along x is the object's forward axis, so it lands in local z, and the scale
    // of 2 halves 50 to 25. The published length is taken from this local vector too.
    EXPECT_NEAR(vectors[0].z, 25.0f, 1e-2f) << "50 world units are 25 of the object's own";
    EXPECT_EQ(heard.back(), "length 25");
}

TEST_F(EventsTest, AFrameWithoutTimeIsSkippedEntirely) {
    Listen();
    engine.RunFrame();
    heard.clear();
    // The cast to a reference throws if the engine runs on another kind of clock, so the test
    // fails here rather than going on with a real one.
    auto& clock = dynamic_cast<engine::VirtualClock&>(engine.GetClock());
    clock.SetStep(0.0);
    Placement().SetPosition({5.0f, 0.0f, 0.0f});
    engine.RunFrame();
    EXPECT_TRUE(heard.empty());
    EXPECT_FLOAT_EQ(velocity->Velocity.Average().x, 0.0f);
    clock.SetStep(kStep);
    engine.RunFrame();
    // The frame without time must not take over the new position either: 5 units over the next
    // 0.02 seconds give 250, whereas a moved starting point would give 0.
    EXPECT_NEAR(velocity->Velocity.Average().x, 250.0f, 0.1f) << "the move is measured over the next frame with time";
}

TEST_F(EventsTest, NothingIsPublishedWithEventsOff) {
    Listen();
    // Has to follow Listen, which turns events on. The listeners stay attached, so silence here is
    // due to the switch alone.
    velocity->Events = false;
    MoveOneFrame({1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(vectors.empty());
}

TEST(TransformVelocityCreation, AveragesAreMadeWithTheInitialLoopbacks) {
    engine::Engine engine;
    // Building the object outside any scene leaves room to set the loopbacks and the position
    // before adoption, which is when the averages get their sizes.
    auto detached = std::make_unique<engine::SceneObject>("Crab");
    auto* velocity = detached->AddComponent<TransformVelocity>();
    velocity->InitialVelocityLoopback = 9;
    velocity->InitialAngularVelocityLoopback = -3;  // below the authoring minimum
    detached->GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    engine.Scenes().CreateScene("reef").AdoptRoot(std::move(detached));
    EXPECT_EQ(velocity->Velocity.Loopback(), 9);
    // The negative value is raised to 0 rather than passed on.
    EXPECT_EQ(velocity->AngularVelocity.Loopback(), 0);
    engine.RunFrame();
    // The object was moved to x = 4 before adoption; measuring from the origin would read that as
    // a velocity.
    EXPECT_NEAR(velocity->Velocity.Average().x, 0.0f, 1e-4f) << "measured from where it was created";
}

} // namespace

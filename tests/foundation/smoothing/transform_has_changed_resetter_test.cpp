// TransformHasChangedResetter: what the changed flag reads in the updates
// of each frame, from moves made anywhere in the previous one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/tasks/frame_task.hpp"
#include "engine/tasks/waits.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "foundation/smoothing/transform_has_changed_resetter.hpp"

namespace {

using veltrane::TransformHasChangedResetter;

// Writes down, in every update, whether its transform reads as changed.
class ChangeProbe : public engine::Component {
    ENGINE_OBJECT(ChangeProbe, engine::Component)

public:
    // Gets one entry per frame, so after a clear seen[i] is what the flag read during the updates
    // of the i-th frame since then.
    std::vector<bool> seen;
    void OnUpdate() override { seen.push_back(GetTransform().HasChanged()); }
};

// Moves its object in LateUpdate on the frames it is told to.
class LateMover : public engine::Component {
    ENGINE_OBJECT(LateMover, engine::Component)

public:
    // A one-shot request: the next LateUpdate lowers it again before moving, so one assignment
    // gives exactly one move, made after that frame's probe has already read the flag.
    bool moveNow = false;
    void OnLateUpdate() override {
        if (!moveNow) return;
        moveNow = false;
        GetTransform().Translate({1.0f, 0.0f, 0.0f});
    }
};

// Moves the object from a task that resumes in Update, after the components
// (and after the flags have been cleared).
engine::FrameTask<void> MoveFromATask(engine::Ref<engine::Transform> target) {
    // The wait puts the move inside a later frame's Update rather than in the call that creates
    // the task.
    co_await engine::NextFrame();
    target->Translate({0.0f, 1.0f, 0.0f});
}

// Sets up two probes in one scene, one next to a resetter and one without, so that clearing done
// by the resetter can be told from clearing done by the engine. The raw pointers are borrowed: the
// objects behind them live in the scene and go with the engine.
class ResetterTest : public ::testing::Test {
protected:
    ResetterTest() {
        engine::Scene& scene = engine.Scenes().CreateScene("reef");
        watched = &scene.CreateRoot("Watched");
        resetter = watched->AddComponent<TransformHasChangedResetter>();
        probe = watched->AddComponent<ChangeProbe>();
        mover = watched->AddComponent<LateMover>();
        unwatched = scene.CreateRoot("Unwatched").AddComponent<ChangeProbe>();
    }

    engine::Engine engine;
    engine::SceneObject* watched = nullptr;
    TransformHasChangedResetter* resetter = nullptr;
    ChangeProbe* probe = nullptr;
    LateMover* mover = nullptr;
    ChangeProbe* unwatched = nullptr;
};

TEST_F(ResetterTest, EachFrameSeesTheMovesOfThePreviousOneWhereverTheyWereMade) {
    engine.RunFrame();  // new objects read as changed
    engine.RunFrame();  // nothing moved
    watched->GetTransform().SetPosition({0.0f, 0.0f, 2.0f});  // between frames
    engine.RunFrame();
    mover->moveNow = true;
    engine.RunFrame();  // moved after the updates
    engine.RunFrame();
    auto task = MoveFromATask(engine::Ref<engine::Transform>(&watched->GetTransform()));
    engine.RunFrame();  // moved by the task after the components' updates
    engine.RunFrame();
    engine.RunFrame();
    ASSERT_TRUE(task.IsCompleted());
    // Entry by entry: new object, true; nothing moved, false; SetPosition between frames, true;
    // LateUpdate moves after the probe has read, so false and then true a frame later; the task
    // does the same, false then true; the last frame is quiet, false.
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false, true, false, true, false, true, false}));
    EXPECT_EQ(unwatched->seen, std::vector<bool>(8, true)) << "objects without a resetter keep their flag";
}

TEST_F(ResetterTest, AFrameReadsAsChangedExactlyWhenATweenMovedItInThePreviousOne) {
    engine.RunFrame();
    // Drops the entry of the settling frame, so that seen and moved share one index from here on.
    probe->seen.clear();
    engine::Transform& transform = watched->GetTransform();
    engine::tween::TweenLocalPosition(transform, {1.0f, 0.0f, 0.0f}, 0.1f);
    std::vector<bool> moved;
    for (int frame = 0; frame < 12; ++frame) {
        // Comparing positions around the whole frame finds out whether the tween moved the object,
        // without relying on the flag under test.
        const glm::vec3 before = transform.LocalPosition();
        engine.RunFrame();
        moved.push_back(transform.LocalPosition() != before);
    }
    // Both preconditions matter: without several moving frames and a still one at the end, the
    // comparison below could pass without having met both flag values.
    ASSERT_GE(std::count(moved.begin(), moved.end(), true), 5) << "the tween ran over several frames";
    ASSERT_FALSE(moved.back()) << "and ended";
    // Starts at 1 because the probe's reading in a frame is matched with the movement of the frame
    // before it, and frame 0 has no recorded predecessor.
    for (std::size_t frame = 1; frame < moved.size(); ++frame)
        EXPECT_EQ(probe->seen[frame], moved[frame - 1]) << "frame " << frame;
}

TEST_F(ResetterTest, ADisabledResetterLeavesItsFlagAlone) {
    engine.RunFrame();
    resetter->SetEnabled(false);
    // The fixture holds a single resetter, so disabling it must leave the shared list empty.
    EXPECT_TRUE(TransformHasChangedResetter::All().empty());
    watched->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    engine.RunFrame();
    engine.RunFrame();
    resetter->SetEnabled(true);
    engine.RunFrame();  // still changed: the flag is cleared after the updates
    engine.RunFrame();
    // The first true is the new object. The move at the disabled stage then reads true in both
    // frames without clearing, and once more in the frame after enabling, since the probe reads
    // before the clearing. Only the fifth frame reads false.
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, true, true, true, false}));
}

TEST_F(ResetterTest, ASecondResetterOnTheSameObjectRemovesItself) {
    engine::LogCapture log;
    watched->AddComponent<TransformHasChangedResetter>();
    // The counts are taken after a whole frame, so the test does not demand that the extra
    // component is gone as soon as AddComponent returns.
    engine.RunFrame();
    EXPECT_EQ(watched->GetComponents<TransformHasChangedResetter>().size(), 1u);
    EXPECT_EQ(TransformHasChangedResetter::All().size(), 1u);
    EXPECT_TRUE(log->Contains("only one TransformHasChangedResetter", engine::LogLevel::Warning));
}

TEST(TransformHasChangedResetter, TheSharedRoutineStartsAgainInALaterEngine) {
    // The engine is local to the loop body, so the first one is destroyed before the second is
    // built. State shared between resetters outlives both, and a stale running mark from run 0
    // would keep the routine from starting in run 1 and leave its second reading true.
    for (int run = 0; run < 2; ++run) {
        engine::Engine engine;
        engine::SceneObject& object = engine.Scenes().CreateScene("reef").CreateRoot("Watched");
        object.AddComponent<TransformHasChangedResetter>();
        auto* probe = object.AddComponent<ChangeProbe>();
        engine.RunFrame();
        engine.RunFrame();
        EXPECT_TRUE(TransformHasChangedResetter::RoutineRunning()) << "run " << run;
        EXPECT_EQ(probe->seen, (std::vector<bool>{true, false})) << "run " << run;
    }
    EXPECT_FALSE(TransformHasChangedResetter::RoutineRunning()) << "it went with its engine";
}

} // namespace

// The engine's own wiring: tweens and tasks driven from the frame loop.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/tasks/frame_task.hpp"
#include "engine/tasks/waits.hpp"
#include "engine/tween/tween_manager.hpp"

namespace {

using namespace std::chrono_literals;

// Shared by everything in this file, so a test clears it before it relies on the order of entries.
std::vector<std::string> journal;

class Ticker : public engine::Component {
    ENGINE_OBJECT(Ticker, engine::Component)

public:
    void OnUpdate() override { journal.push_back("component"); }
};

engine::FrameTask<void> WaitOneFrame() {
    co_await engine::NextFrame();
    journal.push_back("task");
}

// Keeps a reference to done across the wait, so the caller's variable must outlive the task. The
// cast cuts the wait to whole milliseconds: 0.5 becomes 500.
engine::FrameTask<void> WaitGameSeconds(double seconds, bool& done) {
    co_await engine::Delay(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(seconds)));
    done = true;
}

// A newly built engine becomes the current one, and destroying it hands that role back to the
// engine before it.
TEST(EngineTest, CurrentSchedulerAndTweensBelongToTheLiveEngine) {
    engine::Engine outer;
    EXPECT_EQ(engine::TaskScheduler::Current(), &outer.Tasks());
    {
        engine::Engine inner;
        EXPECT_EQ(engine::TaskScheduler::Current(), &inner.Tasks());
        EXPECT_EQ(engine::tween::TweenManager::Current(), &inner.Tweens());
        EXPECT_EQ(engine::Engine::Current(), &inner);
    }
    EXPECT_EQ(engine::TaskScheduler::Current(), &outer.Tasks());
    EXPECT_EQ(engine::tween::TweenManager::Current(), &outer.Tweens());
}

TEST(EngineTest, ComponentsThenTweensThenTasksInTheUpdatePhase) {
    journal.clear();
    engine::Engine engine;
    engine.Scenes().CreateScene("test").CreateRoot("ticker").AddComponent<Ticker>();
    float value = 0.0f;
    engine.Tweens()
        .To([&] { return value; }, [&](float v) { value = v; journal.push_back("tween"); }, 1.0f, 10.0f)
        .SetDelay(0.0f);
    engine.RunFrame(); // starts the component; the tween moves
    // Started between two frames, so its one-frame wait ends in the next one. The journal is
    // cleared after that, which leaves only the entries of the second frame to compare.
    auto task = WaitOneFrame();
    journal.clear();
    engine.RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"component", "tween", "task"}));
}

TEST(EngineTest, GameTimeWaitsStandStillAtTimeScaleZero) {
    engine::Engine engine; // 1/60 s per frame
    bool done = false;
    auto task = WaitGameSeconds(0.5, done);
    engine.GetTime().SetTimeScale(0.0f);
    // 120 frames are two seconds at normal speed, four times the wait, yet no game time passes at
    // scale zero.
    for (int i = 0; i < 120; ++i) engine.RunFrame();
    EXPECT_FALSE(done);
    engine.GetTime().SetTimeScale(1.0f);
    // Half a second is 30 frames of 1/60 s; the extra one allows for rounding in the summed time.
    for (int i = 0; i < 31 && !done; ++i) engine.RunFrame();
    EXPECT_TRUE(done);
}

} // namespace

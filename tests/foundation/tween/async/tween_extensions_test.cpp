// Awaiting tweens from frame tasks.
#include "foundation/tween/async/tween_extensions.hpp"

#include <gtest/gtest.h>

#include "engine/core/errors.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/ui/ui_system.hpp"
#include "foundation/tween/canvas_group_controller.hpp"
#include "foundation/tween/tweener_settings.hpp"
#include "foundation/tween/tween_test_support.hpp"

namespace {

using engine::TaskStatus;
using engine::tween::Tween;
using veltrane::extensions::tween::async::TweenExtensions::AsyncWaitForCompletion;

class AsyncWaitTest : public tween_test::EngineTest {
protected:
    // Starts a tween that drives the fixture's value towards 1. Both lambdas capture this, so the
    // tween reads and writes the member for as long as it runs.
    Tween Make(float duration) {
        return engine.Tweens().To([this] { return value; }, [this](float v) { value = v; }, 1.0f, duration);
    }
    float value = 0.0f;
};

TEST_F(AsyncWaitTest, EndsInTheFrameTheTweenCompletes) {
    const Tween t = Make(0.25f);
    auto wait = AsyncWaitForCompletion(t);
    int frames = 0;
    // Checked before each frame, the wait must be pending while the tween is active. No frame runs
    // between the end of the loop and the status check, so a wait that lagged by one frame would
    // fail.
    while (t.IsActive()) {
        EXPECT_FALSE(wait.IsCompleted()) << "frame " << frames;
        engine.RunFrame();
        ++frames;
    }
    EXPECT_EQ(wait.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(value, 1.0f);
    // 0.25 seconds in about 15 frames means steps of 1/60 second; the tolerance allows for the
    // last step falling just short or beyond.
    EXPECT_NEAR(frames, 15, 1);
}

TEST_F(AsyncWaitTest, ACompletedTweenThatStaysAliveEndsTheWaitToo) {
    // Without auto-kill the tween stays active after completing, so a wait that watched only for
    // IsActive to turn false would not end.
    const Tween t = Make(0.25f).SetAutoKill(false);
    auto wait = AsyncWaitForCompletion(t);
    RunFor(0.3f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(wait.Status(), TaskStatus::Succeeded);
}

TEST_F(AsyncWaitTest, AKilledTweenEndsTheWaitOnTheNextFrame) {
    const Tween t = Make(1.0f);
    auto wait = AsyncWaitForCompletion(t);
    RunFrames(3);
    t.Kill();
    // Kill is called between frames and does not itself resume the wait; the wait notices at its
    // next check, during the following frame.
    EXPECT_FALSE(wait.IsCompleted());
    engine.RunFrame();
    EXPECT_EQ(wait.Status(), TaskStatus::Succeeded);
}

TEST_F(AsyncWaitTest, ADeadTweenEndsTheWaitAtOnce) {
    engine::LogCapture log;
    const Tween t = Make(1.0f);
    t.Kill();
    // No frame runs here: both the killed handle and the default-constructed one must give a wait
    // that is already finished, with a debug message and not an error.
    EXPECT_EQ(AsyncWaitForCompletion(t).Status(), TaskStatus::Succeeded);
    EXPECT_EQ(AsyncWaitForCompletion(Tween{}).Status(), TaskStatus::Succeeded);
    EXPECT_TRUE(log->Contains("not active", engine::LogLevel::Debug));
}

TEST_F(AsyncWaitTest, CancellingEndsTheWaitAndLeavesTheTweenRunning) {
    const Tween t = Make(0.5f);
    engine::CancellationSource source;
    auto wait = AsyncWaitForCompletion(t, source.Token());
    RunFrames(2);
    source.Cancel();
    // Cancellation, too, is seen in the next frame. It ends just the wait, so the tween goes on
    // and still reaches 1.
    engine.RunFrame();
    EXPECT_EQ(wait.Status(), TaskStatus::Cancelled);
    EXPECT_THROW(wait.GetResult(), engine::OperationCancelledError);
    EXPECT_TRUE(t.IsPlaying());
    RunFor(0.5f);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(AsyncWaitTest, AFadeThatALaterFadeKillsHalfwayEndsItsWaitOnTheNextFrame) {
    engine::ui::UiSystem ui{engine};
    auto* controller = engine.Scenes().ActiveScene().CreateRoot("Dialog").AddComponent<veltrane::extensions::tween::CanvasGroupController>();
    veltrane::extensions::tween::TweenerSettings fade;
    fade.Duration = 0.5f;
    controller->FadeTweenSettings = &fade;
    auto wait = AsyncWaitForCompletion(controller->SetVisibility(true));
    RunFor(0.25f);
    // The second fade kills the first at 0.25 of its 0.5 seconds. The wait holds the first tween's
    // handle, so it ends with that one and does not carry over to the new fade.
    controller->SetVisibility(false);
    EXPECT_FALSE(wait.IsCompleted());
    engine.RunFrame();
    EXPECT_EQ(wait.Status(), TaskStatus::Succeeded);
}

} // namespace

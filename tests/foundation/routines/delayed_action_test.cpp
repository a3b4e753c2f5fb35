// DelayedAction and its host: frames, seconds, caches, stopping, errors.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/tasks/frame_task.hpp"
#include "engine/tasks/waits.hpp"
#include "engine_loop.hpp"
#include "foundation/errors.hpp"
#include "foundation/routines/delayed_action.hpp"
#include "foundation/routines/delayed_action_host.hpp"

namespace {

namespace da = veltrane::DelayedAction;
using routines_test::EngineLoop;

// Checks delayed calls against a running frame loop, mostly by recording the frame in which an
// action ran. Calls are carried by routines on one host object in the engine's persistent scene,
// made when it is needed, and the returned handle can stop a routine. An EngineLoop must therefore
// exist before anything is scheduled. The caches of wait objects are reached through free
// functions and may already hold entries from other tests, so growth is measured instead of
// absolute size.
TEST(DelayedAction, AfterFrameRunsInTheNextFrame) {
    EngineLoop loop;
    loop.RunFrames(3);
    std::vector<std::int64_t> ranIn;
    // The loop and the vector are passed as parameters because a coroutine copies its parameters
    // into its own frame. Captures would stay in the lambda object, which the coroutine does not
    // keep alive.
    auto callDuringFrame = [](EngineLoop* loop, std::vector<std::int64_t>* ranIn) -> engine::FrameTask<void> {
        co_await engine::NextFrame();  // frame 4, Update
        da::AfterFrame([=] { ranIn->push_back(loop->Frame()); });
    };
    engine::FrameTask<void> task = callDuringFrame(&loop, &ranIn);
    // These are frames 4 to 6. The coroutine resumes in 4 and schedules the action, which runs in
    // 5 and not later in the same frame.
    loop.RunFrames(3);
    EXPECT_EQ(ranIn, std::vector<std::int64_t>{5});
}

TEST(DelayedAction, AfterFrameCountCountsFramesAndZeroRunsAtOnce) {
    EngineLoop loop;
    std::vector<std::int64_t> ranIn;
    // Counted from frame 0, a delay of 3 ends in frame 3. The zero delay below runs inside the
    // call itself, so its -1 is recorded before any frame.
    da::AfterFrameCount([&] { ranIn.push_back(loop.Frame()); }, 3);
    da::AfterFrameCount([&] { ranIn.push_back(-1); }, 0);
    EXPECT_EQ(ranIn, std::vector<std::int64_t>{-1});
    loop.RunFrames(5);
    EXPECT_EQ(ranIn, (std::vector<std::int64_t>{-1, 3}));
}

TEST(DelayedAction, ANegativeFrameCountFailsTheRoutineAndNeverRunsTheAction) {
    EngineLoop loop;
    engine::LogCapture log;
    bool ran = false;
    // The caller sees no exception: the count is refused inside the routine, which shows as a
    // logged error and a handle that is no longer running.
    engine::RoutineHandle handle = da::AfterFrameCount([&] { ran = true; }, -1);
    loop.RunFrames(3);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(log->Count("frameDelay must be greater than 0", engine::LogLevel::Error), 1u);
}

TEST(DelayedAction, AfterSecondsWaitsOnGameTimeAndSharesCachedWaits) {
    EngineLoop loop;
    // If 0.5 is already cached, the two calls add nothing; otherwise they add one entry between
    // them.
    const bool known = da::WaitForSecondsCache().count(0.5f) != 0;
    const std::size_t cached = da::WaitForSecondsCache().size();
    std::vector<std::int64_t> ranIn;
    da::AfterSeconds([&] { ranIn.push_back(loop.Frame()); }, 0.5f);
    da::AfterSeconds([&] { ranIn.push_back(loop.Frame()); }, 0.5f);
    EXPECT_EQ(da::WaitForSecondsCache().size(), cached + (known ? 0 : 1));  // one wait object for both
    const std::size_t before = da::WaitForSecondsCache().size();
    // False bypasses the cache, so neither its size nor its keys change.
    da::AfterSeconds([] {}, 0.123f, false);
    EXPECT_EQ(da::WaitForSecondsCache().size(), before);
    EXPECT_EQ(da::WaitForSecondsCache().count(0.123f), 0u);

    loop.RunFrames(30);
    EXPECT_TRUE(ranIn.empty());
    loop.RunFrames(2);  // frame 31 starts at 0.5 s of game time
    EXPECT_EQ(ranIn, (std::vector<std::int64_t>{31, 31}));
}

TEST(DelayedAction, GameSecondsStandStillAtTimeScaleZeroButRealSecondsDoNot) {
    EngineLoop loop;
    // Game time stands still at scale 0, so the first wait never falls due in these 60 frames,
    // while the unscaled wait of 0.2 s does.
    loop.engine.GetTime().SetTimeScale(0.0f);
    bool game = false, real = false;
    da::AfterSeconds([&] { game = true; }, 0.2f);
    da::AfterUnscaledSeconds([&] { real = true; }, 0.2f);
    EXPECT_EQ(da::WaitForSecondsRealtimeCache().count(0.2f), 1u);
    loop.RunFrames(60);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
}

TEST(DelayedAction, AHandleStopsItAndDestroyingTheHostStopsEverythingWaiting) {
    EngineLoop loop;
    int ran = 0;
    engine::RoutineHandle stopped = da::AfterFrameCount([&] { ++ran; }, 2);
    stopped.Stop();
    da::AfterFrameCount([&] { ++ran; }, 2);
    veltrane::DelayedActionHost& host = veltrane::DelayedActionHost::Instance();
    EXPECT_EQ(host.GetSceneObject().GetName(), "[DelayedActionHost]");
    EXPECT_EQ(host.GetSceneObject().GetScene(), &loop.engine.Scenes().PersistentScene());
    // Takes effect at once, together with the routine still waiting on the host. The one stopped
    // through its handle stays silent too, so ran is still 0.
    engine::DestroyImmediate(&host.GetSceneObject());
    loop.RunFrames(4);
    EXPECT_EQ(ran, 0);

    da::AfterFrame([&] { ++ran; });  // a new host
    EXPECT_NE(veltrane::DelayedActionHost::instance.Get(), nullptr);
    loop.RunFrames(1);
    EXPECT_EQ(ran, 1);
}

TEST(DelayedAction, AFailingActionIsLoggedAndTheOthersRun) {
    EngineLoop loop;
    engine::LogCapture log;
    bool other = false;
    // Scheduled first, so its exception would get in the way of the second action if it were not
    // caught per routine.
    da::AfterFrame([] { throw std::runtime_error("action broke"); });
    da::AfterFrame([&] { other = true; });
    loop.RunFrames(1);
    EXPECT_TRUE(other);
    EXPECT_EQ(log->Count("action broke", engine::LogLevel::Error), 1u);
}

TEST(DelayedAction, RefusesAnEmptyActionAndNeedsAnEngine) {
    {
        EngineLoop loop;
        EXPECT_THROW(da::AfterFrame({}), veltrane::ArgumentNullError);
    }
    // The inner block has ended and its engine with it, so there is nothing left to host the
    // routine.
    EXPECT_THROW(da::AfterFrame([] {}), veltrane::InvalidOperationError);
}

} // namespace

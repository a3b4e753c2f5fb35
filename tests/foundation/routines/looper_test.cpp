// Loopers: when they call, Run and Stop, errors, their host.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine_loop.hpp"
#include "foundation/routines/action_looper.hpp"
#include "foundation/routines/event_looper.hpp"
#include "foundation/routines/looper_host.hpp"

namespace {

using routines_test::EngineLoop;
using veltrane::looper::ActionLooper;
using veltrane::looper::DelayType;
using veltrane::looper::EventLooper;
using veltrane::looper::LooperHost;

// Checks when loopers call their action, how Run and Stop treat repeats and errors, and how
// loopers and their host depend on each other. A Recorder installed as LoopAction stores each
// iteration number with its frame, so that a whole schedule can be compared as a list. Run makes
// the first call itself and leaves the later ones to a routine on LooperHost, which also lists the
// running loopers. A looper leaves that list when it is stopped or destroyed, not when its routine
// dies.
struct Call {
    std::int64_t iteration;
    std::int64_t frame;
    friend bool operator==(const Call&, const Call&) = default;
};

// Records every call of a looper with the frame it fell in.
struct LoopRecorder {
    EngineLoop* loop;
    std::vector<Call> calls;
    void Attach(ActionLooper& looper) {
        // The lambda keeps a pointer to this recorder, so the recorder must not be moved or
        // destroyed while the looper can still tick.
        looper.LoopAction = [this](std::int64_t i) { calls.push_back({i, loop->Frame()}); };
    }
    std::vector<std::int64_t> Frames() const {
        std::vector<std::int64_t> frames;
        for (const Call& c : calls) frames.push_back(c.frame);
        return frames;
    }
};

TEST(Looper, EveryUpdateCallsAtOnceThenOncePerFrame) {
    EngineLoop loop;
    loop.RunFrames(2);
    ActionLooper looper(DelayType::EveryUpdate, "tick");
    LoopRecorder r{&loop, {}};
    r.Attach(looper);
    looper.Run();
    loop.RunFrames(3);
    EXPECT_EQ(r.calls, (std::vector<Call>{{0, 2}, {1, 3}, {2, 4}, {3, 5}}));
    EXPECT_EQ(looper.Name, "tick");
}

TEST(Looper, AfterFrameIntervalFallsOnMultiplesOfTheInterval) {
    EngineLoop loop;
    loop.RunFrames(2);
    ActionLooper looper(DelayType::AfterFrameInterval);
    looper.LoopFrameInterval = 5;
    LoopRecorder r{&loop, {}};
    r.Attach(looper);
    looper.Run();
    loop.RunFrames(14);
    EXPECT_EQ(r.Frames(), (std::vector<std::int64_t>{2, 5, 10, 15}));
}

TEST(Looper, EveryFixedUpdateCallsOncePerPhysicsStep) {
    EngineLoop loop;
    loop.engine.GetTime().SetFixedDeltaTime(1.0 / 30.0);
    ActionLooper looper(DelayType::EveryFixedUpdate);
    LoopRecorder r{&loop, {}};
    r.Attach(looper);
    looper.Run();
    loop.RunFrames(7);  // steps in frames 3, 5 and 7
    EXPECT_EQ(r.Frames(), (std::vector<std::int64_t>{0, 3, 5, 7}));
}

TEST(Looper, AfterTimeDelayWaitsGameSecondsOrEveryFrameWhenNotAbove0) {
    EngineLoop loop;
    ActionLooper timed(DelayType::AfterTimeDelay), zero(DelayType::AfterTimeDelay);
    timed.LoopDelayTime = 0.125f;  // exact in a float: due at 7.5 frames, so in the 8th after a call
    LoopRecorder rt{&loop, {}}, rz{&loop, {}};
    rt.Attach(timed);
    rz.Attach(zero);
    timed.Run();
    zero.Run();
    loop.RunFrames(17);
    EXPECT_EQ(rt.Frames(), (std::vector<std::int64_t>{0, 9, 17}));
    EXPECT_EQ(rz.calls.size(), 18u);
}

TEST(Looper, RunAndStopAreIdempotentAndKeepTheHostListUpToDate) {
    EngineLoop loop;
    ActionLooper looper(DelayType::EveryUpdate);
    LoopRecorder r{&loop, {}};
    r.Attach(looper);
    EXPECT_NO_THROW(looper.Stop());
    looper.Run();
    looper.Run();
    EXPECT_TRUE(looper.Running());
    EXPECT_EQ(LooperHost::RunningCount(), 1u);
    EXPECT_EQ(LooperHost::RunningLoops.front(), &looper);
    EXPECT_EQ(looper.Host().GetSceneObject().GetName(), "[LooperHost]");
    loop.RunFrames(2);
    EXPECT_EQ(r.calls.size(), 3u);
    looper.Stop();
    EXPECT_FALSE(looper.Running());
    EXPECT_EQ(LooperHost::RunningCount(), 0u);
    loop.RunFrames(2);
    EXPECT_EQ(r.calls.size(), 3u);
}

TEST(Looper, WithoutARunningEngineRunAndStopThrowInEditMode) {
    // No engine exists in this test, which is what counts as edit mode. Stop throws as well,
    // although with an engine it does nothing on a looper that is not running.
    ActionLooper looper(DelayType::EveryUpdate);
    try {
        looper.Run();
        ADD_FAILURE() << "no error";
    } catch (const veltrane::looper::Looper::InEditModeException& e) {
        EXPECT_STREQ(e.what(), "Looper cannot be used in Edit Mode");
    }
    EXPECT_THROW(looper.Stop(), veltrane::InEditModeException);
}

TEST(Looper, AFailingActionOrAnUnknownDelayTypeEndsTheTicksButKeepsTheHandle) {
    EngineLoop loop;
    engine::LogCapture log;
    ActionLooper failing(DelayType::EveryUpdate);
    int calls = 0;
    failing.LoopAction = [&](std::int64_t i) {
        ++calls;
        // Iteration 0 runs in Run and iteration 1 in frame 1, where the throw ends the routine.
        // Frames 2 and 3 add no calls.
        if (i == 1) throw std::runtime_error("loop broke");
    };
    ActionLooper unknown(static_cast<DelayType>(7));
    failing.Run();
    unknown.Run();
    loop.RunFrames(3);
    EXPECT_EQ(calls, 2);
    // Running tells whether the looper still holds a routine handle, not whether the routine is
    // alive. A looper whose ticks have failed therefore needs Stop before it counts as stopped.
    EXPECT_TRUE(failing.Running());
    EXPECT_TRUE(unknown.Running());
    EXPECT_FALSE(unknown.routine->IsRunning());
    EXPECT_EQ(log->Count("loop broke", engine::LogLevel::Error), 1u);
    EXPECT_EQ(log->Count("ArgumentOutOfRangeError", engine::LogLevel::Error), 1u);
    failing.Stop();
    unknown.Stop();
}

TEST(Looper, AnEventLooperRaisesItsEvent) {
    EngineLoop loop;
    EventLooper looper(DelayType::EveryUpdate, "event");
    std::vector<std::int64_t> raised;
    looper.LoopAction.AddListener([&](std::int64_t i) { raised.push_back(i); });
    looper.Run();
    loop.RunFrames(2);
    EXPECT_EQ(raised, (std::vector<std::int64_t>{0, 1, 2}));
    looper.Stop();
}

TEST(Looper, DestroyingARunningLooperStopsIt) {
    EngineLoop loop;
    {
        ActionLooper shortLived(DelayType::EveryUpdate);
        shortLived.LoopAction = [](std::int64_t) {};
        shortLived.Run();
        EXPECT_EQ(LooperHost::RunningCount(), 1u);
    }
    EXPECT_EQ(LooperHost::RunningCount(), 0u);
    // A routine that had survived its looper would now call into a destroyed object.
    EXPECT_NO_FATAL_FAILURE(loop.RunFrames(2));
}

TEST(Looper, DestroyingTheHostStopsTheTicksWithoutTouchingTheLoopers) {
    EngineLoop loop;
    ActionLooper looper(DelayType::EveryUpdate);
    LoopRecorder r{&loop, {}};
    r.Attach(looper);
    looper.Run();
    engine::DestroyImmediate(&LooperHost::Instance().GetSceneObject());
    loop.RunFrames(3);
    EXPECT_EQ(r.calls.size(), 1u);
    EXPECT_TRUE(looper.Running());
    EXPECT_EQ(LooperHost::RunningCount(), 1u);
    looper.Stop();
}

} // namespace

// Frame routines: eager start, the waits they use, stopping, errors.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <vector>

#include "engine/log/capture_log_sink.hpp"
#include "engine/tasks/frame_routine.hpp"
#include "engine/tasks/waits.hpp"
#include "frame_driver.hpp"

namespace {

using namespace std::chrono_literals;
using engine::FramePhase;
using engine::FrameRoutine;
using engine::RoutineHandle;
using tasks_test::FrameDriver;
using tasks_test::Moment;

// Small coroutines are started against a hand-driven loop and record the frame and phase in which
// they resumed, or set a flag or counter. StartRoutine runs a routine up to its first wait; from
// there the scheduler resumes it as the driver runs its phases. The handle can stop a routine,
// tell whether it still runs, or be awaited by another routine. The driver must be created first
// and outlive the waits, since it owns the current scheduler.
FrameRoutine Ticks(const FrameDriver* loop, std::vector<Moment>* at, FramePhase phase) {
    for (;;) {
        at->push_back(loop->Now());
        co_await engine::Yield(phase);
    }
}

TEST(FrameRoutine, RunsItsFirstStepInsideStartThenOncePerRunOfItsPhase) {
    FrameDriver loop;
    loop.time.SetFixedDeltaTime(1.0 / 30.0);  // a physics step every other frame
    std::vector<Moment> everyFrame, everyStep;
    RoutineHandle a = engine::StartRoutine(Ticks(&loop, &everyFrame, FramePhase::Update));
    RoutineHandle b = engine::StartRoutine(Ticks(&loop, &everyStep, FramePhase::FixedUpdate));
    EXPECT_EQ(everyFrame.size(), 1u);
    EXPECT_TRUE(a.IsRunning());
    loop.RunFrames(5);
    EXPECT_EQ(everyFrame.size(), 6u);
    // The first entry was made inside StartRoutine, so entries 1 and 2 are the two physics steps.
    ASSERT_EQ(everyStep.size(), 3u);  // frames 3 and 5 (game time 2/60 and 4/60)
    EXPECT_EQ(everyStep[1].frame, 3);
    EXPECT_EQ(everyStep[2].frame, 5);
    a.Stop();
    b.Stop();
}

TEST(FrameRoutine, StoppingByHandleEndsItWhereItWaitsAndStopIsHarmlessAfterwards) {
    FrameDriver loop;
    std::vector<Moment> at;
    RoutineHandle handle = engine::StartRoutine(Ticks(&loop, &at, FramePhase::Update));
    RoutineHandle copy = handle;
    loop.RunFrames(2);
    copy.Stop();
    EXPECT_FALSE(handle.IsRunning());
    loop.RunFrames(3);
    // One entry from the start and two from the frames before Stop; the three later frames add
    // none.
    EXPECT_EQ(at.size(), 3u);
    handle.Stop();
    EXPECT_EQ(loop.scheduler.WaitingCount(FramePhase::Update), 0u);
}

FrameRoutine WaitsSeconds(bool* done, engine::TimeKind kind) {
    co_await engine::Delay(1s, kind);
    *done = true;
}

FrameRoutine WaitsForOther(RoutineHandle other, const FrameDriver* loop, Moment* at) {
    co_await other;
    *at = loop->Now();
}

TEST(FrameRoutine, WaitsForSecondsAndForAnotherRoutine) {
    FrameDriver loop;
    // Frame 1 is at time 0, so 61 frames make 60 steps of 1/60: one real second but only half a
    // game second. The next 60 frames bring game time to one second.
    loop.time.SetTimeScale(0.5f);
    bool gameDone = false, realDone = false;
    RoutineHandle game = engine::StartRoutine(WaitsSeconds(&gameDone, engine::TimeKind::Game));
    RoutineHandle real = engine::StartRoutine(WaitsSeconds(&realDone, engine::TimeKind::Unscaled));
    // The driver never runs the Render phase, so this value cannot be mistaken for a recorded one.
    Moment at{-1, FramePhase::Render};
    engine::StartRoutine(WaitsForOther(real, &loop, &at));
    loop.RunFrames(61);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(gameDone);
    EXPECT_EQ(at.frame, 61);  // woken from the frame loop, at the end of the phase the other ended in
    EXPECT_EQ(tasks_test::PhaseName(at.phase), "Update");
    loop.RunFrames(60);
    EXPECT_TRUE(gameDone);
    EXPECT_FALSE(game.IsRunning());

    Moment never{-1, FramePhase::Render};
    engine::StartRoutine(WaitsForOther(game, &loop, &never));  // already over: no wait
    EXPECT_EQ(never.frame, loop.Now().frame);
}

FrameRoutine FailingRoutine(bool afterWait) {
    if (afterWait) co_await engine::NextFrame();
    throw std::runtime_error("routine broke");
}

// Takes a pointer because the caller's handle is assigned only when StartRoutine returns, after
// the first step has run. The wait before Stop makes sure the handle is filled in by then.
FrameRoutine StopsItself(RoutineHandle* self, int* steps) {
    co_await engine::NextFrame();
    self->Stop();
    ++*steps;
    co_await engine::NextFrame();
    ++*steps;
}

TEST(FrameRoutine, AnErrorEndsTheRoutineAndIsLogged) {
    FrameDriver loop;
    engine::LogCapture log;
    RoutineHandle early = engine::StartRoutine(FailingRoutine(false));
    EXPECT_FALSE(early.IsRunning());
    RoutineHandle late = engine::StartRoutine(FailingRoutine(true));
    loop.RunFrame();
    EXPECT_FALSE(late.IsRunning());
    EXPECT_EQ(log->Count("A frame routine failed: std::runtime_error: routine broke", engine::LogLevel::Error), 2u);
}

TEST(FrameRoutine, ARoutineThatStopsItselfStopsAtItsNextWait) {
    FrameDriver loop;
    int steps = 0;
    RoutineHandle self;
    self = engine::StartRoutine(StopsItself(&self, &steps));
    loop.RunFrames(3);
    // Stop does not cut off the step that calls it: the first increment still happens, and the
    // routine ends at the following wait before the second.
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(self.IsRunning());
}

TEST(FrameRoutine, ARoutineNeverStartedIsSimplyDropped) {
    FrameDriver loop;
    std::vector<Moment> at;
    { FrameRoutine unused = Ticks(&loop, &at, FramePhase::Update); }
    FrameRoutine moved = Ticks(&loop, &at, FramePhase::Update);
    FrameRoutine taker = std::move(moved);
    // The move left this routine empty, and starting an empty one is refused.
    EXPECT_THROW(engine::StartRoutine(std::move(moved)), engine::ArgumentNullError);
    // Creating a routine runs none of its body, so neither the dropped nor the moved one recorded
    // anything.
    EXPECT_TRUE(at.empty());
}

} // namespace

// Waits: the phase and frame they resume in, clocks and time scale,
// conditions, cancellation of every kind of wait.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/async_operation.hpp"
#include "engine/tasks/completion_source.hpp"
#include "engine/tasks/external_cancellation.hpp"
#include "engine/tasks/frame_task.hpp"
#include "engine/tasks/operation_wait.hpp"
#include "engine/tasks/waits.hpp"
#include "frame_driver.hpp"

namespace {

using namespace std::chrono_literals;
using engine::CancellationSource;
using engine::CancellationToken;
using engine::FramePhase;
using engine::FrameTask;
using engine::TaskStatus;
using engine::TimeKind;
using tasks_test::FrameDriver;
using tasks_test::Moment;

// Frame n of a 60 Hz virtual clock starts at (n - 1) / 60 s of game time;
// the fixed step is set to the frame time, so every frame after the first
// has exactly one physics step.
struct PhaseCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Called from Update of frame 1, not before the loop starts, so the wait is made in a known
    // phase.
    FrameTask<void> (*wait)();
    Moment expected;
};

// The first Yield is made before any frame has run, so it resumes in frame 1. Only then is `wait`
// called; its coroutine starts at once and makes its wait in that same phase, and `at` records
// where control comes back.
FrameTask<void> ResumeAfter(FrameDriver* loop, FrameTask<void> (*wait)(), Moment* at) {
    co_await engine::Yield(FramePhase::Update);  // frame 1, Update
    co_await wait();
    *at = loop->Now();
}

class WaitPhase : public testing::TestWithParam<PhaseCase> {};

TEST_P(WaitPhase, ResumesInTheNamedPhaseOfTheExpectedFrame) {
    FrameDriver loop;
    loop.time.SetFixedDeltaTime(1.0 / 60.0);
    // A moment that no case expects, so a value left unwritten cannot match.
    Moment at{-1, FramePhase::Render};
    FrameTask<void> task = ResumeAfter(&loop, GetParam().wait, &at);
    // The latest case resumes in frame 4, so six frames leave room to spare.
    loop.RunFrames(6);
    ASSERT_EQ(task.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(at.frame, GetParam().expected.frame);
    EXPECT_EQ(tasks_test::PhaseName(at.phase), tasks_test::PhaseName(GetParam().expected.phase));
}

// The waits under test, each awaited from a task of its own. (Plain
// functions: a coroutine lambda turned into a function pointer is called
// without its closure.)
FrameTask<void> YieldLateUpdateSameFrame() { co_await engine::Yield(FramePhase::LateUpdate); }
// Update is already running when the wait is made, so its next run is in frame 2.
FrameTask<void> YieldUpdateNextFrame() { co_await engine::Yield(FramePhase::Update); }
// FrameStart of frame 1 has already passed.
FrameTask<void> YieldFrameStart() { co_await engine::Yield(FramePhase::FrameStart); }
// Frame 2 is sure to have a physics step because the test sets the fixed step to the frame time.
FrameTask<void> YieldFixedUpdateIsNextPhysicsStep() { co_await engine::Yield(FramePhase::FixedUpdate); }
// Skips the LateUpdate still to come in frame 1, where Yield would have resumed.
FrameTask<void> NextFrameLateUpdate() { co_await engine::NextFrame(FramePhase::LateUpdate); }
FrameTask<void> NextFrameUpdate() { co_await engine::NextFrame(); }
// Counted from the frame of the call: 1 + 3 = frame 4.
FrameTask<void> DelayThreeFramesEndOfFrame() { co_await engine::DelayFrames(3, FramePhase::EndOfFrame); }
// Zero frames means the current frame, whose EndOfFrame is still ahead.
FrameTask<void> DelayZeroFramesEndOfFrame() { co_await engine::DelayFrames(0, FramePhase::EndOfFrame); }
// Made at 0 ms; frames 2, 3 and 4 start at about 16.7, 33.3 and 50 ms, so the delay is over in
// frame 4. Reaching the time exactly is enough.
FrameTask<void> DelayFiftyMillisecondsGame() { co_await engine::Delay(50ms); }
// The same frame 4, but resumed in its LateUpdate rather than in the default Update.
FrameTask<void> DelayFiftyMillisecondsUnscaledLate() { co_await engine::Delay(50ms, TimeKind::Unscaled, FramePhase::LateUpdate); }
FrameTask<void> DelayFiftyMillisecondsRealtime() { co_await engine::Delay(50ms, TimeKind::Realtime); }
// Even a zero delay suspends: it resumes in the next run of Update, which is in frame 2.
FrameTask<void> DelayZeroIsTheNextRun() { co_await engine::Delay(0ms); }
// Already on the main thread, so it does not suspend and the named phase has no effect: control
// stays in Update of frame 1.
FrameTask<void> SwitchToMainThreadOnMainIsImmediate() { co_await engine::SwitchToMainThread(FramePhase::EndOfFrame); }

// A new case needs its wait function above and the frame and phase it should resume in, counted
// from Update of frame 1.
INSTANTIATE_TEST_SUITE_P(
    FromUpdateOfFrameOne, WaitPhase,
    testing::Values(
        PhaseCase{"YieldLateUpdateSameFrame", &YieldLateUpdateSameFrame, {1, FramePhase::LateUpdate}},
        PhaseCase{"YieldUpdateNextFrame", &YieldUpdateNextFrame, {2, FramePhase::Update}},
        PhaseCase{"YieldFrameStart", &YieldFrameStart, {2, FramePhase::FrameStart}},
        PhaseCase{"YieldFixedUpdateIsNextPhysicsStep", &YieldFixedUpdateIsNextPhysicsStep, {2, FramePhase::FixedUpdate}},
        PhaseCase{"NextFrameLateUpdate", &NextFrameLateUpdate, {2, FramePhase::LateUpdate}},
        PhaseCase{"NextFrameUpdate", &NextFrameUpdate, {2, FramePhase::Update}},
        PhaseCase{"DelayThreeFramesEndOfFrame", &DelayThreeFramesEndOfFrame, {4, FramePhase::EndOfFrame}},
        PhaseCase{"DelayZeroFramesEndOfFrame", &DelayZeroFramesEndOfFrame, {1, FramePhase::EndOfFrame}},
        PhaseCase{"DelayFiftyMillisecondsGame", &DelayFiftyMillisecondsGame, {4, FramePhase::Update}},
        PhaseCase{"DelayFiftyMillisecondsUnscaledLate", &DelayFiftyMillisecondsUnscaledLate, {4, FramePhase::LateUpdate}},
        PhaseCase{"DelayFiftyMillisecondsRealtime", &DelayFiftyMillisecondsRealtime, {4, FramePhase::Update}},
        PhaseCase{"DelayZeroIsTheNextRun", &DelayZeroIsTheNextRun, {2, FramePhase::Update}},
        PhaseCase{"SwitchToMainThreadOnMainIsImmediate", &SwitchToMainThreadOnMainIsImmediate, {1, FramePhase::Update}}),
    [](const testing::TestParamInfo<PhaseCase>& info) { return std::string(info.param.name); });

FrameTask<void> Note(std::vector<int>* order, int id) {
    co_await engine::NextFrame();
    order->push_back(id);
}

TEST(Waits, WaitsOfOnePhaseResumeInTheOrderTheyWereMade) {
    FrameDriver loop;
    std::vector<int> order;
    std::vector<FrameTask<void>> tasks;
    // All five waits are made here, before any frame runs, so the ids show the order of
    // registration.
    for (int id = 0; id < 5; ++id) tasks.push_back(Note(&order, id));
    loop.RunFrame();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    // Resumed waits must also leave the scheduler's list.
    EXPECT_EQ(loop.scheduler.WaitingCount(FramePhase::Update), 0u);
}

// Notes the end in unscaled time whatever clock it waited on, so the three results can be
// compared.
FrameTask<void> WaitOn(TimeKind kind, double* endedAt, const FrameDriver* loop) {
    co_await engine::Delay(1s, kind);
    *endedAt = loop->time.UnscaledTime();
}

TEST(Waits, AGameTimeWaitStandsStillWhileTheTimeScaleIsZero) {
    FrameDriver loop;
    loop.time.SetTimeScale(0.0f);
    // -1 stands for a wait that has not ended.
    double game = -1, unscaled = -1, realtime = -1;
    FrameTask<void> a = WaitOn(TimeKind::Game, &game, &loop);
    FrameTask<void> b = WaitOn(TimeKind::Unscaled, &unscaled, &loop);
    FrameTask<void> c = WaitOn(TimeKind::Realtime, &realtime, &loop);
    loop.RunFrames(600);  // ten seconds of real time
    EXPECT_EQ(a.Status(), TaskStatus::Pending);
    EXPECT_EQ(b.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(c.Status(), TaskStatus::Succeeded);
    // A wait can end only when a frame runs, so up to one frame of error is allowed.
    EXPECT_NEAR(unscaled, 1.0, 1.0 / 60.0);

    loop.time.SetTimeScale(1.0f);
    // 59 frames make 59/60 s of game time, just short of the second. The two frames after that go
    // past it, with one to spare for rounding.
    loop.RunFrames(59);
    EXPECT_EQ(a.Status(), TaskStatus::Pending);
    loop.RunFrames(2);
    EXPECT_EQ(a.Status(), TaskStatus::Succeeded);
    // About ten seconds with time standing still plus the one second waited, in unscaled time.
    EXPECT_NEAR(game, 11.0, 2.0 / 60.0);
}

TEST(Waits, AConditionIsCheckedWhenAwaitedAndThenOncePerRunOfItsPhase) {
    FrameDriver loop;
    int checks = 0;
    bool open = false;
    auto waitForDoor = [](int* checks, bool* open) -> FrameTask<void> {
        co_await engine::WaitUntil([=] {
            ++*checks;
            return *open;
        });
    };
    FrameTask<void> task = waitForDoor(&checks, &open);
    // The first check is made inside the call, at co_await.
    EXPECT_EQ(checks, 1);
    loop.RunFrames(3);
    // One check when awaited plus one in each of three frames.
    EXPECT_EQ(checks, 4);
    open = true;
    loop.RunFrame();
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
    // The fourth frame makes the fifth check, which finds the door open.
    EXPECT_EQ(checks, 5);

    bool alreadyOpen = true;
    int noChecks = 0;
    EXPECT_TRUE(waitForDoor(&noChecks, &alreadyOpen).IsCompleted());  // no frame needed
}

TEST(Waits, AnErrorFromTheConditionEndsTheWaitWithThatError) {
    FrameDriver loop;
    int calls = 0;
    // The pointer is a parameter, not a capture: the closure is a temporary that dies at the end
    // of this statement, while parameters are kept in the coroutine for later frames.
    auto task = [](int* calls) -> FrameTask<void> {
        co_await engine::WaitUntil([=]() -> bool {
            if (++*calls == 3) throw std::runtime_error("sensor gone");
            return false;
        });
    }(&calls);
    // Check 1 comes at co_await, check 2 in frame 1, and check 3 throws in frame 2. The other
    // three frames must not call the condition again, so `calls` stays 3.
    loop.RunFrames(5);
    EXPECT_EQ(task.Status(), TaskStatus::Faulted);
    EXPECT_EQ(calls, 3);
    EXPECT_THROW(task.GetResult(), std::runtime_error);
}

// Bad arguments throw from the call that makes the wait, before any co_await; a missing scheduler
// shows up as a fault of the task that tried to wait.
TEST(Waits, BadArgumentsAndAMissingSchedulerAreErrors) {
    FrameDriver loop;
    try {
        (void)engine::DelayFrames(-1);
        // Reached only if the call returned, which would otherwise pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const engine::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "frames");
    }
    try {
        (void)engine::Delay(-1ms);
        ADD_FAILURE() << "no error";
    } catch (const engine::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "time");
    }
    // The driver is still alive, but waits look up the current scheduler and now find none.
    engine::TaskScheduler::SetCurrent(nullptr);
    auto task = []() -> FrameTask<void> { co_await engine::NextFrame(); }();
    EXPECT_EQ(task.Status(), TaskStatus::Faulted);
    EXPECT_THROW(task.GetResult(), engine::InvalidOperationError);
}

// --- cancellation at every kind of wait ---------------------------------------------------

class NeverDone : public engine::AsyncOperation {};

// One kind of wait that takes a token. `wait` must still be pending after two frames if the token
// is not cancelled, as the second test below asserts.
struct CancelCase {
    const char* name;
    FrameTask<void> (*wait)(CancellationToken);
};

class WaitCancellation : public testing::TestWithParam<CancelCase> {};

TEST_P(WaitCancellation, ATokenCancelledBeforeTheWaitThrowsAtOnce) {
    FrameDriver loop;
    CancellationSource source;
    source.Cancel();
    // No frame is run: the wait checks the token first and throws inside the call, which ends the
    // task.
    FrameTask<void> task = GetParam().wait(source.Token());
    EXPECT_EQ(task.Status(), TaskStatus::Cancelled);
    EXPECT_THROW(task.GetResult(), engine::OperationCancelledError);
}

TEST_P(WaitCancellation, ATokenCancelledDuringTheWaitEndsItAtTheNextRunOfItsPhase) {
    FrameDriver loop;
    CancellationSource source;
    FrameTask<void> task = GetParam().wait(source.Token());
    loop.RunFrames(2);
    ASSERT_EQ(task.Status(), TaskStatus::Pending);
    source.Cancel();
    // One frame is enough whichever phase the case waits in, since a frame runs them all.
    loop.RunFrame();
    EXPECT_EQ(task.Status(), TaskStatus::Cancelled);
    // The cases that name a phase use Update or LateUpdate; a cancelled wait must not stay listed
    // in either.
    EXPECT_EQ(loop.scheduler.WaitingCount(FramePhase::Update), 0u);
    EXPECT_EQ(loop.scheduler.WaitingCount(FramePhase::LateUpdate), 0u);
}

// Made on first use and deliberately not deleted, so its task stays pending for the whole run and
// outlives the coroutines that wait for it.
engine::CompletionSource<int>& NeverCompleted() {
    static auto* source = new engine::CompletionSource<int>();
    return *source;
}

// A single Yield would end in the first frame, so it repeats; the exception from the cancelled
// wait is what leaves the loop.
FrameTask<void> CancellableYield(CancellationToken t) {
    for (;;) co_await engine::Yield(FramePhase::LateUpdate, t);
}
FrameTask<void> CancellableNextFrame(CancellationToken t) {
    for (;;) co_await engine::NextFrame(FramePhase::Update, t);
}
// Far more frames than the tests run, so only the token can end it.
FrameTask<void> CancellableDelayFrames(CancellationToken t) {
    co_await engine::DelayFrames(1000, FramePhase::Update, t);
}
FrameTask<void> CancellableDelayGameTime(CancellationToken t) {
    co_await engine::Delay(1h, TimeKind::Game, FramePhase::Update, t);
}
FrameTask<void> CancellableDelayRealtime(CancellationToken t) {
    co_await engine::Delay(1h, TimeKind::Realtime, FramePhase::LateUpdate, t);
}
FrameTask<void> CancellableWaitUntil(CancellationToken t) {
    co_await engine::WaitUntil([] { return false; }, FramePhase::Update, t);
}
// The empty braces pass no progress callback, and the token comes after the phase.
FrameTask<void> CancellableOperation(CancellationToken t) {
    co_await engine::WaitForOperation(std::make_shared<NeverDone>(), {}, FramePhase::Update, t);
}
// The awaited task knows nothing of the token; the wrapper ends the wait while the source's task
// stays uncompleted.
FrameTask<void> CancellableAttachedTask(CancellationToken t) {
    (void)co_await engine::AttachExternalCancellation(NeverCompleted().Task(), t);
}

// Each entry runs through both cancellation tests above.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, WaitCancellation,
    testing::Values(
        CancelCase{"Yield", &CancellableYield},
        CancelCase{"NextFrame", &CancellableNextFrame},
        CancelCase{"DelayFrames", &CancellableDelayFrames},
        CancelCase{"DelayGameTime", &CancellableDelayGameTime},
        CancelCase{"DelayRealtime", &CancellableDelayRealtime},
        CancelCase{"WaitUntil", &CancellableWaitUntil},
        CancelCase{"Operation", &CancellableOperation},
        CancelCase{"AttachedTask", &CancellableAttachedTask}),
    [](const testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

} // namespace

// FrameTaskExtensions: Timeout with progress, WhenAllProgress, TaskProgress.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "engine/tasks/completion_source.hpp"
#include "engine/tasks/frame_driver.hpp"
#include "foundation/async/frame_task_extensions.hpp"
#include "foundation/text/time_span_extensions.hpp"

namespace {

using namespace std::chrono_literals;
namespace fte = veltrane::extensions::async::FrameTaskExtensions;
using engine::CancellationSource;
using engine::CompletionSource;
using engine::FrameTask;
using engine::TaskStatus;
using fte::TaskProgress;
using tasks_test::FrameDriver;
using veltrane::extensions::TimeSpanExtensions::InfiniteTimeSpan;

// Drives the task helpers frame by frame and records what they report. FrameDriver supplies the
// clock and must exist before a task starts; completion sources play the awaited work, and
// outcomes are read after enough frames have run for the helper to poll. Reports collects progress
// values through a callback that keeps a pointer to it, so it must stay in place for as long as
// the task may report.
struct Reports {
    std::vector<float> values;
    std::function<void(float)> Receiver() {
        return [this](float f) { values.push_back(f); };
    }
};

TEST(Timeout, AnInfiniteSpanReportsZeroOnceAndIgnoresTimeAndToken) {
    FrameDriver loop;
    CompletionSource<int> answer;
    CancellationSource stop;
    Reports reports;
    FrameTask<int> task = fte::Timeout(answer.Task(), InfiniteTimeSpan, reports.Receiver(), false, stop.Token());
    // With an infinite span even a cancelled token has no effect; the task is still pending after
    // 600 frames.
    stop.Cancel();
    loop.RunFrames(600);
    EXPECT_EQ(task.Status(), TaskStatus::Pending);
    answer.TrySetResult(3);
    // No frame runs between setting the result and reading it, so an infinite timeout passes the
    // outcome on without waiting for a poll.
    EXPECT_EQ(task.GetResult(), 3);
    EXPECT_EQ(reports.values, std::vector<float>{0.0f});
}

TEST(Timeout, ATaskThatNeverEndsTimesOutWithinOnePollAfterTheLimitAndRunsOn) {
    FrameDriver loop;  // 60 Hz: one 16 ms poll per frame
    CompletionSource<int> never;
    Reports reports;
    FrameTask<int> task = fte::Timeout(never.Task(), 1s, reports.Receiver());
    int frames = 0;
    // The cap of 200 frames, over three seconds at 60 Hz, lets the test fail instead of hanging if
    // the timeout never comes.
    while (!task.IsCompleted() && frames < 200) {
        loop.RunFrame();
        ++frames;
    }
    EXPECT_EQ(task.Status(), TaskStatus::Faulted);
    EXPECT_THROW(task.GetResult(), engine::TimeoutError);
    EXPECT_GE(loop.time.TimeSeconds(), 1.0);
    // The limit is noticed only when a poll runs, so the end may fall up to two frames late: 1.0 +
    // 2/60 is about 1.033 s.
    EXPECT_LE(loop.time.TimeSeconds(), 1.0 + 2.0 / 60.0);
    EXPECT_EQ(never.Status(), TaskStatus::Pending);  // not cancelled, not abandoned

    // One second holds about 60 frames with one report each; 55 leaves room for rounding in the
    // poll times.
    ASSERT_GE(reports.values.size(), 55u);
    EXPECT_EQ(reports.values.front(), 0.0f);
    // Strictly rising values show that no share of the time is reported twice.
    for (std::size_t i = 1; i < reports.values.size(); ++i) EXPECT_GT(reports.values[i], reports.values[i - 1]);
    EXPECT_LE(reports.values.back(), 1.0f);
    EXPECT_GT(reports.values.back(), 0.95f);  // no report of 1 when the time runs out
}

TEST(Timeout, AZeroSpanTimesOutAfterTheFirstPollUnlessTheTaskHasEnded) {
    FrameDriver loop;
    CompletionSource<int> never;
    Reports reports;
    loop.RunFrame();
    FrameTask<int> task = fte::Timeout(never.Task(), 0ms, reports.Receiver());
    loop.RunFrame();
    EXPECT_EQ(task.Status(), TaskStatus::Faulted);
    // With a span of zero the only report is the starting 0, and no elapsed share is worked out
    // from a zero limit.
    EXPECT_EQ(reports.values, std::vector<float>{0.0f});

    // A task that has already ended is seen before the limit is applied, so even 0 ms gives its
    // result.
    FrameTask<int> done = fte::Timeout(FrameTask<int>::FromResult(8), 0ms);
    EXPECT_EQ(done.GetResult(), 8);
}

TEST(Timeout, OnTheGameClockItNeverRunsOutWhileTimeStandsStill) {
    FrameDriver loop;
    loop.RunFrames(10);
    // The scale stops game time while frames go on running, so polls continue but the elapsed time
    // stays at zero.
    loop.time.SetTimeScale(0.0f);
    CompletionSource<int> answer;
    Reports reports;
    FrameTask<int> task = fte::Timeout(answer.Task(), 100ms, reports.Receiver());
    loop.RunFrames(300);
    EXPECT_EQ(task.Status(), TaskStatus::Pending);
    for (float f : reports.values) EXPECT_EQ(f, 0.0f);
    answer.TrySetResult(1);
    // Unlike the infinite case, a finite timeout sees the result at its next poll, so one frame
    // has to run.
    loop.RunFrame();
    EXPECT_EQ(task.GetResult(), 1);

    // The same limit on real time runs out.
    CompletionSource<int> never;
    FrameTask<int> unscaled = fte::Timeout(never.Task(), 100ms, {}, true);
    // Ten frames at 60 Hz are about 167 ms of real time, past the 100 ms limit although the game
    // clock still stands.
    loop.RunFrames(10);
    EXPECT_EQ(unscaled.Status(), TaskStatus::Faulted);
}

TEST(Timeout, CancellationWinsEvenOverATaskThatHasEnded) {
    FrameDriver loop;
    CancellationSource stop;
    stop.Cancel();
    // The token is checked before the task's result, so the finished value 1 is given up.
    FrameTask<int> already = fte::Timeout(FrameTask<int>::FromResult(1), 1s, {}, false, stop.Token());
    EXPECT_EQ(already.Status(), TaskStatus::Cancelled);

    CancellationSource later;
    CompletionSource<int> never;
    FrameTask<int> waiting = fte::Timeout(never.Task(), 10s, {}, false, later.Token());
    loop.RunFrames(3);
    later.Cancel();
    // Cancelling takes effect at the next poll, hence the extra frame.
    loop.RunFrame();
    EXPECT_EQ(waiting.Status(), TaskStatus::Cancelled);
    EXPECT_THROW(waiting.GetResult(), engine::OperationCancelledError);
}

TEST(Timeout, TheTaskFinishingInTimeGivesItsOutcome) {
    FrameDriver loop;
    CompletionSource<void> work;
    FrameTask<void> task = fte::Timeout(work.Task(), 1s);
    loop.RunFrames(5);
    // The original error has to come through unchanged, not turned into a timeout; five frames use
    // only about 83 ms of the second.
    work.TrySetError(std::make_exception_ptr(std::runtime_error("broke")));
    loop.RunFrame();
    EXPECT_THROW(task.GetResult(), std::runtime_error);
}

// --- WhenAllProgress -------------------------------------------------------------

TEST(WhenAllProgress, ReportsEachChangeOnceAndGivesResultsInInputOrder) {
    FrameDriver loop;
    CompletionSource<int> first, second;
    std::vector<TaskProgress> reports;
    std::vector<FrameTask<int>> tasks;
    tasks.push_back(first.Task());
    tasks.push_back(second.Task());
    FrameTask<std::vector<int>> all =
        fte::WhenAllProgress(std::move(tasks), [&](const TaskProgress& p) { reports.push_back(p); });
    // Two frames per stage give the sampler a chance to repeat itself; the three expected reports
    // show that unchanged counts are not sent again.
    loop.RunFrames(2);
    second.TrySetResult(20);
    loop.RunFrames(2);
    first.TrySetResult(10);
    loop.RunFrames(2);
    // The second task ended first, yet the results follow the order of the inputs.
    EXPECT_EQ(all.GetResult(), (std::vector<int>{10, 20}));
    // Each report starts with total, pending and succeeded: two pending, then one of each, then
    // both succeeded.
    EXPECT_EQ(reports, (std::vector<TaskProgress>{{2, 2, 0, 0, 0}, {2, 1, 1, 0, 0}, {2, 0, 2, 0, 0}}));
}

TEST(WhenAllProgress, CountsFaultsAndCancellationsThenFailsAsWhenAllDoes) {
    FrameDriver loop;
    CompletionSource<int> faulted, cancelled;
    std::vector<TaskProgress> reports;
    std::vector<FrameTask<int>> tasks;
    tasks.push_back(faulted.Task());
    tasks.push_back(cancelled.Task());
    tasks.push_back(FrameTask<int>());  // no source: counts as succeeded
    FrameTask<std::vector<int>> all =
        fte::WhenAllProgress(std::move(tasks), [&](const TaskProgress& p) { reports.push_back(p); });
    faulted.TrySetError(std::make_exception_ptr(std::runtime_error("lost")));
    cancelled.TrySetCancelled();
    loop.RunFrame();
    // Both outcomes are set before the next frame, so one sample catches them together: pending
    // falls from 2 to 0 in a single report. The sourceless task already counts in the first.
    EXPECT_EQ(reports, (std::vector<TaskProgress>{{3, 2, 1, 0, 0}, {3, 0, 1, 1, 1}}));
    // The failed task comes before the cancelled one in the input, and its error is the one
    // thrown.
    EXPECT_THROW((void)all.GetResult(), std::runtime_error);
}

TEST(WhenAllProgress, EmptyOrCancelledAtTheStartReportsNothing) {
    FrameDriver loop;
    int reported = 0;
    auto count = [&](const TaskProgress&) { ++reported; };
    // With nothing to wait for, the result is ready at once, without a frame or a report.
    EXPECT_TRUE(fte::WhenAllProgress(std::vector<FrameTask<int>>{}, count).GetResult().empty());

    CancellationSource stop;
    stop.Cancel();
    CompletionSource<int> later;
    std::vector<FrameTask<int>> tasks;
    tasks.push_back(later.Task());
    FrameTask<std::vector<int>> all = fte::WhenAllProgress(std::move(tasks), count, stop.Token());
    later.TrySetResult(4);
    // A token cancelled beforehand only switches off the progress reports; the tasks are still
    // awaited and their results returned.
    EXPECT_EQ(all.GetResult(), std::vector<int>{4});
    EXPECT_EQ(reported, 0);
}

TEST(WhenAllProgress, CancellingWhileSamplingEndsItCancelled) {
    FrameDriver loop;
    CancellationSource stop;
    CompletionSource<int> never;
    std::vector<FrameTask<int>> tasks;
    tasks.push_back(never.Task());
    FrameTask<std::vector<int>> all = fte::WhenAllProgress(std::move(tasks), [](const TaskProgress&) {}, stop.Token());
    loop.RunFrame();
    // Here the token is cancelled after sampling has begun, and this time the combined task itself
    // ends cancelled.
    stop.Cancel();
    loop.RunFrame();
    EXPECT_EQ(all.Status(), TaskStatus::Cancelled);
}

TEST(TaskProgress, DerivedValuesEqualityAndHash) {
    const TaskProgress p{4, 1, 2, 1, 0};
    // Completed counts every way of ending, here 2 + 1 + 0 = 3, and Percent divides that by the
    // total: 3 / 4 = 0.75.
    EXPECT_EQ(p.Completed(), 3);
    EXPECT_FLOAT_EQ(p.Percent(), 0.75f);
    EXPECT_TRUE(p.AnyPending());
    // An empty progress has a total of zero, so callers must expect NaN and not 0 or 1.
    EXPECT_TRUE(std::isnan(TaskProgress{}.Percent()));
    // Both values have three completed tasks; they differ only in how one of them ended, which is
    // enough to make them unequal.
    EXPECT_NE(p, (TaskProgress{4, 1, 2, 0, 1}));
    const std::unordered_set<TaskProgress> set{p, TaskProgress{4, 1, 2, 1, 0}, TaskProgress{}};
    // Three values go in and two remain, because equal values must also hash alike for the set to
    // merge them.
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(fte::IsCompleted(FrameTask<int>()));
    CompletionSource<int> pending;
    EXPECT_FALSE(fte::IsCompleted(pending.Task()));
}

} // namespace

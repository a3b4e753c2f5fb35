// FrameTask: eager start, outcomes, results, single waiter, unobserved faults.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/log/capture_log_sink.hpp"
#include "engine/tasks/completion_source.hpp"
#include "engine/tasks/frame_task.hpp"
#include "engine/tasks/waits.hpp"
#include "frame_driver.hpp"

namespace {

using engine::FrameTask;
using engine::TaskStatus;
using tasks_test::FrameDriver;

// Drives small coroutines step by step and checks how their tasks start, end and hand over
// results. Tests whose coroutines wait for frames make a FrameDriver first, since such a wait
// needs a current scheduler, and RunFrame then resumes them. Tasks from CompletionSource or
// FromResult end without a frame. The coroutines report through pointers to local counters, so
// those counters must outlive them.
FrameTask<int> Answer(int* steps) {
    ++*steps;
    co_await engine::NextFrame();
    ++*steps;
    co_return 42;
}

// `wait` picks where the throw happens: inside the call itself, or in the next frame. Either way
// the exception is kept in the task and does not leave the call.
FrameTask<int> Fails(bool wait) {
    if (wait) co_await engine::NextFrame();
    throw std::runtime_error("broken");
}

FrameTask<void> CancelsItself() {
    co_await engine::NextFrame();
    throw engine::OperationCancelledError();
}

// `resumed` goes up after co_await has produced a value, so an inner task that ends with an
// exception leaves it unchanged.
template <class T>
FrameTask<T> Relay(FrameTask<T> inner, int* resumed) {
    T value = co_await std::move(inner);
    ++*resumed;
    co_return value;
}

TEST(FrameTask, RunsAtOnceUpToItsFirstWaitThenInTheFrameLoop) {
    FrameDriver loop;
    int steps = 0;
    FrameTask<int> task = Answer(&steps);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(task.Status(), TaskStatus::Pending);
    // Asking a pending task for its result throws; it does not block or run frames.
    EXPECT_THROW((void)task.GetResult(), engine::InvalidOperationError);

    loop.RunFrame();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(task.GetResult(), 42);
}

TEST(FrameTask, AnErrorFaultsTheTaskAndIsRethrownToItsWaiter) {
    FrameDriver loop;
    FrameTask<int> early = Fails(false);  // before any wait: still inside the task
    EXPECT_EQ(early.Status(), TaskStatus::Faulted);
    EXPECT_THROW((void)early.GetResult(), std::runtime_error);

    int resumed = 0;
    FrameTask<int> relay = Relay(Fails(true), &resumed);
    // One frame ends both tasks: Fails throws, and its error is rethrown at Relay's co_await and
    // faults Relay too.
    loop.RunFrame();
    EXPECT_EQ(relay.Status(), TaskStatus::Faulted);
    EXPECT_EQ(resumed, 0);
    EXPECT_THROW((void)relay.GetResult(), std::runtime_error);
}

TEST(FrameTask, OperationCancelledErrorCancelsRatherThanFaults) {
    FrameDriver loop;
    FrameTask<void> task = CancelsItself();
    loop.RunFrame();
    EXPECT_EQ(task.Status(), TaskStatus::Cancelled);
    EXPECT_THROW(task.GetResult(), engine::OperationCancelledError);
}

TEST(FrameTask, AWaiterResumesWhereTheAwaitedTaskEnds) {
    FrameDriver loop;
    engine::CompletionSource<int> source;
    int resumed = 0;
    FrameTask<int> relay = Relay(source.Task(), &resumed);
    // Frames do not matter here, as only the source can end the task.
    loop.RunFrames(3);
    EXPECT_EQ(resumed, 0);
    EXPECT_TRUE(source.TrySetResult(7));
    EXPECT_EQ(resumed, 1);  // synchronously, inside TrySetResult
    EXPECT_EQ(relay.GetResult(), 7);
}

TEST(FrameTask, LvalueAwaitCopiesTheResultAndRvalueAwaitMovesIt) {
    FrameDriver loop;
    auto copyTwice = [](FrameTask<std::string>* task) -> FrameTask<std::string> {
        std::string first = co_await *task;
        // The second await must still find "ab" in the task; had the first moved it out, `both`
        // could not be "abab".
        std::string second = co_await *task;
        co_return first + second;
    };
    FrameTask<std::string> word = FrameTask<std::string>::FromResult("ab");
    FrameTask<std::string> both = copyTwice(&word);
    EXPECT_EQ(both.GetResult(), "abab");

    auto take = [](FrameTask<std::unique_ptr<int>> task) -> FrameTask<int> {
        // A unique_ptr cannot be copied, so this needs the rvalue await to move the result out.
        std::unique_ptr<int> p = co_await std::move(task);
        co_return *p;
    };
    EXPECT_EQ(take(FrameTask<std::unique_ptr<int>>::FromResult(std::make_unique<int>(5))).GetResult(), 5);
}

TEST(FrameTask, ATaskWithoutSourceCountsAsSucceeded) {
    FrameTask<int> none;
    FrameTask<void> nothing;
    EXPECT_FALSE(none.HasTask());
    EXPECT_EQ(none.Status(), TaskStatus::Succeeded);
    EXPECT_TRUE(nothing.IsCompleted());
    EXPECT_EQ(none.GetResult(), 0);
    int resumed = 0;
    // Awaiting a task without source goes straight on with a value-initialised result, so no
    // FrameDriver is needed.
    EXPECT_EQ(Relay(std::move(none), &resumed).GetResult(), 0);
}

TEST(FrameTask, OnlyOneCoroutineMayWaitForATaskAtATime) {
    FrameDriver loop;
    engine::CompletionSource<int> source;
    FrameTask<int> shared = source.Task();
    auto wait = [](FrameTask<int>* task) -> FrameTask<int> { co_return co_await *task; };
    FrameTask<int> first = wait(&shared);
    // The refusal is thrown at the co_await inside the second coroutine, so that one faults while
    // the first stays registered and still gets the 3.
    FrameTask<int> second = wait(&shared);
    EXPECT_EQ(second.Status(), TaskStatus::Faulted);
    EXPECT_THROW((void)second.GetResult(), engine::InvalidOperationError);
    source.TrySetResult(3);
    EXPECT_EQ(first.GetResult(), 3);
}

TEST(FrameTask, AFaultNobodyAwaitedIsLoggedWhenItsLastHandleGoes) {
    FrameDriver loop;
    engine::LogCapture log;
    (void)Fails(true);  // dropped at once: runs on unobserved
    loop.RunFrame();
    EXPECT_EQ(log->Count("nobody awaited it: std::runtime_error: broken", engine::LogLevel::Error), 1u);

    {
        FrameTask<int> seen = Fails(false);
        // Reading the error through GetResult counts as observing it, so dropping `seen` logs
        // nothing.
        EXPECT_THROW((void)seen.GetResult(), std::runtime_error);
    }
    {
        // Nobody reads this outcome either, but a cancellation is not reported as a fault.
        FrameTask<void> cancelled = CancelsItself();
        loop.RunFrame();
    }
    // Still the one entry from the dropped task above.
    EXPECT_EQ(log->Count("nobody awaited"), 1u);
}

} // namespace

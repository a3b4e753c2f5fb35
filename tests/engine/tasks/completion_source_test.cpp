// CompletionSource: one-shot completion, errors, cancellation, abandonment.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/tasks/completion_source.hpp"
#include "frame_driver.hpp"

namespace {

using engine::CompletionSource;
using engine::FrameTask;
using engine::TaskStatus;

// A source is the writing end of a task that some other code waits for. The first TrySet call
// settles the state shared by its copies and by the tasks it hands out; later calls return false
// and change nothing, so competing callers need not check first. A coroutine waiting on such a
// task continues only when the frame loop runs.
TEST(CompletionSource, OnlyTheFirstCompletionCounts) {
    CompletionSource<int> source;
    FrameTask<int> task = source.Task();
    EXPECT_EQ(task.Status(), TaskStatus::Pending);
    EXPECT_TRUE(source.TrySetResult(1));
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetError(std::make_exception_ptr(std::runtime_error("late"))));
    EXPECT_FALSE(source.TrySetCancelled());
    EXPECT_EQ(task.GetResult(), 1);
    EXPECT_EQ(source.Task().GetResult(), 1);  // every handle sees the same task
}

TEST(CompletionSource, ErrorsFaultAndCancellationCancels) {
    CompletionSource<void> faulted, cancelled, cancelledByError;
    faulted.TrySetError(std::make_exception_ptr(std::runtime_error("x")));
    cancelled.TrySetCancelled();
    // The type of the exception decides: this one ends the task as Cancelled, not Faulted.
    cancelledByError.TrySetError(std::make_exception_ptr(engine::OperationCancelledError()));
    EXPECT_EQ(faulted.Status(), TaskStatus::Faulted);
    EXPECT_EQ(cancelled.Status(), TaskStatus::Cancelled);
    EXPECT_EQ(cancelledByError.Status(), TaskStatus::Cancelled);
    EXPECT_THROW(faulted.Task().GetResult(), std::runtime_error);
    EXPECT_THROW(cancelled.Task().GetResult(), engine::OperationCancelledError);
    EXPECT_FALSE(cancelled.TrySetResult());
}

TEST(CompletionSource, ATaskWhoseSourcesAreAllGoneIsCancelledInsteadOfHanging) {
    tasks_test::FrameDriver loop;
    FrameTask<int> waiter;
    {
        CompletionSource<int> source;
        CompletionSource<int> copy = source;
        // The task is passed as a parameter because parameters are kept in the coroutine's own
        // frame. A capture would live in the lambda object, which is gone after this statement
        // while the coroutine still waits.
        waiter = [](FrameTask<int> t) -> FrameTask<int> { co_return co_await std::move(t); }(source.Task());
    }
    EXPECT_EQ(waiter.Status(), TaskStatus::Pending);  // the waiter resumes from the frame loop
    loop.RunFrame();
    EXPECT_EQ(waiter.Status(), TaskStatus::Cancelled);
}

} // namespace

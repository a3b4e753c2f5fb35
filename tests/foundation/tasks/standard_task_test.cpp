// Standard tasks: outcomes, results, continuations, ids, the pool.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/tasks/standard_task.hpp"

namespace {

using engine::TaskStatus;
using veltrane::StandardTask;
using veltrane::StandardTaskSource;

TEST(StandardTask, RunsWorkOnAnotherThreadAndGivesItsResult) {
    StandardTask<std::thread::id> task = veltrane::RunTask([] { return std::this_thread::get_id(); });
    // Result is read without a Wait before it, so it has to block until the work has finished.
    EXPECT_NE(task.Result(), std::this_thread::get_id());
    EXPECT_EQ(task.Status(), TaskStatus::Succeeded);
    EXPECT_TRUE(task.Exceptions().empty());
}

TEST(StandardTask, AnErrorFaultsItAndReadingTheResultThrowsAnAggregate) {
    StandardTask<int> task = veltrane::RunTask([]() -> int { throw std::runtime_error("disk full"); });
    // Wait returns normally for a faulted task; the error comes out through Exceptions or, wrapped
    // in an aggregate, through Result.
    task.Wait();
    EXPECT_TRUE(task.IsFaulted());
    ASSERT_EQ(task.Exceptions().size(), 1u);
    try {
        (void)task.Result();
        ADD_FAILURE() << "no error";
    } catch (const veltrane::AggregateError& e) {
        EXPECT_STREQ(e.what(), "One or more errors occurred. (disk full)");
        EXPECT_EQ(e.InnerErrors().size(), 1u);
    }
    // This one error type ends the task as cancelled instead of faulted, and Result then throws
    // the cancellation itself, not an aggregate.
    StandardTask<void> cancelled = veltrane::RunTask([] { throw engine::OperationCancelledError(); });
    cancelled.Wait();
    EXPECT_EQ(cancelled.Status(), TaskStatus::Cancelled);
    EXPECT_THROW(cancelled.Result(), engine::OperationCancelledError);
}

TEST(StandardTask, TheFirstCompletionWinsAndEachContinuationRunsOnce) {
    StandardTaskSource<int> source;
    StandardTask<int> task = source.Task();
    std::vector<int> seen;
    task.ContinueWith([&](const StandardTask<int>& t) { seen.push_back(t.Result()); });
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(source.TrySetResult(1));
    // A late completion is refused by its return value and changes nothing, which the second
    // continuation confirms by reading 1 and adding 10.
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetCanceled());
    task.ContinueWith([&](const StandardTask<int>& t) { seen.push_back(t.Result() * 10); });  // runs at once
    EXPECT_EQ(seen, (std::vector<int>{1, 10}));
}

TEST(StandardTask, IdsAreUniqueAndGrow) {
    StandardTaskSource<void> a, b;
    // b is declared after a, so its id must be the larger one.
    EXPECT_GT(b.Task().Id(), a.Task().Id());
    EXPECT_EQ(a.Task(), a.Task());
    EXPECT_TRUE(StandardTask<int>().IsNull());
}

TEST(StandardTask, ManyThreadsCompletingAtOnceCompleteItOnce) {
    StandardTaskSource<int> source;
    // Atomic because whichever thread wins may run the continuation, while the others are still
    // trying.
    std::atomic<int> winners{0}, continuations{0};
    source.Task().ContinueWith([&](const StandardTask<int>&) { ++continuations; });
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            if (source.TrySetResult(i)) ++winners;
        });
    // Joining first makes the counts final: by then each of the eight attempts has returned.
    for (auto& t : threads) t.join();
    EXPECT_EQ(winners.load(), 1);
    EXPECT_EQ(continuations.load(), 1);
}

} // namespace

// TaskExtensions: error logging, error visiting, first success, first
// match, all successes.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/capture_log_sink.hpp"
#include "foundation/tasks/task_extensions.hpp"

namespace {

namespace te = veltrane::extensions::TaskExtensions;
using engine::TaskStatus;
using veltrane::StandardTask;
using veltrane::StandardTaskSource;

// Makes an error without throwing it in the test, ready to be handed to a source.
std::exception_ptr Err(const char* message) { return std::make_exception_ptr(std::runtime_error(message)); }

// Gives the log entries a named object to refer to.
class Context : public engine::NamedObject {};

TEST(DoLogExceptions, WritesASummaryThenOneNumberedLinePerError) {
    engine::LogCapture log;
    Context context;
    context.SetName("Loader");
    StandardTaskSource<int> source;
    StandardTask<int> task = source.Task();
    // The same task comes back, so the call can be put into a chain. It is still pending here, and
    // nothing has been logged yet.
    EXPECT_EQ(te::DoLogExceptions(task, &context), task);
    source.TrySetExceptions({Err("first"), Err("second")});
    // Read straight after the completion, so the lines must have been written before
    // TrySetExceptions returned. The count is of errors, not of failed tasks: one task with two
    // errors gives a summary and two lines.
    const std::vector<engine::LogEntry> entries = log->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].message, "2 Error/s occured in Task ID# " + std::to_string(task.Id()));
    EXPECT_EQ(entries[1].message, "\t1: std::runtime_error: first");
    EXPECT_EQ(entries[2].message, "\t2: std::runtime_error: second");
    for (const auto& e : entries) {
        EXPECT_EQ(e.level, engine::LogLevel::Error);
        EXPECT_EQ(e.contextName, "Loader");
    }
}

TEST(DoLogExceptions, WritesNothingForATaskThatSucceedsOrIsCancelled) {
    engine::LogCapture log;
    StandardTaskSource<void> ok, cancelled;
    (void)te::DoLogExceptions(ok.Task());
    (void)te::DoLogExceptions(cancelled.Task());
    ok.TrySetResult();
    cancelled.TrySetCanceled();
    EXPECT_EQ(log->Size(), 0u);
    // A null task is refused in the call itself, since there is no task to report the error
    // through.
    EXPECT_THROW((void)te::DoLogExceptions(StandardTask<void>()), veltrane::ArgumentNullError);
}

TEST(ForEachException, VisitsEveryErrorInOrder) {
    StandardTaskSource<int> source;
    std::vector<std::string> seen;
    (void)te::ForEachException(source.Task(), [&](const std::exception_ptr& e) {
        try {
            // An exception_ptr cannot be inspected directly; rethrowing it is the way to reach its
            // message.
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            seen.emplace_back(ex.what());
        }
    });
    source.TrySetExceptions({Err("a"), Err("b")});
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    // The empty callback is refused even though the task has already ended.
    EXPECT_THROW((void)te::ForEachException(source.Task(), {}), veltrane::ArgumentNullError);
}

TEST(WhenAnySuccessful, TheFirstSuccessWinsOverFailuresAndLaterSuccesses) {
    std::vector<StandardTaskSource<int>> s(3);
    StandardTask<int> any = te::WhenAnySuccessful(std::vector<StandardTask<int>>{s[0].Task(), s[1].Task(), s[2].Task()});
    s[0].TrySetException(Err("down"));
    // A failure alone decides nothing while other tasks can still succeed.
    EXPECT_FALSE(any.IsCompleted());
    s[1].TrySetResult(5);
    // Arrives after the outcome is fixed, so the result stays 5.
    s[2].TrySetResult(7);
    EXPECT_EQ(any.Result(), 5);
}

TEST(WhenAnySuccessful, WhenAllFailItFaultsWithEveryErrorOrGivesTheDefault) {
    StandardTaskSource<int> a, b, c;
    StandardTask<int> any = te::WhenAnySuccessful(std::vector<StandardTask<int>>{a.Task(), b.Task(), c.Task()});
    StandardTask<int> withDefault = te::WhenAnySuccessful(std::vector<StandardTask<int>>{a.Task(), b.Task(), c.Task()}, -1);
    // The tasks end in the order c, a, b, on purpose different from the order in the list.
    c.TrySetException(Err("c"));
    a.TrySetExceptions({Err("a1"), Err("a2")});
    b.TrySetCanceled();
    // One cancelled task among failures does not make the whole cancelled, and it adds no error of
    // its own: the message below lists a1, a2 and c, with nothing for b.
    ASSERT_TRUE(any.IsFaulted());
    try {
        (void)any.Result();
        ADD_FAILURE() << "no error";
    } catch (const veltrane::AggregateError& e) {
        EXPECT_STREQ(e.what(), "One or more errors occurred. (a1) (a2) (c)");  // task order
    }
    // With a default, the same three endings give a success with -1 and the errors are not passed
    // on.
    EXPECT_EQ(withDefault.Result(), -1);
}

TEST(WhenAnySuccessful, AnEmptyListFaultsOrGivesTheDefaultAtOnce) {
    StandardTask<int> none = te::WhenAnySuccessful(std::vector<StandardTask<int>>{});
    // An empty list is reported through the returned task, unlike a null task in the list, which
    // throws from the call as checked further down.
    ASSERT_TRUE(none.IsFaulted());
    try {
        std::rethrow_exception(none.Exceptions().at(0));
    } catch (const veltrane::ArgumentOutOfRangeError& e) {
        EXPECT_NE(std::string(e.what()).find("Task enumerable is empty"), std::string::npos);
    }
    EXPECT_EQ(te::WhenAnySuccessful(std::vector<StandardTask<int>>{}, 9).Result(), 9);
    EXPECT_THROW((void)te::WhenAnySuccessful(std::vector<StandardTask<int>>{StandardTask<int>()}), veltrane::ArgumentError);
}

TEST(WhenAnySuccessful, SuccessesRacingOnManyThreadsCompleteItOnce) {
    std::vector<StandardTask<int>> tasks;
    for (int i = 0; i < 32; ++i) tasks.push_back(veltrane::RunTask([i] { return i; }));
    // Which task wins depends on scheduling, so only the range of possible values can be checked.
    const int winner = te::WhenAnySuccessful(tasks).Result();
    EXPECT_GE(winner, 0);
    EXPECT_LT(winner, 32);
    // The losers end too before the test does: a job still queued when the
    // process ends is dropped, and its task with it.
    for (const StandardTask<int>& task : tasks) task.Wait();
}

TEST(WhenFirst, GivesTheFirstSuccessThePredicateAccepts) {
    StandardTaskSource<int> a, b, c;
    // The predicate gets the task, not its value. It reads Result, which would throw for a failed
    // task such as b.
    auto first = te::WhenFirst<int>({a.Task(), b.Task(), c.Task()}, [](const StandardTask<int>& t) { return t.Result() > 10; });
    a.TrySetResult(3);
    b.TrySetException(Err("b"));
    // a succeeded but 3 is not above 10, and b failed, so neither may complete the search.
    EXPECT_FALSE(first.IsCompleted());
    c.TrySetResult(30);
    ASSERT_TRUE(first.Result().has_value());
    // The result is an optional holding the matching task itself; the value 30 has to be read from
    // that task.
    EXPECT_EQ(*first.Result(), c.Task());
}

TEST(WhenFirst, GivesNoneOnceEveryTaskEndedWithoutAMatch) {
    StandardTaskSource<int> a, b;
    auto first = te::WhenFirst<int>({a.Task(), b.Task()}, [](const StandardTask<int>&) { return false; });
    a.TrySetResult(1);
    EXPECT_FALSE(first.IsCompleted());
    b.TrySetResult(2);
    // Finding no match is a normal, successful outcome with an empty optional, given only after
    // the last task has ended.
    EXPECT_EQ(first.Result(), std::nullopt);
}

TEST(WhenFirst, RefusesBadArgumentsAtTheCall) {
    // Accepts everything, so the errors below come from the task list and not from the predicate.
    auto yes = [](const StandardTask<int>&) { return true; };
    try {
        (void)te::WhenFirst<int>({}, yes);
        ADD_FAILURE() << "no error";
    } catch (const veltrane::ArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "that");
        EXPECT_NE(std::string(e.what()).find("Empty task list"), std::string::npos);
    }
    try {
        (void)te::WhenFirst<int>({StandardTask<int>()}, yes);
        ADD_FAILURE() << "no error";
    } catch (const veltrane::ArgumentError& e) {
        EXPECT_NE(std::string(e.what()).find("Tasks contains a null reference"), std::string::npos);
    }
    StandardTaskSource<int> a;
    // Here {} is an empty function, refused even though the task list is valid.
    EXPECT_THROW((void)te::WhenFirst<int>({a.Task()}, {}), veltrane::ArgumentNullError);
}

TEST(WhenAllSwallowExceptions, KeepsTheSuccessesInTheOrderTheyEnded) {
    StandardTaskSource<int> one, failing, three;
    auto all = te::WhenAllSwallowExceptions(std::vector<StandardTask<int>>{one.Task(), failing.Task(), three.Task()});
    three.TrySetResult(3);
    failing.TrySetException(Err("x"));
    // Two of three have ended, one of them with an error. Failures are left out of the result but
    // still have to be waited for.
    EXPECT_FALSE(all.IsCompleted());
    one.TrySetResult(1);
    // 3 comes first because its task ended first, although it stands last in the list.
    EXPECT_EQ(all.Result(), (std::vector<int>{3, 1}));
    EXPECT_TRUE(te::WhenAllSwallowExceptions(std::vector<StandardTask<int>>{}).Result().empty());
}

TEST(WhenAllSwallowExceptions, CountsEveryTaskEndingOnManyThreads) {
    std::vector<StandardTask<int>> tasks;
    for (int i = 0; i < 64; ++i)
        tasks.push_back(veltrane::RunTask([i]() -> int {
            if (i % 4 == 0) throw std::runtime_error("skip");
            return i;
        }));
    // The multiples of 4 below 64 are 16 tasks that throw, leaving 64 - 16 = 48 results. A lost
    // update while endings are counted on several threads would make this hang or come out short.
    EXPECT_EQ(te::WhenAllSwallowExceptions(tasks).Result().size(), 48u);
}

} // namespace

// WhenAll: results in input order; it waits for every task; failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/tasks/completion_source.hpp"
#include "engine/tasks/waits.hpp"
#include "engine/tasks/when_all.hpp"
#include "frame_driver.hpp"

namespace {

using engine::CompletionSource;
using engine::FrameTask;
using engine::TaskStatus;

// Combines tasks that the tests end by hand through CompletionSource, and checks when the combined
// task ends and with what. It moves on inside the TrySet calls, so no scheduler is needed until
// the last test, whose tasks wait for frames. The failure cases run through one parameterised test
// that ends its three tasks from last to first, which sets input order apart from order in time.
TEST(WhenAll, ResultsComeInInputOrderWhateverOrderTheTasksEndIn) {
    CompletionSource<int> a, b, c;
    std::vector<FrameTask<int>> tasks;
    tasks.push_back(a.Task());
    tasks.push_back(b.Task());
    tasks.push_back(c.Task());
    FrameTask<std::vector<int>> all = engine::WhenAll(std::move(tasks));
    c.TrySetResult(3);
    b.TrySetResult(2);
    EXPECT_EQ(all.Status(), TaskStatus::Pending);
    a.TrySetResult(1);
    EXPECT_EQ(all.GetResult(), (std::vector<int>{1, 2, 3}));
}

TEST(WhenAll, AnEmptyListSucceedsAtOnce) {
    EXPECT_TRUE(engine::WhenAll(std::vector<FrameTask<int>>{}).GetResult().empty());
    // The void form has no list to return, so its status is checked.
    EXPECT_EQ(engine::WhenAll(std::vector<FrameTask<void>>{}).Status(), TaskStatus::Succeeded);
}

// `outcomes` is indexed like the tasks, one letter for each, so it must hold three.
struct FailureCase {
    const char* name;
    // How each of three tasks ends, in the order given by `order`: 'r' result, 'f' fault, 'c' cancel.
    const char* outcomes;
    TaskStatus expected;
    const char* expectedMessage;  // of the rethrown fault, when faulted
};

class WhenAllFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(WhenAllFailure, WaitsForEveryTaskThenReportsTheFirstFaultElseCancellation) {
    const FailureCase& c = GetParam();
    std::vector<CompletionSource<void>> sources(3);
    std::vector<FrameTask<void>> tasks;
    for (auto& s : sources) tasks.push_back(s.Task());
    FrameTask<void> all = engine::WhenAll(std::move(tasks));
    // End them last to first, so a failure of an early task comes last.
    for (int i = 2; i >= 0; --i) {
        // Checked before each ending, so a fault or cancellation of a later task must not end the
        // whole early.
        EXPECT_EQ(all.Status(), TaskStatus::Pending) << "ended before task " << i;
        const char kind = c.outcomes[i];
        if (kind == 'r') sources[i].TrySetResult();
        // The message carries the task's index, so the rethrown error tells which fault was
        // chosen.
        if (kind == 'f') sources[i].TrySetError(std::make_exception_ptr(std::runtime_error("fault " + std::to_string(i))));
        if (kind == 'c') sources[i].TrySetCancelled();
    }
    // Stops here on a wrong outcome, before GetResult is called.
    ASSERT_EQ(all.Status(), c.expected);
    if (c.expected == TaskStatus::Faulted) {
        try {
            all.GetResult();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.expectedMessage);
        }
    }
}

// In "rff" task 2 faults first in time, yet "fault 1" is expected because task 1 comes first in
// the input. In "crf" the cancelled task comes first in the input and still loses to the fault of
// task 2.
INSTANTIATE_TEST_SUITE_P(Outcomes, WhenAllFailure,
                         testing::Values(FailureCase{"AllSucceed", "rrr", TaskStatus::Succeeded, ""},
                                         FailureCase{"OneFault", "rfr", TaskStatus::Faulted, "fault 1"},
                                         FailureCase{"FirstFaultInInputOrderWins", "rff", TaskStatus::Faulted, "fault 1"},
                                         FailureCase{"AFaultOutranksACancellation", "crf", TaskStatus::Faulted, "fault 2"},
                                         FailureCase{"CancelledWithoutFaults", "rcr", TaskStatus::Cancelled, ""}),
                         [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(WhenAll, TasksWithoutResultsCanBeGivenOneByOne) {
    tasks_test::FrameDriver loop;
    auto frames = [](int n) -> FrameTask<void> { co_await engine::DelayFrames(n); };
    FrameTask<void> both = engine::WhenAll(frames(1), frames(3));
    // After two frames the one-frame task has ended and the three-frame task has not, so the whole
    // must still be pending.
    loop.RunFrames(2);
    EXPECT_EQ(both.Status(), TaskStatus::Pending);
    loop.RunFrame();
    EXPECT_EQ(both.Status(), TaskStatus::Succeeded);
}

} // namespace

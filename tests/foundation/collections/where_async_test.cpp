/*
 * Checks two filters whose predicate answers later, one starting all its tests together and one
 * starting them in turn. Tests hands out an unfinished task per element and notes the start order;
 * the test then completes the sources by hand and watches the filter's status. No frame loop runs,
 * so completing a source must carry the filter forward before the next line checks it.
 */
#include "foundation/collections/where_async.hpp"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/tasks/completion_source.hpp"

namespace {

namespace ee = veltrane::extensions::EnumerableExtensions;
using engine::CompletionSource;
using engine::FrameTask;
using engine::TaskStatus;
using ::testing::ElementsAre;

// One completion source per element, completed by the test in any order.
struct Tests {
    std::map<int, CompletionSource<bool>> sources;
    std::vector<int> started;
    FrameTask<bool> operator()(const int& item) {
        started.push_back(item);
        // The source is created on first use of the item. Completing an item that was not started
        // would create one too, so the start order is checked separately.
        return sources[item].Task();
    }
};

TEST(WhereParallelAsync, StartsEveryTestAtOnceAndListsPassersNewestFirst) {
    Tests tests;
    const std::vector<int> numbers{1, 2, 3, 4};
    // Passed by reference so that the filter records into this object and uses its sources, not
    // those of a copy.
    FrameTask<std::vector<int>> filtered = ee::WhereParallelAsync(numbers, std::ref(tests));
    EXPECT_THAT(tests.started, ElementsAre(1, 2, 3, 4));
    tests.sources[3].TrySetResult(true);
    tests.sources[1].TrySetResult(true);
    tests.sources[2].TrySetResult(false);
    EXPECT_EQ(filtered.Status(), TaskStatus::Pending);
    tests.sources[4].TrySetResult(true);
    ASSERT_EQ(filtered.Status(), TaskStatus::Succeeded);
    // Order of completion reversed, not input order: 3, 1 and 4 passed in that order, and 2 was
    // dropped.
    EXPECT_THAT(filtered.GetResult(), ElementsAre(4, 1, 3));
}

TEST(WhereParallelAsync, AFailingTestFailsTheWholeAfterAllEnded) {
    Tests tests;
    FrameTask<std::vector<int>> filtered = ee::WhereParallelAsync(std::vector<int>{1, 2}, std::ref(tests));
    tests.sources[1].TrySetError(std::make_exception_ptr(std::runtime_error("no art")));
    // The error is held back until the other test has ended too.
    EXPECT_EQ(filtered.Status(), TaskStatus::Pending);
    tests.sources[2].TrySetResult(true);
    ASSERT_EQ(filtered.Status(), TaskStatus::Faulted);
    EXPECT_THROW((void)filtered.GetResult(), std::runtime_error);
}

TEST(WhereSequentialAsync, OneTestAtATimeInInputOrder) {
    Tests tests;
    FrameTask<std::vector<int>> filtered = ee::WhereSequentialAsync(std::vector<int>{5, 6, 7}, std::ref(tests));
    EXPECT_THAT(tests.started, ElementsAre(5));
    tests.sources[5].TrySetResult(true);
    EXPECT_THAT(tests.started, ElementsAre(5, 6));
    tests.sources[6].TrySetResult(false);
    // Item 7 has been started by now, as the refusal of 6 let the filter move on.
    tests.sources[7].TrySetResult(true);
    ASSERT_EQ(filtered.Status(), TaskStatus::Succeeded);
    EXPECT_THAT(filtered.GetResult(), ElementsAre(5, 7));
}

TEST(WhereSequentialAsync, AFailingTestStopsIt) {
    Tests tests;
    FrameTask<std::vector<int>> filtered = ee::WhereSequentialAsync(std::vector<int>{5, 6}, std::ref(tests));
    tests.sources[5].TrySetError(std::make_exception_ptr(std::runtime_error("no art")));
    ASSERT_EQ(filtered.Status(), TaskStatus::Faulted);
    // Item 6 was not started after the error in 5.
    EXPECT_THAT(tests.started, ElementsAre(5));
}

} // namespace

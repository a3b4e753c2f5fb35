// Filtering a sequence with an asynchronous test per element.
//
//   std::vector<Card*> ready = co_await EnumerableExtensions::WhereSequentialAsync(
//       cards, [](Card* const& c) { return LoadArtAsync(c); });
//
// The test of each element is a frame task of bool (engine/tasks). The
// elements are copied into the operation, so the caller's sequence may go
// away while it runs; a test may keep a reference to its element until its
// task ends.
#pragma once

#include <memory>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/tasks/frame_task.hpp"
#include "engine/tasks/when_all.hpp"

namespace veltrane::extensions::EnumerableExtensions {

namespace detail {

template <class T>
engine::FrameTask<> PushIfPassed(engine::FrameTask<bool> test, const T* item, std::shared_ptr<std::vector<T>> passed) {
    // Awaited outside the condition: GCC 12 resumes a destroyed frame when
    // a co_await sits in the condition of an if here.
    const bool passes = co_await std::move(test);
    if (passes) passed->push_back(*item);
}

template <class T, class Predicate>
engine::FrameTask<std::vector<T>> WhereParallel(std::vector<T> items, Predicate test) {
    auto passed = std::make_shared<std::vector<T>>();
    std::vector<engine::FrameTask<>> running;
    running.reserve(items.size());
    for (const T& item : items) running.push_back(PushIfPassed<T>(test(item), &item, passed));
    co_await engine::WhenAll(std::move(running));
    co_return std::vector<T>(passed->rbegin(), passed->rend());
}

template <class T, class Predicate>
engine::FrameTask<std::vector<T>> WhereSequential(std::vector<T> items, Predicate test) {
    std::vector<T> passed;
    for (const T& item : items) {
        const bool passes = co_await test(item);
        if (passes) passed.push_back(item);
    }
    co_return passed;
}

} // namespace detail

// Starts the test of every element at once, in order, and waits for all of
// them. The passing elements come newest first in the order their tests
// ended, not in input order. When any test fails, the whole operation fails
// with the first failure in input order (after every test has ended).
template <std::ranges::input_range R, class Predicate,
          class T = std::ranges::range_value_t<R>>
    requires std::is_invocable_r_v<engine::FrameTask<bool>, Predicate&, const T&>
engine::FrameTask<std::vector<T>> WhereParallelAsync(R&& that, Predicate predicate) {
    return detail::WhereParallel<T>(std::vector<T>(std::ranges::begin(that), std::ranges::end(that)),
                                    std::move(predicate));
}

// Tests one element at a time, in order; the passing elements in input
// order. A failing test ends the operation with its error.
template <std::ranges::input_range R, class Predicate,
          class T = std::ranges::range_value_t<R>>
    requires std::is_invocable_r_v<engine::FrameTask<bool>, Predicate&, const T&>
engine::FrameTask<std::vector<T>> WhereSequentialAsync(R&& that, Predicate predicate) {
    return detail::WhereSequential<T>(std::vector<T>(std::ranges::begin(that), std::ranges::end(that)),
                                      std::move(predicate));
}

} // namespace veltrane::extensions::EnumerableExtensions

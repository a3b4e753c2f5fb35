// WhenAll: one task that ends when every given task has ended.
//
//   std::vector<int> sizes = co_await engine::WhenAll(std::move(tasks));   // results in input order
//   co_await engine::WhenAll(MoveAsync(), TurnAsync());                     // tasks without results
//
// It always waits for all of them, even after one has failed, so nothing is
// left running unnoticed. Then: if any faulted, the first fault in input
// order is rethrown (the other faults are dropped); else if any was
// cancelled, it ends cancelled; else it succeeds. An empty list succeeds at
// once.
#pragma once

#include <concepts>
#include <exception>
#include <vector>

#include "engine/tasks/frame_task.hpp"

namespace engine {

namespace task_detail {
// Remembers the outcome that decides a WhenAll: the first fault, else the first cancellation.
class WhenAllOutcome {
public:
    void Note(std::exception_ptr error) {
        if (IsCancellation(error)) {
            if (!cancellation_) cancellation_ = std::move(error);
        } else if (!fault_) {
            fault_ = std::move(error);
        }
    }
    void RethrowIfFailed() const {
        if (fault_) std::rethrow_exception(fault_);
        if (cancellation_) std::rethrow_exception(cancellation_);
    }

private:
    std::exception_ptr fault_;
    std::exception_ptr cancellation_;
};
} // namespace task_detail

template <class T>
    requires(!std::is_void_v<T>)
FrameTask<std::vector<T>> WhenAll(std::vector<FrameTask<T>> tasks) {
    std::vector<T> results;
    results.reserve(tasks.size());
    task_detail::WhenAllOutcome outcome;
    for (FrameTask<T>& task : tasks) {
        try {
            results.push_back(co_await std::move(task));
        } catch (...) {
            outcome.Note(std::current_exception());
        }
    }
    outcome.RethrowIfFailed();
    co_return results;
}

FrameTask<void> WhenAll(std::vector<FrameTask<void>> tasks);

template <class... Rest>
    requires(std::same_as<Rest, FrameTask<void>> && ...)
FrameTask<void> WhenAll(FrameTask<void> first, Rest... rest) {
    std::vector<FrameTask<void>> tasks;
    tasks.reserve(1 + sizeof...(Rest));
    tasks.push_back(std::move(first));
    (tasks.push_back(std::move(rest)), ...);
    return WhenAll(std::move(tasks));
}

} // namespace engine

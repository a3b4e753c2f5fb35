// Combinators and error reporting over standard tasks (standard_task.hpp):
// log or visit the errors of a task, wait for the first success, the first
// task passing a test, or everything that succeeded.
//
//   TaskExtensions::DoLogExceptions(LoadAsync(path), this);
//   auto first = TaskExtensions::WhenAnySuccessful(std::move(mirrors), fallback);
//
// Argument errors (a null task, a null callback, an empty or null-holding
// list where one is refused) are thrown by the call itself, not through
// the returned task. Continuations run on whichever thread ends each task,
// possibly several at once; counts are atomic and every completion is a
// try-complete, so racing successes cannot complete a result twice.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"
#include "foundation/errors.hpp"
#include "foundation/tasks/standard_task.hpp"

namespace veltrane::extensions::TaskExtensions {

namespace detail {
// Writes the error lines of a faulted task: the summary, then one per error.
void LogErrors(std::uint64_t taskId, const std::vector<std::exception_ptr>& errors, engine::ObjectHandle context,
               const engine::Object* contextObject);

template <class T>
void RequireTask(const StandardTask<T>& task) {
    if (task.IsNull()) throw ArgumentNullError("that");
}
template <class T>
void RequireTasks(const std::vector<StandardTask<T>>& tasks) {
    for (const auto& t : tasks)
        if (t.IsNull()) throw ArgumentError("Tasks contains a null reference", "that");
}
} // namespace detail

// When `that` faults, logs "<n> Error/s occured in Task ID# <id>", then one
// entry "\t<i>: <error>" per error (i from 1), each an error with `context`
// attached (dropped if the context has died by then). Returns `that`.
template <class T>
StandardTask<T> DoLogExceptions(StandardTask<T> that, const engine::Object* context = nullptr) {
    detail::RequireTask(that);
    const engine::ObjectHandle handle = context ? context->Handle() : engine::ObjectHandle{};
    that.ContinueWith([handle, context](const StandardTask<T>& task) {
        if (task.IsFaulted()) detail::LogErrors(task.Id(), task.Exceptions(), handle, context);
    });
    return that;
}

// When `that` faults, calls `action` with each of its errors in order. Returns `that`.
template <class T>
StandardTask<T> ForEachException(StandardTask<T> that, std::function<void(const std::exception_ptr&)> action) {
    detail::RequireTask(that);
    if (!action) throw ArgumentNullError("action");
    that.ContinueWith([action = std::move(action)](const StandardTask<T>& task) {
        if (!task.IsFaulted()) return;
        for (const std::exception_ptr& e : task.Exceptions()) action(e);
    });
    return that;
}

namespace detail {
template <class T>
StandardTask<T> FirstSuccess(std::vector<StandardTask<T>> tasks, std::optional<T> fallback) {
    StandardTaskSource<T> source;
    struct Shared {
        std::atomic<std::size_t> remaining;
        std::vector<StandardTask<T>> tasks;
        std::optional<T> fallback;
    };
    auto shared = std::make_shared<Shared>(tasks.size(), tasks, std::move(fallback));
    for (const StandardTask<T>& task : tasks) {
        task.ContinueWith([source, shared](const StandardTask<T>& t) mutable {
            if (t.Status() == engine::TaskStatus::Succeeded) {
                source.TrySetResult(t.Result());
                return;
            }
            if (shared->remaining.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
            // Every task failed.
            if (shared->fallback) {
                source.TrySetResult(*shared->fallback);
                return;
            }
            std::vector<std::exception_ptr> all;
            for (const StandardTask<T>& each : shared->tasks)
                for (std::exception_ptr& e : each.Exceptions()) all.push_back(std::move(e));
            source.TrySetExceptions(std::move(all));
        });
    }
    return source.Task();
}
} // namespace detail

// The result of the first task to succeed. When every task failed, the
// returned task faults with all their errors, task by task (its Result()
// throws AggregateError); an empty list faults it at once with
// ArgumentOutOfRangeError "Task enumerable is empty".
template <class T>
StandardTask<T> WhenAnySuccessful(std::vector<StandardTask<T>> that) {
    detail::RequireTasks(that);
    if (that.empty()) {
        StandardTaskSource<T> source;
        source.TrySetException(std::make_exception_ptr(ArgumentOutOfRangeError("that", "", "Task enumerable is empty")));
        return source.Task();
    }
    return detail::FirstSuccess<T>(std::move(that), std::nullopt);
}

// The same, but `defaultValue` when every task failed — and at once for an
// empty list.
template <class T>
StandardTask<T> WhenAnySuccessful(std::vector<StandardTask<T>> that, T defaultValue) {
    detail::RequireTasks(that);
    if (that.empty()) {
        StandardTaskSource<T> source;
        source.TrySetResult(std::move(defaultValue));
        return source.Task();
    }
    return detail::FirstSuccess(std::move(that), std::optional<T>(std::move(defaultValue)));
}

// The first task to succeed whose outcome `predicate` accepts, or none once
// every task has ended without one. An error thrown by `predicate` fails
// the returned task (unless it has already completed). Throws
// ArgumentError "Empty task list" / "Tasks contains a null reference"
// (naming "that") and ArgumentNullError "predicate".
template <class T>
StandardTask<std::optional<StandardTask<T>>> WhenFirst(std::vector<StandardTask<T>> that,
                                                       std::function<bool(const StandardTask<T>&)> predicate) {
    if (!predicate) throw ArgumentNullError("predicate");
    if (that.empty()) throw ArgumentError("Empty task list", "that");
    detail::RequireTasks(that);
    StandardTaskSource<std::optional<StandardTask<T>>> source;
    auto remaining = std::make_shared<std::atomic<std::size_t>>(that.size());
    auto test = std::make_shared<std::function<bool(const StandardTask<T>&)>>(std::move(predicate));
    for (const StandardTask<T>& task : that) {
        task.ContinueWith([source, remaining, test](const StandardTask<T>& t) mutable {
            if (t.Status() == engine::TaskStatus::Succeeded) {
                try {
                    if ((*test)(t)) source.TrySetResult(std::optional<StandardTask<T>>(t));
                } catch (...) {
                    source.TrySetException(std::current_exception());
                }
            }
            if (remaining->fetch_sub(1, std::memory_order_acq_rel) == 1)
                source.TrySetResult(std::optional<StandardTask<T>>());
        });
    }
    return source.Task();
}

// The results of every task that succeeded, in the order they ended;
// failures and cancellations are left out.
template <class T>
StandardTask<std::vector<T>> WhenAllSwallowExceptions(std::vector<StandardTask<T>> that) {
    detail::RequireTasks(that);
    StandardTaskSource<std::vector<T>> source;
    if (that.empty()) {
        source.TrySetResult(std::vector<T>{});
        return source.Task();
    }
    struct Shared {
        std::mutex mutex;
        std::vector<T> results;
        std::size_t remaining;
    };
    auto shared = std::make_shared<Shared>();
    shared->remaining = that.size();
    for (const StandardTask<T>& task : that) {
        task.ContinueWith([source, shared](const StandardTask<T>& t) mutable {
            std::vector<T> done;
            {
                std::lock_guard lock(shared->mutex);
                if (t.Status() == engine::TaskStatus::Succeeded) shared->results.push_back(t.Result());
                if (--shared->remaining != 0) return;
                done = std::move(shared->results);
            }
            source.TrySetResult(std::move(done));
        });
    }
    return source.Task();
}

} // namespace veltrane::extensions::TaskExtensions

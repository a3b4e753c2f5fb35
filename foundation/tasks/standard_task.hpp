// Standard tasks: thread-pool tasks with results, continuations and
// aggregated errors, for work that is not tied to the frame loop (the
// frame loop's own tasks are engine::FrameTask).
//
//   veltrane::StandardTask<int> sum = veltrane::RunTask([] { return Add(2, 3); });
//   sum.ContinueWith([](const veltrane::StandardTask<int>& t) { ... });
//   int five = sum.Result();                    // blocks until done
//
//   veltrane::StandardTaskSource<Mesh*> source; // completed by hand
//   source.TrySetResult(mesh);
//
// A task ends once: with a result (Succeeded), with one or more errors
// (Faulted) or cancelled (Cancelled); the first completion of a source
// wins and later ones return false. Result() waits, then returns the result
// or throws AggregateError with the task's errors (OperationCancelledError
// when cancelled). Continuations run exactly once: at once on the calling
// thread when the task has already ended, otherwise on the thread that ends
// it; an error a continuation throws is logged. Every task has an Id,
// unique in the process, counting from 1.
//
// Handles are cheap shared references and thread-safe. A default handle
// refers to no task ("null").
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/errors.hpp"
#include "engine/tasks/task_status.hpp"
#include "foundation/tasks/aggregate_error.hpp"

namespace veltrane {

template <class T = void>
class StandardTask;
template <class T = void>
class StandardTaskSource;

namespace tasks_detail {

class StandardTaskCore {
public:
    StandardTaskCore();
    StandardTaskCore(const StandardTaskCore&) = delete;
    StandardTaskCore& operator=(const StandardTaskCore&) = delete;

    [[nodiscard]] std::uint64_t Id() const noexcept { return id_; }
    [[nodiscard]] engine::TaskStatus Status() const noexcept { return status_.load(std::memory_order_acquire); }
    [[nodiscard]] std::vector<std::exception_ptr> Errors() const;
    void Wait() const;
    void OnFinished(std::function<void()> continuation);
    // Waits, then throws the outcome of a failed task.
    void ThrowIfFailed() const;
    // Ends the task as faulted or cancelled unless it has ended.
    bool Fail(engine::TaskStatus status, std::vector<std::exception_ptr> errors) {
        return Finish(status, std::move(errors), {});
    }

protected:
    ~StandardTaskCore() = default;
    // Ends the task unless it has ended; `store` runs under the lock first.
    bool Finish(engine::TaskStatus status, std::vector<std::exception_ptr> errors, const std::function<void()>& store);

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable finished_;
    std::atomic<engine::TaskStatus> status_{engine::TaskStatus::Pending};
    std::vector<std::exception_ptr> errors_;
    std::vector<std::function<void()>> continuations_;
    const std::uint64_t id_;
};

template <class T>
class StandardTaskState final : public StandardTaskCore {
public:
    template <class U>
    bool SetResult(U&& value) {
        return Finish(engine::TaskStatus::Succeeded, {}, [&] { result_.emplace(std::forward<U>(value)); });
    }
    [[nodiscard]] const T& Result() const {
        ThrowIfFailed();
        return *result_;
    }

private:
    std::optional<T> result_;
};

template <>
class StandardTaskState<void> final : public StandardTaskCore {
public:
    bool SetResult() { return Finish(engine::TaskStatus::Succeeded, {}, {}); }
    void Result() const { ThrowIfFailed(); }
};

} // namespace tasks_detail

template <class T>
class StandardTask {
public:
    StandardTask() noexcept = default;

    [[nodiscard]] bool IsNull() const noexcept { return state_ == nullptr; }
    // The members below require a task (not IsNull()).
    [[nodiscard]] std::uint64_t Id() const noexcept { return state_->Id(); }
    [[nodiscard]] engine::TaskStatus Status() const noexcept { return state_->Status(); }
    [[nodiscard]] bool IsCompleted() const noexcept { return engine::IsFinished(Status()); }
    [[nodiscard]] bool IsFaulted() const noexcept { return Status() == engine::TaskStatus::Faulted; }
    // The errors of a faulted task, in order; empty otherwise.
    [[nodiscard]] std::vector<std::exception_ptr> Exceptions() const { return state_->Errors(); }

    void Wait() const { state_->Wait(); }
    decltype(auto) Result() const { return state_->Result(); }

    // Calls `continuation` with this task once it has ended.
    void ContinueWith(std::function<void(const StandardTask&)> continuation) const {
        state_->OnFinished([task = *this, c = std::move(continuation)] { c(task); });
    }

    friend bool operator==(const StandardTask&, const StandardTask&) = default;

private:
    friend class StandardTaskSource<T>;
    explicit StandardTask(std::shared_ptr<tasks_detail::StandardTaskState<T>> state) noexcept : state_(std::move(state)) {}

    std::shared_ptr<tasks_detail::StandardTaskState<T>> state_;
};

// Completes a standard task from outside: a callback, another thread.
template <class T>
class StandardTaskSource {
public:
    StandardTaskSource() : state_(std::make_shared<tasks_detail::StandardTaskState<T>>()) {}

    [[nodiscard]] StandardTask<T> Task() const noexcept { return StandardTask<T>(state_); }

    template <class U = T>
        requires(!std::is_void_v<T> && std::is_constructible_v<T, U &&>)
    bool TrySetResult(U&& value) {
        return state_->SetResult(std::forward<U>(value));
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        return state_->SetResult();
    }
    bool TrySetException(std::exception_ptr error) { return TrySetExceptions({std::move(error)}); }
    bool TrySetExceptions(std::vector<std::exception_ptr> errors) {
        return state_->Fail(engine::TaskStatus::Faulted, std::move(errors));
    }
    bool TrySetCanceled() { return state_->Fail(engine::TaskStatus::Cancelled, {}); }

private:
    std::shared_ptr<tasks_detail::StandardTaskState<T>> state_;
};

// Runs `work` on the standard task pool (a few threads, started on first
// use). An OperationCancelledError from `work` cancels the task; any other
// error faults it.
template <class F>
[[nodiscard]] StandardTask<std::invoke_result_t<F&>> RunTask(F work);

namespace tasks_detail {
// Queues `job` on the standard task pool.
void PostToPool(std::function<void()> job);
[[nodiscard]] bool IsCancellation(const std::exception_ptr& error) noexcept;
} // namespace tasks_detail

template <class F>
StandardTask<std::invoke_result_t<F&>> RunTask(F work) {
    using R = std::invoke_result_t<F&>;
    StandardTaskSource<R> source;
    tasks_detail::PostToPool([source, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<R>) {
                work();
                source.TrySetResult();
            } else {
                source.TrySetResult(work());
            }
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (tasks_detail::IsCancellation(error)) source.TrySetCanceled();
            else source.TrySetException(error);
        }
    });
    return source.Task();
}

} // namespace veltrane

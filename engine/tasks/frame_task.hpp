// FrameTask<T>: an asynchronous operation of the game, written as a C++20
// coroutine that resumes in the frame loop.
//
//   engine::FrameTask<int> AskAsync(engine::CancellationToken token) {
//       co_await engine::Delay(1s, engine::TimeKind::Game, engine::FramePhase::Update, token);
//       co_return 4;
//   }
//   int answer = co_await AskAsync(token);
//
// Starting. A task starts when it is called and runs until its first wait;
// the caller gets a handle at that point. Dropping the handle does not stop
// the task: it runs on unobserved (fire-and-forget without a handler; see
// engine/tasks/forget.hpp for the one with a handler).
//
// Ending. Returning succeeds; OperationCancelledError escaping the body
// cancels; any other exception faults. Nothing escapes a task itself.
// Awaiting a finished task gives its result or rethrows its error;
// `co_await task` copies the result, `co_await std::move(task)` moves it
// out (once). A task that faulted and was never awaited logs its error when
// its last handle goes. A default-constructed FrameTask has no task behind
// it and counts as succeeded (its result is T{}).
//
// Waiting for a task. One coroutine at a time may wait for a task; the
// waiter resumes where the task ends (synchronously, in the same phase).
// Frame tasks belong to the main thread: they are awaited there, and a
// task that ends on a worker thread finishes on the main thread at the next
// Update phase.
//
// Owners. A task whose first parameter is an engine::Object — a member
// coroutine of a component, say — is owned by it: when the object is
// destroyed the task stops where it waits, never runs again, and ends as
// Cancelled (its waiter, if any, gets OperationCancelledError at the start
// of the next phase). A lambda's first parameter is its closure, so lambda
// coroutines have no owner. See engine/tasks/coroutine_state.hpp.
//
// Memory: the coroutine frame is the only allocation of a task, and it
// comes from a per-thread pool (engine/tasks/frame_pool.hpp).
#pragma once

#include <atomic>
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/errors.hpp"
#include "engine/core/object.hpp"
#include "engine/tasks/coroutine_state.hpp"
#include "engine/tasks/frame_pool.hpp"
#include "engine/tasks/task_scheduler.hpp"
#include "engine/tasks/task_status.hpp"
#include "engine/tasks/wait_list.hpp"

namespace engine {

template <class T = void>
class FrameTask;

namespace task_detail {

// The shared state of one task: its status, outcome and waiter, counted by
// reference (the handles, and the running coroutine until it ends).
class TaskCoreBase {
public:
    TaskCoreBase(const TaskCoreBase&) = delete;
    TaskCoreBase& operator=(const TaskCoreBase&) = delete;

    [[nodiscard]] TaskStatus Status() const noexcept { return status_; }

    void AddRef() noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
    void Release() noexcept {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) LastReleased();
    }

    // Throws InvalidOperationError when another coroutine already waits.
    void SetContinuation(std::coroutine_handle<> handle, CoroutineState* state);
    void ClearContinuation() noexcept {
        continuation_ = {};
        continuationState_ = nullptr;
    }

    struct Waiter {
        std::coroutine_handle<> handle;
        CoroutineState* state;
    };
    // Publishes the final status and hands back the waiter, if any.
    [[nodiscard]] Waiter Finish(TaskStatus status) noexcept {
        status_ = status;
        Waiter waiter{continuation_, continuationState_};
        ClearContinuation();
        return waiter;
    }

    // Rethrows the error of a faulted or cancelled task (it counts as seen).
    void RethrowIfFailed() {
        if (status_ == TaskStatus::Faulted || status_ == TaskStatus::Cancelled) {
            observed_ = true;
            std::rethrow_exception(error_);
        }
    }
    void MarkObserved() noexcept { observed_ = true; }
    [[nodiscard]] const std::exception_ptr& Error() const noexcept { return error_; }

protected:
    explicit TaskCoreBase(std::uint32_t refs) noexcept : refs_(refs) {}
    virtual ~TaskCoreBase() = default;
    // Frees the storage (coroutine frame or completion-source block).
    virtual void Destroy() noexcept = 0;

    std::exception_ptr error_;

private:
    void LastReleased() noexcept;

    std::atomic<std::uint32_t> refs_;
    TaskStatus status_ = TaskStatus::Pending;
    bool observed_ = false;
    std::coroutine_handle<> continuation_;
    CoroutineState* continuationState_ = nullptr;
};

template <class T>
class TaskCore : public TaskCoreBase {
public:
    template <class U>
    void SetValue(U&& value) {
        result_.emplace(std::forward<U>(value));
    }
    [[nodiscard]] T TakeResult() {
        RethrowIfFailed();
        return std::move(*result_);
    }
    [[nodiscard]] T CopyResult() {
        RethrowIfFailed();
        return *result_;
    }

protected:
    using TaskCoreBase::TaskCoreBase;

private:
    std::optional<T> result_;
};

template <>
class TaskCore<void> : public TaskCoreBase {
public:
    void TakeResult() { RethrowIfFailed(); }
    void CopyResult() { RethrowIfFailed(); }

protected:
    using TaskCoreBase::TaskCoreBase;
};

[[nodiscard]] bool IsCancellation(const std::exception_ptr& error) noexcept;
[[nodiscard]] std::exception_ptr OwnerGoneError();
// Logs the error of a task nobody awaited.
void ReportUnobserved(const std::exception_ptr& error) noexcept;

template <class T>
[[nodiscard]] T ResultOfNoTask() {
    if constexpr (std::is_default_constructible_v<T>) return T{};
    else throw InvalidOperationError("The task has no result: it was never started.");
}

// The awaiter of `co_await task`; Move chooses moving the result out.
template <class T, bool Move>
class TaskAwaiter : public Withdrawable {
public:
    explicit TaskAwaiter(TaskCore<T>* core) noexcept : core_(core) { withdraw = &Withdraw; }

    [[nodiscard]] bool await_ready() const noexcept { return !core_ || IsFinished(core_->Status()); }

    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) {
        if (!OnMainThread()) throw InvalidOperationError("A frame task can only be awaited on the main thread.");
        CoroutineState* state = MainThreadStateOf(handle);
        if (StopIfRequested(state)) return true;
        core_->SetContinuation(handle, state);
        if (state) state->SuspendIn(*this);
        return true;
    }

    T await_resume() {
        if constexpr (std::is_void_v<T>) {
            if (core_) core_->TakeResult();
        } else {
            if (!core_) return ResultOfNoTask<T>();
            if constexpr (Move) return core_->TakeResult();
            else return core_->CopyResult();
        }
    }

private:
    static void Withdraw(Withdrawable& w) noexcept { static_cast<TaskAwaiter&>(w).core_->ClearContinuation(); }

    TaskCore<T>* core_;
};

// --- the promise ---------------------------------------------------------------------------

template <class T>
class TaskPromise;

template <class T>
class TaskPromiseBase : public TaskCore<T>, public CoroutineState {
public:
    TaskPromiseBase() noexcept : TaskCore<T>(2) {}
    // A first parameter that is an engine::Object owns the task.
    template <class First, class... Rest>
    explicit TaskPromiseBase(First& first, Rest&...) : TaskCore<T>(2) {
        if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<First>>)
            BindOwner(const_cast<Object&>(static_cast<const Object&>(first)));  // listeners are bookkeeping, not state
    }

    static void* operator new(std::size_t size) { return AllocateBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept { FreeBlock(block, size); }

    FrameTask<T> get_return_object() noexcept;
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        [[nodiscard]] bool await_ready() const noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept {
            return handle.promise().EndOfBody();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept {
        this->error_ = std::current_exception();
        outcome_ = IsCancellation(this->error_) ? TaskStatus::Cancelled : TaskStatus::Faulted;
    }

    void Stop() noexcept override {
        this->error_ = OwnerGoneError();
        UnbindOwners();
        const auto waiter = this->Finish(TaskStatus::Cancelled);
        if (waiter.handle) DeferResume(waiter.handle, waiter.state);
        this->Release();  // the running reference; the frame goes with the last handle
    }

protected:
    TaskStatus outcome_ = TaskStatus::Succeeded;

private:
    // The body has returned or thrown: publish the outcome on the main thread.
    std::coroutine_handle<> EndOfBody() noexcept {
        if (!OnMainThread()) {
            if (TaskScheduler* scheduler = TaskScheduler::Current()) {
                hop_.promise = this;
                hop_.fire = &FinishAfterHop;
                if (scheduler->Enqueue(hop_, FramePhase::Update)) return std::noop_coroutine();
            }
        }
        return Complete();
    }

    std::coroutine_handle<> Complete() noexcept {
        UnbindOwners();
        const auto waiter = this->Finish(outcome_);
        this->Release();  // may free the frame: touch nothing of it below
        return waiter.handle ? TransferTarget(waiter.handle, waiter.state) : std::noop_coroutine();
    }

    struct Hop : WaitNode {
        TaskPromiseBase* promise = nullptr;
    };
    static void FinishAfterHop(WaitNode& node) noexcept { static_cast<Hop&>(node).promise->Complete().resume(); }

    void Destroy() noexcept override {
        std::coroutine_handle<TaskPromise<T>>::from_promise(static_cast<TaskPromise<T>&>(*this)).destroy();
    }

    Hop hop_;
};

template <class T>
class TaskPromise final : public TaskPromiseBase<T> {
public:
    using TaskPromiseBase<T>::TaskPromiseBase;

    template <class U = T>
        requires std::convertible_to<U&&, T>
    void return_value(U&& value) {
        this->SetValue(std::forward<U>(value));
    }
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
public:
    using TaskPromiseBase<void>::TaskPromiseBase;
    void return_void() noexcept {}
};

// The state behind a CompletionSource (and the ready-made tasks).
template <class T>
class SourceCore final : public TaskCore<T> {
public:
    [[nodiscard]] static SourceCore* Create() { return new (AllocateBlock(sizeof(SourceCore))) SourceCore(); }

    // The sources count as one reference of the core.
    void AddSource() noexcept { sources_.fetch_add(1, std::memory_order_relaxed); }
    void ReleaseSource() noexcept;

    template <class U>
    bool TrySetResult(U&& value) {
        if (!Claim()) return false;
        if constexpr (!std::is_void_v<T>) this->SetValue(std::forward<U>(value));
        Resolve(TaskStatus::Succeeded, false);
        return true;
    }
    bool TrySetError(std::exception_ptr error) {
        if (!Claim()) return false;
        this->error_ = std::move(error);
        Resolve(IsCancellation(this->error_) ? TaskStatus::Cancelled : TaskStatus::Faulted, false);
        return true;
    }

private:
    SourceCore() noexcept : TaskCore<T>(1) {}

    bool Claim() {
        if (IsFinished(this->Status())) return false;
        if (!OnMainThread()) throw InvalidOperationError("A completion source can only be completed on the main thread.");
        return true;
    }
    void Resolve(TaskStatus status, bool deferred) noexcept {
        const auto waiter = this->Finish(status);
        if (!waiter.handle) return;
        if (deferred) DeferResume(waiter.handle, waiter.state);
        else ResumeWaiter(waiter.handle, waiter.state);
    }
    void Destroy() noexcept override {
        this->~SourceCore();
        FreeBlock(this, sizeof(SourceCore));
    }

    std::atomic<std::uint32_t> sources_{1};
};

[[nodiscard]] std::exception_ptr AbandonedSourceError();

template <class T>
void SourceCore<T>::ReleaseSource() noexcept {
    if (sources_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    // Nobody can complete the task any more: cancel it rather than leave its
    // waiter suspended for ever. Resumed from the frame loop, since this
    // often runs while the owner of the source is being destroyed.
    if (!IsFinished(this->Status()) && OnMainThread()) {
        this->error_ = AbandonedSourceError();
        Resolve(TaskStatus::Cancelled, true);
    }
    this->Release();
}

} // namespace task_detail

template <class T>
class [[nodiscard]] FrameTask {
public:
    using promise_type = task_detail::TaskPromise<T>;
    using value_type = T;

    FrameTask() noexcept = default;
    FrameTask(FrameTask&& other) noexcept : core_(std::exchange(other.core_, nullptr)) {}
    FrameTask& operator=(FrameTask&& other) noexcept {
        if (this != &other) {
            Reset();
            core_ = std::exchange(other.core_, nullptr);
        }
        return *this;
    }
    FrameTask(const FrameTask&) = delete;
    FrameTask& operator=(const FrameTask&) = delete;
    ~FrameTask() { Reset(); }

    // Tasks that have already ended.
    template <class U = T>
        requires(!std::is_void_v<T> && std::convertible_to<U&&, T>)
    [[nodiscard]] static FrameTask FromResult(U&& value) {
        auto* core = task_detail::SourceCore<T>::Create();
        core->TrySetResult(std::forward<U>(value));
        return Adopt(core);
    }
    [[nodiscard]] static FrameTask FromError(std::exception_ptr error) {
        auto* core = task_detail::SourceCore<T>::Create();
        core->TrySetError(std::move(error));
        return Adopt(core);
    }
    [[nodiscard]] static FrameTask FromCancelled() { return FromError(std::make_exception_ptr(OperationCancelledError())); }

    // Succeeded when there is no task behind the handle.
    [[nodiscard]] TaskStatus Status() const noexcept { return core_ ? core_->Status() : TaskStatus::Succeeded; }
    [[nodiscard]] bool IsCompleted() const noexcept { return IsFinished(Status()); }
    [[nodiscard]] bool HasTask() const noexcept { return core_ != nullptr; }

    // The outcome of a finished task: its result, or its error rethrown.
    // Throws InvalidOperationError while it is pending.
    T GetResult() const& { return CheckedCore() ? task_detail::TaskAwaiter<T, false>(core_).await_resume() : NoTaskResult(); }
    T GetResult() && { return CheckedCore() ? task_detail::TaskAwaiter<T, true>(core_).await_resume() : NoTaskResult(); }

    [[nodiscard]] task_detail::TaskAwaiter<T, false> operator co_await() const& noexcept {
        return task_detail::TaskAwaiter<T, false>(core_);
    }
    [[nodiscard]] task_detail::TaskAwaiter<T, true> operator co_await() && noexcept {
        return task_detail::TaskAwaiter<T, true>(core_);
    }

    // --- used by this module -------------------------------------------------------
    // Takes over a reference the caller holds.
    [[nodiscard]] static FrameTask Adopt(task_detail::TaskCore<T>* core) noexcept { return FrameTask(core); }
    [[nodiscard]] task_detail::TaskCore<T>* Core() const noexcept { return core_; }

private:
    explicit FrameTask(task_detail::TaskCore<T>* core) noexcept : core_(core) {}

    void Reset() noexcept {
        if (auto* core = std::exchange(core_, nullptr)) core->Release();
    }
    bool CheckedCore() const {
        if (core_ && !IsFinished(core_->Status())) throw InvalidOperationError("The task has not finished yet.");
        return core_ != nullptr;
    }
    static T NoTaskResult() {
        if constexpr (!std::is_void_v<T>) return task_detail::ResultOfNoTask<T>();
    }

    task_detail::TaskCore<T>* core_ = nullptr;
};

template <class T>
FrameTask<T> task_detail::TaskPromiseBase<T>::get_return_object() noexcept {
    // Two references: this handle, and the running coroutine until it ends.
    return FrameTask<T>::Adopt(this);
}

} // namespace engine

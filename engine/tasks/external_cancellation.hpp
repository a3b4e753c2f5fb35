// AttachExternalCancellation: wait for a task, but give up when a token is
// cancelled.
//
//   int index = co_await engine::AttachExternalCancellation(dialog.Task(), token);
//
// The returned task ends with the task's outcome, or — when `token` is
// cancelled first — as cancelled (OperationCancelledError), resuming at the
// start of the next phase. The task itself is not cancelled: it runs on,
// and its outcome is then ignored (a later fault is logged as unobserved).
#pragma once

#include <coroutine>
#include <type_traits>
#include <utility>

#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/frame_task.hpp"

namespace engine {

namespace task_detail {

template <class T>
class RaceWithToken : public Withdrawable, public CancellationListener {
public:
    RaceWithToken(TaskCore<T>* core, CancellationState* token) noexcept : core_(core), token_(token) {
        withdraw = &Withdraw;
        invoke = &OnCancelled;
    }
    RaceWithToken(const RaceWithToken&) = delete;
    RaceWithToken& operator=(const RaceWithToken&) = delete;
    ~RaceWithToken() {
        if (token_) token_->Remove(*this);
    }

    [[nodiscard]] bool await_ready() noexcept {
        if (token_ && token_->IsCancelled()) cancelled_ = true;
        return cancelled_ || !core_ || IsFinished(core_->Status());
    }

    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) {
        if (!OnMainThread()) throw InvalidOperationError("A frame task can only be awaited on the main thread.");
        state_ = MainThreadStateOf(handle);
        if (StopIfRequested(state_)) return true;
        handle_ = handle;
        core_->SetContinuation(handle, state_);
        // Suspended first: a token cancelled meanwhile defers the resumption at once.
        if (state_) state_->SuspendIn(*this);
        if (token_) token_->Add(*this);
        return true;
    }

    T await_resume() {
        if (token_) token_->Remove(*this);
        if (cancelled_) throw OperationCancelledError();
        return TaskAwaiter<T, true>(core_).await_resume();
    }

private:
    static void Withdraw(Withdrawable& w) noexcept {
        auto& self = static_cast<RaceWithToken&>(w);
        self.core_->ClearContinuation();
        if (self.token_) self.token_->Remove(self);
    }
    static void OnCancelled(CancellationListener& l) {
        auto& self = static_cast<RaceWithToken&>(l);
        self.core_->ClearContinuation();
        self.cancelled_ = true;
        DeferResume(self.handle_, self.state_);
    }

    TaskCore<T>* core_;
    CancellationState* token_;
    std::coroutine_handle<> handle_;
    CoroutineState* state_ = nullptr;
    bool cancelled_ = false;
};

template <class T>
FrameTask<T> RaceTaskWithToken(FrameTask<T> task, CancellationToken token) {
    if constexpr (std::is_void_v<T>) {
        co_await RaceWithToken<T>(task.Core(), token.State());
    } else {
        co_return co_await RaceWithToken<T>(task.Core(), token.State());
    }
}

} // namespace task_detail

template <class T>
[[nodiscard]] FrameTask<T> AttachExternalCancellation(FrameTask<T> task, CancellationToken token) {
    if (!token.CanBeCancelled()) return task;
    return task_detail::RaceTaskWithToken(std::move(task), std::move(token));
}

} // namespace engine

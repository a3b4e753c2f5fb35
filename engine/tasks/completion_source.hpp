// CompletionSource<T>: a task that code outside any coroutine completes —
// a button press, an engine notification, a callback.
//
//   engine::CompletionSource<int> pressed;
//   button.onClick = [pressed] { pressed.TrySetResult(0); };
//   int index = co_await pressed.Task();
//
// One-shot: the first TrySet* wins and returns true; later ones return
// false and change nothing. The task's waiter resumes inside that call.
// Copies share one task. When the last copy goes (on the main thread) while
// the task is still pending, the task is cancelled (its waiter resumes at
// the next phase with OperationCancelledError) instead of waiting for ever.
// Main thread only: completing from another thread throws
// InvalidOperationError.
#pragma once

#include <exception>
#include <utility>

#include "engine/tasks/frame_task.hpp"

namespace engine {

template <class T = void>
class CompletionSource {
public:
    CompletionSource() : core_(task_detail::SourceCore<T>::Create()) {}
    CompletionSource(const CompletionSource& other) noexcept : core_(other.core_) { core_->AddSource(); }
    CompletionSource& operator=(const CompletionSource& other) noexcept {
        CompletionSource copy(other);
        std::swap(core_, copy.core_);
        return *this;
    }
    ~CompletionSource() { core_->ReleaseSource(); }

    // A handle to the task (each call gives another handle to the same task).
    [[nodiscard]] FrameTask<T> Task() const noexcept {
        core_->AddRef();
        return FrameTask<T>::Adopt(core_);
    }
    [[nodiscard]] TaskStatus Status() const noexcept { return core_->Status(); }

    template <class U = T>
        requires(!std::is_void_v<T> && std::convertible_to<U&&, T>)
    bool TrySetResult(U&& value) {
        return core_->TrySetResult(std::forward<U>(value));
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        return core_->TrySetResult(0);
    }
    // An OperationCancelledError here cancels the task rather than faulting it.
    bool TrySetError(std::exception_ptr error) { return core_->TrySetError(std::move(error)); }
    bool TrySetCancelled() { return core_->TrySetError(std::make_exception_ptr(OperationCancelledError())); }

private:
    task_detail::SourceCore<T>* core_;
};

} // namespace engine

/*
 * Carries a routine from its start to the destruction of its frame. StartRoutine takes the
 * coroutine handle out of the FrameRoutine, binds the owner and resumes the body. Returning,
 * failing and being stopped all lead to End, which frees the frame and then wakes the waiters
 * through DeferResume.
 */
#include "engine/tasks/frame_routine.hpp"

#include "engine/core/errors.hpp"
#include "engine/log/log.hpp"
#include "engine/tasks/error_text.hpp"
#include "engine/tasks/frame_task.hpp"

namespace engine {

namespace task_detail {

FrameRoutine RoutinePromise::get_return_object() noexcept {
    return FrameRoutine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

void RoutinePromise::unhandled_exception() noexcept {
    const std::exception_ptr error = std::current_exception();
    if (IsCancellation(error)) return;
    try {
        Log::Error("A frame routine failed: " + ErrorText(error));
    } catch (...) {
        // Out of memory while logging: the routine ends all the same.
    }
}

void RoutinePromise::End() noexcept {
    UnbindOwners();
    ReleaseSlot();  // from here on the routine reads as ended
    // The list head lives in the promise, so the waiters move to a local list before destroy()
    // frees it.
    IntrusiveList waiters;
    waiters.SpliceBack(endWaiters);
    std::coroutine_handle<RoutinePromise>::from_promise(*this).destroy();
    while (ListLink* link = waiters.PopFront()) static_cast<RoutineEndWait&>(*link).Wake();
}

void RoutineEndWait::Wake() { DeferResume(handle_, state_); }

} // namespace task_detail

FrameRoutine& FrameRoutine::operator=(FrameRoutine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

FrameRoutine::~FrameRoutine() {
    if (handle_) handle_.destroy();
}

void RoutineHandle::Stop() const noexcept {
    if (task_detail::CoroutineState* state = task_detail::CoroutineState::LookupRoutine(id_)) state->RequestStop();
}

RoutineHandle StartRoutine(FrameRoutine routine, Object* owner) {
    // Emptying the parameter keeps its destructor from destroying the started frame when this
    // function returns.
    auto handle = std::exchange(routine.handle_, {});
    if (!handle) throw ArgumentNullError("routine");
    task_detail::RoutinePromise& promise = handle.promise();
    // Taken before the resume: a body that never waits has destroyed its promise by the time
    // ResumeWaiter returns.
    const RoutineHandle result(promise.Slot(true));
    try {
        if (owner) promise.BindOwner(*owner);
    } catch (...) {
        handle.destroy();
        throw;
    }
    task_detail::ResumeWaiter(handle, &promise);
    return result;
}

} // namespace engine

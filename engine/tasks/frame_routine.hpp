// Frame routines: resumable routines the frame loop steps, for behaviour
// that has no result and that someone may want to stop from outside.
//
//   engine::FrameRoutine Blink(Lamp& lamp) {            // owned by `lamp`
//       for (;;) {
//           lamp.Toggle();
//           co_await engine::Delay(0.5s, engine::TimeKind::Unscaled);
//       }
//   }
//   engine::RoutineHandle blink = engine::StartRoutine(Blink(lamp), &host);
//   blink.Stop();
//
// A routine waits with the same awaiters as frame tasks: the next frame
// (NextFrame), the next physics step (Yield(FramePhase::FixedUpdate)),
// seconds of game or real time (Delay), a condition (WaitUntil), or another
// routine (co_await handle). It can also await frame tasks.
//
// State machine: created (not started) -> running -> ended. StartRoutine
// runs it at once up to its first wait. It ends when its body returns,
// when it fails (an error other than cancellation is logged; cancellation
// ends it quietly), or when it is stopped: by its handle, or by the
// destruction of an owner (the object it was started on, and the object
// that is its first parameter). A stopped routine is never resumed again;
// its frame, with its locals, is destroyed where it waited. A routine that
// stops itself stops at its next wait.
//
// A routine not yet started is destroyed with its FrameRoutine. Main
// thread only; a handle may outlive its routine (it then reads as ended).
#pragma once

#include <coroutine>
#include <type_traits>
#include <utility>

#include "engine/core/errors.hpp"
#include "engine/core/object.hpp"
#include "engine/tasks/coroutine_state.hpp"
#include "engine/tasks/frame_pool.hpp"
#include "engine/tasks/wait_list.hpp"

namespace engine {

class FrameRoutine;
class RoutineHandle;

namespace task_detail {

class RoutinePromise final : public CoroutineState {
public:
    RoutinePromise() { (void)Slot(true); }
    template <class First, class... Rest>
    explicit RoutinePromise(First& first, Rest&...) {
        (void)Slot(true);
        if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<First>>)
            BindOwner(const_cast<Object&>(static_cast<const Object&>(first)));
    }

    static void* operator new(std::size_t size) { return AllocateBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept { FreeBlock(block, size); }

    FrameRoutine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        [[nodiscard]] bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<RoutinePromise> handle) noexcept { handle.promise().End(); }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    void Stop() noexcept override { End(); }

    // Coroutines waiting for this routine to end (RoutineEndWait nodes).
    IntrusiveList endWaiters;

private:
    // Wakes the waiters (from the frame loop) and destroys the frame.
    void End() noexcept;
};

// The awaiter of `co_await handle`.
class RoutineEndWait : public ListLink, public Withdrawable {
public:
    explicit RoutineEndWait(SlotId routine) noexcept : routine_(routine) { withdraw = &Withdraw; }
    RoutineEndWait(const RoutineEndWait&) = delete;
    RoutineEndWait& operator=(const RoutineEndWait&) = delete;
    ~RoutineEndWait() { Unlink(); }

    [[nodiscard]] bool await_ready() const noexcept { return CoroutineState::LookupRoutine(routine_) == nullptr; }
    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) {
        if (!OnMainThread()) throw InvalidOperationError("A routine can only be awaited on the main thread.");
        state_ = MainThreadStateOf(handle);
        if (StopIfRequested(state_)) return true;
        handle_ = handle;
        static_cast<RoutinePromise*>(CoroutineState::LookupRoutine(routine_))->endWaiters.PushBack(*this);
        if (state_) state_->SuspendIn(*this);
        return true;
    }
    void await_resume() const noexcept {}

    // Called when the routine has ended.
    void Wake();

private:
    static void Withdraw(Withdrawable& w) noexcept { static_cast<RoutineEndWait&>(w).Unlink(); }

    SlotId routine_;
    std::coroutine_handle<> handle_;
    CoroutineState* state_ = nullptr;
};

} // namespace task_detail

// The return type of a routine coroutine; holds it until it is started.
class [[nodiscard]] FrameRoutine {
public:
    using promise_type = task_detail::RoutinePromise;

    FrameRoutine(FrameRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    FrameRoutine& operator=(FrameRoutine&& other) noexcept;
    FrameRoutine(const FrameRoutine&) = delete;
    FrameRoutine& operator=(const FrameRoutine&) = delete;
    ~FrameRoutine();

private:
    friend class task_detail::RoutinePromise;
    friend RoutineHandle StartRoutine(FrameRoutine routine, Object* owner);
    explicit FrameRoutine(std::coroutine_handle<task_detail::RoutinePromise> handle) noexcept : handle_(handle) {}

    std::coroutine_handle<task_detail::RoutinePromise> handle_;
};

// Names a started routine. Copyable; compares equal for the same routine.
class RoutineHandle {
public:
    RoutineHandle() noexcept = default;

    [[nodiscard]] bool IsRunning() const noexcept { return task_detail::CoroutineState::LookupRoutine(id_) != nullptr; }
    // Stops the routine (see the header note); nothing when it has ended.
    void Stop() const noexcept;

    // Waits until the routine has ended (at once when it has).
    [[nodiscard]] task_detail::RoutineEndWait operator co_await() const noexcept { return task_detail::RoutineEndWait(id_); }

    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    friend RoutineHandle StartRoutine(FrameRoutine routine, Object* owner);
    explicit RoutineHandle(task_detail::SlotId id) noexcept : id_(id) {}

    task_detail::SlotId id_;
};

// Starts `routine` now (it runs up to its first wait inside this call);
// with an `owner` it stops when that object is destroyed. Throws
// ArgumentNullError ("routine") for a routine that was moved from.
RoutineHandle StartRoutine(FrameRoutine routine, Object* owner = nullptr);

} // namespace engine

// Waits for frame tasks and routines: frames, time, conditions, and the way
// back to the main thread.
//
//   co_await engine::NextFrame();                                  // next frame's Update
//   co_await engine::Yield(engine::FramePhase::FixedUpdate);       // next physics step
//   co_await engine::DelayFrames(3, engine::FramePhase::LateUpdate);
//   co_await engine::Delay(1500ms, engine::TimeKind::Unscaled, engine::FramePhase::Update, token);
//   co_await engine::WaitUntil([&] { return door.IsOpen(); });
//   co_await engine::SwitchToMainThread();                         // after SwitchToWorker
//
// Every wait resumes in the phase it names (Update by default), at the end
// of that phase, after the components. Every wait takes a cancellation
// token: a token cancelled before the wait throws OperationCancelledError
// at once; one cancelled during the wait ends it at the next run of its
// phase with the same error. Waits need a current scheduler
// (TaskScheduler::SetCurrent) and throw InvalidOperationError without one.
//
// Clocks (TimeKind): Game is game time, which stands still while the time
// scale is 0 (so a game-time wait does too); Unscaled is the per-frame real
// time; Realtime reads the clock itself whenever the wait is checked. Time
// waits are checked once per run of their phase, so they end at the first
// run at or after their deadline.
//
// Awaiters are made to be awaited where they are created (co_await
// engine::Delay(...)); they cannot be copied or moved.
#pragma once

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/core/errors.hpp"
#include "engine/core/frame_phase.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/coroutine_state.hpp"
#include "engine/tasks/task_scheduler.hpp"
#include "engine/tasks/wait_list.hpp"

namespace engine {

enum class TimeKind : std::uint8_t { Game, Unscaled, Realtime };

// Seconds on `kind`'s clock, as waits read it.
[[nodiscard]] double ReadClock(const Time& time, TimeKind kind);

namespace task_detail {

// What every scheduler wait shares: registration, cancellation, stopping.
class SchedulerWait : public WaitNode, public Withdrawable {
public:
    SchedulerWait(FramePhase phase, CancellationToken token);
    SchedulerWait(const SchedulerWait&) = delete;
    SchedulerWait& operator=(const SchedulerWait&) = delete;

    [[nodiscard]] bool await_ready() noexcept {
        if (token_.IsCancellationRequested()) cancelled = true;
        return cancelled;
    }

    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle) {
        state_ = MainThreadStateOf(handle);
        if (StopIfRequested(state_)) return true;
        handle_ = handle;
        if (!scheduler_->Enqueue(*this, phase_)) return false;  // shutting down: resume now, cancelled
        if (state_) state_->SuspendIn(*this);
        return true;
    }

    void await_resume() const {
        if (cancelled) throw OperationCancelledError();
    }

protected:
    TaskScheduler* scheduler_;
    FramePhase phase_;

private:
    static void Fire(WaitNode& node) noexcept;
    static void Withdraw(Withdrawable& wait) noexcept;

    CancellationToken token_;
    std::coroutine_handle<> handle_;
    CoroutineState* state_ = nullptr;
};

} // namespace task_detail

// A wait of whole frames (or of the next run of a phase).
class FrameWait : public task_detail::SchedulerWait {
public:
    // `immediateOnMainThread`: no wait at all when awaited on the main thread.
    FrameWait(std::int64_t frames, FramePhase phase, CancellationToken token, bool immediateOnMainThread = false);

    [[nodiscard]] bool await_ready() noexcept {
        if (SchedulerWait::await_ready()) return true;
        return immediate_ && scheduler_->IsMainThread();
    }

private:
    static void Arm(task_detail::WaitNode& node, const Time& time) noexcept;
    static bool IsDue(task_detail::WaitNode& node, const Time& time) noexcept;

    std::int64_t frames_;
    std::int64_t targetFrame_ = 0;
    bool immediate_;
};

// A wait of an amount of time on one of the clocks.
class TimeWait : public task_detail::SchedulerWait {
public:
    TimeWait(double seconds, TimeKind kind, FramePhase phase, CancellationToken token);

private:
    static void Arm(task_detail::WaitNode& node, const Time& time) noexcept;
    static bool IsDue(task_detail::WaitNode& node, const Time& time) noexcept;

    double seconds_;
    double deadline_ = 0.0;
    TimeKind kind_;
};

// A wait until `predicate` returns true; checked when awaited (on the main
// thread) and then once per run of the phase. An error the predicate throws
// ends the wait and is rethrown to the waiting coroutine.
template <class Predicate>
class ConditionWait : public task_detail::SchedulerWait {
public:
    ConditionWait(Predicate predicate, FramePhase phase, CancellationToken token)
        : SchedulerWait(phase, std::move(token)), predicate_(std::move(predicate)) {
        isDue = &IsDue;
    }

    [[nodiscard]] bool await_ready() noexcept {
        if (SchedulerWait::await_ready()) return true;
        return scheduler_->IsMainThread() && Check();
    }

    void await_resume() const {
        SchedulerWait::await_resume();
        if (error_) std::rethrow_exception(error_);
    }

private:
    bool Check() noexcept {
        try {
            return static_cast<bool>(predicate_());
        } catch (...) {
            error_ = std::current_exception();
            return true;
        }
    }
    static bool IsDue(task_detail::WaitNode& node, const Time&) noexcept { return static_cast<ConditionWait&>(node).Check(); }

    Predicate predicate_;
    std::exception_ptr error_;
};

// Resumes at the next run of `phase`: later in this frame when that phase
// has not run yet, else in the next frame (for FixedUpdate: the next
// physics step, whichever frame it falls in).
[[nodiscard]] FrameWait Yield(FramePhase phase = FramePhase::Update, CancellationToken token = {});
// Resumes in `phase` of the next frame.
[[nodiscard]] FrameWait NextFrame(FramePhase phase = FramePhase::Update, CancellationToken token = {});
// Resumes in `phase` of the frame `frames` frames from now (0: as Yield).
// Throws ArgumentOutOfRangeError ("frames") below 0.
[[nodiscard]] FrameWait DelayFrames(std::int64_t frames, FramePhase phase = FramePhase::Update, CancellationToken token = {});
// Resumes once `time` has passed on `kind`'s clock; an infinite time never
// passes (only the token ends such a wait). Throws ArgumentOutOfRangeError
// ("time") when negative or not a number.
[[nodiscard]] TimeWait Delay(std::chrono::duration<double> time, TimeKind kind = TimeKind::Game,
                             FramePhase phase = FramePhase::Update, CancellationToken token = {});
// Continues on the main thread: at once when already there, else at the
// next run of `phase`.
[[nodiscard]] FrameWait SwitchToMainThread(FramePhase phase = FramePhase::Update, CancellationToken token = {});

template <class Predicate>
    requires std::is_invocable_r_v<bool, Predicate&>
[[nodiscard]] ConditionWait<std::decay_t<Predicate>> WaitUntil(Predicate&& predicate, FramePhase phase = FramePhase::Update,
                                                              CancellationToken token = {}) {
    return ConditionWait<std::decay_t<Predicate>>(std::forward<Predicate>(predicate), phase, std::move(token));
}

} // namespace engine

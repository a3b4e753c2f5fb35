/*
 * Builds the awaiters for frame and time waits. Their constructors fill in the node's callbacks;
 * the scheduler then calls arm when the node joins its phase list, isDue when that phase runs, and
 * fire to resume the coroutine. Frame targets and deadlines therefore count from registration, not
 * from construction of the awaiter.
 */
#include "engine/tasks/waits.hpp"

#include <string>

#include "engine/time/time.hpp"

namespace engine {

namespace {
// Clock sums drift by a few ulps; a deadline this close counts as reached.
constexpr double kDeadlineTolerance = 1e-9;

TaskScheduler& RequireScheduler() {
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (!scheduler)
        throw InvalidOperationError("No task scheduler is current; frame waits need one (TaskScheduler::SetCurrent).");
    return *scheduler;
}
} // namespace

double ReadClock(const Time& time, TimeKind kind) {
    switch (kind) {
    case TimeKind::Game: return time.TimeSeconds();
    case TimeKind::Unscaled: return time.UnscaledTime();
    case TimeKind::Realtime: return time.RealtimeSinceStartup();
    }
    return time.TimeSeconds();
}

namespace task_detail {

SchedulerWait::SchedulerWait(FramePhase phase, CancellationToken token)
    : scheduler_(&RequireScheduler()), phase_(phase), token_(std::move(token)) {
    cancel = token_.State();
    fire = &Fire;
    withdraw = &Withdraw;
}

void SchedulerWait::Fire(WaitNode& node) noexcept {
    auto& wait = static_cast<SchedulerWait&>(node);
    ResumeWaiter(wait.handle_, wait.state_);
}

// Unlinks the node from whichever list holds it; a node already popped is left as it is.
void SchedulerWait::Withdraw(Withdrawable& w) noexcept { static_cast<SchedulerWait&>(w).Unlink(); }

} // namespace task_detail

FrameWait::FrameWait(std::int64_t frames, FramePhase phase, CancellationToken token, bool immediateOnMainThread)
    : SchedulerWait(phase, std::move(token)), frames_(frames), immediate_(immediateOnMainThread) {
    // With 0 frames isDue stays null, so the wait ends at the first run of its phase after it
    // joins the list.
    if (frames_ > 0) {
        arm = &Arm;
        isDue = &IsDue;
    }
}

void FrameWait::Arm(task_detail::WaitNode& node, const Time& time) noexcept {
    auto& wait = static_cast<FrameWait&>(node);
    // Armed in frame 10 with frames_ at 3, the wait is due from frame 13.
    wait.targetFrame_ = time.FrameCount() + wait.frames_;
}

bool FrameWait::IsDue(task_detail::WaitNode& node, const Time& time) noexcept {
    // Uses >= because the target frame can pass without a run of this phase, such as a frame with
    // no physics step.
    return time.FrameCount() >= static_cast<FrameWait&>(node).targetFrame_;
}

TimeWait::TimeWait(double seconds, TimeKind kind, FramePhase phase, CancellationToken token)
    : SchedulerWait(phase, std::move(token)), seconds_(seconds), kind_(kind) {
    arm = &Arm;
    isDue = &IsDue;
}

void TimeWait::Arm(task_detail::WaitNode& node, const Time& time) noexcept {
    auto& wait = static_cast<TimeWait&>(node);
    wait.deadline_ = ReadClock(time, wait.kind_) + wait.seconds_;
}

bool TimeWait::IsDue(task_detail::WaitNode& node, const Time& time) noexcept {
    auto& wait = static_cast<TimeWait&>(node);
    // With a deadline of 1.5, a clock at 1.4999999995 already counts as reached, which saves
    // waiting one more run over rounding.
    return ReadClock(time, wait.kind_) + kDeadlineTolerance >= wait.deadline_;
}

FrameWait Yield(FramePhase phase, CancellationToken token) { return FrameWait(0, phase, std::move(token)); }

FrameWait NextFrame(FramePhase phase, CancellationToken token) { return FrameWait(1, phase, std::move(token)); }

FrameWait DelayFrames(std::int64_t frames, FramePhase phase, CancellationToken token) {
    if (frames < 0) throw ArgumentOutOfRangeError("frames", std::to_string(frames), "A frame delay cannot be negative.");
    return FrameWait(frames, phase, std::move(token));
}

TimeWait Delay(std::chrono::duration<double> time, TimeKind kind, FramePhase phase, CancellationToken token) {
    const double seconds = time.count();
    // The negated test also rejects NaN, since any ordered comparison with NaN is false; seconds <
    // 0.0 would let it through.
    if (!(seconds >= 0.0))
        throw ArgumentOutOfRangeError("time", std::to_string(seconds), "A delay must be a time of 0 or more.");
    return TimeWait(seconds, kind, phase, std::move(token));
}

FrameWait SwitchToMainThread(FramePhase phase, CancellationToken token) {
    // The flag makes await_ready skip suspension on the main thread; elsewhere, 0 frames means the
    // next run of the phase.
    return FrameWait(0, phase, std::move(token), true);
}

} // namespace engine

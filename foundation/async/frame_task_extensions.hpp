// Extensions over frame tasks (engine/tasks) that the game awaits: a time
// limit with progress, a wait-for-all that reports how many tasks have
// ended, and a status query.
//
//   int button = co_await FrameTaskExtensions::Timeout(dialog.Task(), 15s, [&](float f) { ring.SetFill(f); });
//   auto sizes = co_await FrameTaskExtensions::WhenAllProgress(std::move(loads), [&](const TaskProgress& p) { ... });
//
// Failures travel through the returned task: engine::TimeoutError when the
// time runs out, OperationCancelledError on cancellation, and whatever the
// awaited tasks raise. Nothing here logs or retries. Main thread only.
//
// Clock values are read as doubles and only the reported fraction is a
// float, so a time limit keeps millisecond precision however long the
// exhibit has been running.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/errors.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/frame_task.hpp"
#include "engine/tasks/task_scheduler.hpp"
#include "engine/tasks/waits.hpp"
#include "engine/tasks/when_all.hpp"
#include "engine/time/time.hpp"
#include "foundation/text/time_span_extensions.hpp"

namespace veltrane::extensions::async::FrameTaskExtensions {

// How many tasks of a group are in each state at the moment of sampling.
struct TaskProgress {
    std::int32_t Total = 0;
    std::int32_t Pending = 0;
    std::int32_t Succeeded = 0;
    std::int32_t Faulted = 0;
    std::int32_t Cancelled = 0;

    [[nodiscard]] constexpr std::int32_t Completed() const noexcept { return Succeeded + Faulted + Cancelled; }
    // Completed / Total; not a number for an empty group.
    [[nodiscard]] constexpr float Percent() const noexcept {
        return static_cast<float>(Completed()) / static_cast<float>(Total);
    }
    [[nodiscard]] constexpr bool AnyPending() const noexcept { return Pending > 0; }

    friend constexpr bool operator==(const TaskProgress&, const TaskProgress&) = default;
};

// Counts the states of `tasks`; a task without a source counts as succeeded.
template <class T>
[[nodiscard]] TaskProgress Sample(const std::vector<engine::FrameTask<T>>& tasks) noexcept {
    TaskProgress p;
    p.Total = static_cast<std::int32_t>(tasks.size());
    for (const auto& task : tasks) {
        switch (task.Status()) {
        case engine::TaskStatus::Pending: ++p.Pending; break;
        case engine::TaskStatus::Succeeded: ++p.Succeeded; break;
        case engine::TaskStatus::Faulted: ++p.Faulted; break;
        case engine::TaskStatus::Cancelled: ++p.Cancelled; break;
        }
    }
    return p;
}

// True when the task has no source or is no longer pending.
template <class T>
[[nodiscard]] bool IsCompleted(const engine::FrameTask<T>& task) noexcept {
    return task.IsCompleted();
}

namespace detail {
[[nodiscard]] const engine::Time& SchedulerTime();
// Elapsed share of [start, end] clamped to [0, 1]; 0 when the span is empty.
[[nodiscard]] float Fraction(double now, double start, double end) noexcept;
} // namespace detail

// Awaits `that` with a time limit of `timeout`, reporting the elapsed
// fraction (0 to 1) to `timeoutProgress` about every 16 ms of real time,
// the first report being 0. Fails with engine::TimeoutError once the clock
// (real time when `unscaledTime`, else game time, which stands still at
// time scale 0) has passed the limit, and with OperationCancelledError when
// `cancellationToken` is cancelled, even if `that` has ended meanwhile.
// The infinite span (TimeSpanExtensions::InfiniteTimeSpan) reports 0 once
// and simply awaits `that`, heeding neither time nor token. `that` is never
// cancelled here: after a time-out it runs on and its outcome is ignored.
template <class T>
engine::FrameTask<T> Timeout(engine::FrameTask<T> that, std::chrono::milliseconds timeout,
                             std::function<void(float)> timeoutProgress = {}, bool unscaledTime = false,
                             engine::CancellationToken cancellationToken = {}) {
    using namespace std::chrono_literals;
    if (TimeSpanExtensions::IsInfinite(timeout)) {
        if (timeoutProgress) timeoutProgress(0.0f);
    } else {
        const engine::Time& time = detail::SchedulerTime();
        const engine::TimeKind clock = unscaledTime ? engine::TimeKind::Unscaled : engine::TimeKind::Game;
        const double start = engine::ReadClock(time, clock);
        const double end = start + std::chrono::duration<double>(timeout).count();
        while (!that.IsCompleted() && !cancellationToken.IsCancellationRequested()) {
            if (timeoutProgress) timeoutProgress(detail::Fraction(engine::ReadClock(time, clock), start, end));
            co_await engine::Delay(16ms, engine::TimeKind::Unscaled, engine::FramePhase::Update, cancellationToken);
            // Before looking at `that` again: a task that ended during the
            // last wait still times out when the limit has passed.
            if (engine::ReadClock(time, clock) > end) throw engine::TimeoutError();
        }
        cancellationToken.ThrowIfCancellationRequested();
    }
    if constexpr (std::is_void_v<T>) co_await std::move(that);
    else co_return co_await std::move(that);
}

// Awaits every task and gives their results in input order, failing as
// engine::WhenAll does (the first fault in input order, else cancellation).
// With `progress`, the group is sampled once per frame (Update) and each
// sample that differs from the last one reported is reported, starting
// from an all-zero record (so an empty group reports nothing). Cancelling
// `cancellationToken` ends the sampling with OperationCancelledError; a
// token cancelled at the start skips the sampling and awaits at once.
template <class T>
    requires(!std::is_void_v<T>)
engine::FrameTask<std::vector<T>> WhenAllProgress(std::vector<engine::FrameTask<T>> tasks,
                                                  std::function<void(const TaskProgress&)> progress = {},
                                                  engine::CancellationToken cancellationToken = {}) {
    if (progress) {
        TaskProgress reported{};
        while (!cancellationToken.IsCancellationRequested()) {
            const TaskProgress sample = Sample(tasks);
            if (sample != reported) {
                reported = sample;
                progress(reported);
            }
            if (!sample.AnyPending()) break;
            co_await engine::NextFrame();
            cancellationToken.ThrowIfCancellationRequested();
        }
    }
    co_return co_await engine::WhenAll(std::move(tasks));
}

} // namespace veltrane::extensions::async::FrameTaskExtensions

template <>
struct std::hash<veltrane::extensions::async::FrameTaskExtensions::TaskProgress> {
    std::size_t operator()(const veltrane::extensions::async::FrameTaskExtensions::TaskProgress& p) const noexcept;
};

// Running an action later, for code that is not a component: one frame
// later, after some frames, or after some seconds of game or real time.
//
//   DelayedAction::AfterFrame([] { ApplyResolution(); });
//   engine::RoutineHandle h = DelayedAction::AfterSeconds([this] { Hide(); }, 2.0f);
//   h.Stop();   // changed our mind
//
// Each call starts a frame routine on DelayedActionHost and returns its
// handle; the action runs inside the frame loop's Update of the frame its
// wait ends in. An error the action throws ends that routine and is logged
// by the engine; other routines go on. Main thread only.
//
// Second-based waits come from two caches of wait objects, one per clock,
// keyed by the exact delay: a call with a delay already seen reuses its
// wait object. The caches only grow, so callers with many different delays
// pass doCache = false.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "engine/tasks/frame_routine.hpp"
#include "foundation/routines/wait_for_seconds.hpp"

namespace veltrane::DelayedAction {

using Action = std::function<void()>;

// Each throws ArgumentNullError ("action") for an empty action, and
// InvalidOperationError without a running engine (no host to run on).
engine::RoutineHandle AfterFrame(Action action);
// 0 frames runs the action at once, inside this call. A negative count
// fails the routine when it starts (logged: "frameDelay must be greater
// than 0") and the action never runs.
engine::RoutineHandle AfterFrameCount(Action action, std::int32_t frameDelay);
// After `delay` seconds of game time, which stands still at time scale 0.
// Throws ArgumentOutOfRangeError ("delay") for not-a-number.
engine::RoutineHandle AfterSeconds(Action action, float delay, bool doCache = true);
// After `delay` seconds of real time.
engine::RoutineHandle AfterUnscaledSeconds(Action action, float delay, bool doCache = true);

// The caches of wait objects by delay (game time, real time).
[[nodiscard]] std::unordered_map<float, WaitForSeconds>& WaitForSecondsCache();
[[nodiscard]] std::unordered_map<float, WaitForSeconds>& WaitForSecondsRealtimeCache();

} // namespace veltrane::DelayedAction

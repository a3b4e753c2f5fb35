// Awaiting tweens from frame tasks.
//
//   co_await veltrane::extensions::tween::async::TweenExtensions::AsyncWaitForCompletion(fade, token);
//
// The wait polls the tween once per frame, at the end of the Update phase
// (after the tweens of that frame have moved), and ends as soon as the
// tween has completed or is no longer alive. A tween that is killed thus
// ends the wait like one that completes: the wait itself never fails
// because of its tween. A tween already dead when the wait begins ends it at
// once (with a debug line in the log). Main thread only.
#pragma once

#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/frame_task.hpp"
#include "engine/tween/tween.hpp"

namespace veltrane::extensions::tween::async::TweenExtensions {

// Completes when `tween` is complete or no longer active. Cancelling
// `token` ends the wait with OperationCancelledError at the next Update
// phase and leaves the tween running.
engine::FrameTask<void> AsyncWaitForCompletion(engine::tween::Tween tween, engine::CancellationToken token = {});

} // namespace veltrane::extensions::tween::async::TweenExtensions

/*
 * Turns a tween into something a frame task can await, by checking its state once per frame.
 */
#include "foundation/tween/async/tween_extensions.hpp"

#include "engine/core/frame_phase.hpp"
#include "engine/log/log.hpp"
#include "engine/tasks/waits.hpp"

namespace veltrane::extensions::tween::async::TweenExtensions {

engine::FrameTask<void> AsyncWaitForCompletion(engine::tween::Tween tween, engine::CancellationToken token) {
    // Needed only for the log line: the loop below would also end at once on an inactive tween.
    if (!tween.IsActive()) {
        engine::Log::Write(engine::LogLevel::Debug, "AsyncWaitForCompletion: the tween is not active (killed, completed or never started)");
        co_return;
    }
    while (tween.IsActive() && !tween.IsComplete()) co_await engine::Yield(engine::FramePhase::Update, token);
}

} // namespace veltrane::extensions::tween::async::TweenExtensions

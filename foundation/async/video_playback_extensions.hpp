// Awaitable video playback (engine/video/video_player.hpp), and three
// synchronous helpers of normalised time and play state.
//
//   co_await VideoPlaybackExtensions::PrepareAsync(player);
//   co_await VideoPlaybackExtensions::SeekAsync(player, 2.0);
//   player.Play();
//   co_await VideoPlaybackExtensions::PlayAsync(player, token);   // until the end point
//
// Each awaitable listens to one of the player's notifications for as long
// as it waits and stops listening on every way out. PrepareAsync completes
// at once for a player without a clip; a clip that cannot be played ends it
// with the player's error (engine::Error, naming the clip) instead of
// leaving it waiting for ever. SeekAsync completes at once when the player
// cannot set its time, and prepares it first when it is not prepared.
// PlayAsync does not start the player; it ends at the end point or, as
// cancelled, when `cancellationToken` is. The tasks belong to the player:
// if it is destroyed they end as cancelled. Main thread only.
#pragma once

#include <cstdint>

#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/frame_task.hpp"
#include "engine/video/video_player.hpp"

namespace veltrane::extensions::async::VideoPlaybackExtensions {

[[nodiscard]] engine::FrameTask<void> PrepareAsync(engine::video::VideoPlayer& that);
[[nodiscard]] engine::FrameTask<void> SeekAsync(engine::video::VideoPlayer& that, double time);
[[nodiscard]] engine::FrameTask<void> StepAsync(engine::video::VideoPlayer& that, std::int32_t frames);
[[nodiscard]] engine::FrameTask<void> StepForwardAsync(engine::video::VideoPlayer& that);
[[nodiscard]] engine::FrameTask<void> PlayAsync(engine::video::VideoPlayer& that, engine::CancellationToken cancellationToken = {});

} // namespace veltrane::extensions::async::VideoPlaybackExtensions

namespace veltrane::extensions::VideoPlaybackExtensions {

// The time remapped from [0, length] to [0, 1], not clamped (0 for a clip
// of length 0).
[[nodiscard]] double GetNormalizedTime(const engine::video::VideoPlayer& that);
// Sets the time to `time` remapped from [0, 1] to [0, length] and returns
// the time set (the player clamps what it seeks to).
double SetNormalizedTime(engine::video::VideoPlayer& that, double time);
// Pauses a playing player, else plays it; whether it plays afterwards
// (VideoPlayer::IsPlaying, which counts a player asked to play while it
// prepares).
bool TogglePlayState(engine::video::VideoPlayer& that);

} // namespace veltrane::extensions::VideoPlaybackExtensions

// Playing a sound as an awaitable task that completes when the sound has
// ended.
//
//   co_await SoundSourceExtensions::PlayOneShotAsync(source, click, token);
//
// After starting the sound, each waits frame by frame (Update phase) while
// the source says it plays and its time is below the clip's length (the
// source's own clip for PlayAsync, the given one for PlayOneShotAsync). A
// source that does not play (no sound device) completes at once. A
// cancelled token ends the wait as cancelled and leaves the sound playing.
// The tasks belong to the source: destroying it ends them as cancelled.
// Main thread only.
#pragma once

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/frame_task.hpp"

namespace project::SoundSourceExtensions {

[[nodiscard]] engine::FrameTask<void> PlayAsync(engine::audio::AudioSource& source,
                                                engine::CancellationToken cancellationToken = {});
[[nodiscard]] engine::FrameTask<void> PlayOneShotAsync(engine::audio::AudioSource& source, const engine::audio::AudioClip& clip,
                                                       engine::CancellationToken cancellationToken = {});

} // namespace project::SoundSourceExtensions

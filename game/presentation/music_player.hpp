// MusicPlayer: plays a playlist of tracks one after another, without end,
// from a random first track (the foundation's shared random source, as for
// every cosmetic pick), wrapping round: [A, B, C] from B plays B, C, A, B...
//
// Each enabled period runs one music loop; enabling again cancels the one
// still running and starts over at a new random track; disabling cancels it.
// A track's end or failure moves on to the next (a failure also stops the
// source and is logged). Missing tracks are skipped.
//
// The loop never spins: without a sound device (headless runs) it waits,
// frame by frame, for one to open (Audio.Reset may open one later); an empty
// playlist ends it at once with an index error, and so does a playlist in
// which no track exists, with an error line naming the player. Each track
// that starts is written to the log at debug level.
//
// Main thread only; failures of the loop go to the error log.
#pragma once

#include <optional>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/frame_task.hpp"

namespace project {

class MusicPlayer final : public engine::Component {
    ENGINE_OBJECT(MusicPlayer, engine::Component)

public:
    engine::Ref<engine::audio::AudioSource> Source;
    std::vector<engine::Ref<engine::audio::AudioClip>> Tracks;
    // Cancels the music loop of the current enabled period.
    std::optional<engine::CancellationSource> cancellationTokenSource;

    // The playlist task (see the notes at the top).
    engine::FrameTask<void> MusicLoop(engine::CancellationToken cancellationToken);

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(engine::TypeBuilder<MusicPlayer>& t);
};

} // namespace project

// AudioSource: a component that plays sounds through its engine's audio
// system: its own Clip (Play, Stop, Pause) and any number of one-shots
// layered over it (PlayOneShot), all through one group of a mixer.
//
//   source.Clip = &track;  source.Play();
//   source.PlayOneShot(&click);            // does not interrupt the clip
//   source.IsPlaying();  source.Time();
//
// IsPlaying is true while the clip or any one-shot plays (not while paused);
// Time is the clip's position in seconds (0 when it does not play). Without
// a sound device (headless runs) nothing plays: IsPlaying stays false.
//
// Volume (0 to 1) and Mute act on what already plays as well. Disabling or
// destroying the source stops everything it plays. OutputGroup names a
// group of Mixer; empty, or a name the mixer does not have (a warning, once),
// sends the sound to the mixer's root. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/component.hpp"

namespace engine::audio {

class AudioSource final : public Component {
    ENGINE_OBJECT(AudioSource, Component)

public:
    Ref<AudioClip> Clip;
    Ref<AudioMixer> Mixer;
    std::string OutputGroup;
    bool Loop = false;
    // Play the clip each time the source is enabled.
    bool PlayOnAwake = false;

    [[nodiscard]] float Volume() const noexcept { return volume_; }
    // Clamped to [0, 1]; NaN counts as 0.
    void SetVolume(float volume) noexcept;
    [[nodiscard]] bool Mute() const noexcept { return mute_; }
    void SetMute(bool mute) noexcept;

    // Starts Clip from its beginning (restarting it when it plays).
    void Play();
    // Plays `clip` once over whatever plays, at Volume x `volumeScale`.
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
    // The same for scene wiring: {"method": "PlayOneShot", "argument": "click"}.
    void PlayOneShotClip(Ref<AudioClip> clip) { PlayOneShot(clip.Get()); }
    // Stops the clip and every one-shot.
    void Stop() noexcept;
    void Pause();
    void UnPause();

    [[nodiscard]] bool IsPlaying() const noexcept;
    [[nodiscard]] float Time() const noexcept;
    // An audio system with a sound device stands behind this source.
    [[nodiscard]] bool HasOutput() const noexcept;
    // Starts decoding the clips so that their first play starts at once.
    void Preload(const AudioClip* clip) const;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<AudioSource>& t);

private:
    [[nodiscard]] AudioSystem* System() const noexcept;
    [[nodiscard]] float Gain(float scale) const noexcept { return mute_ ? 0.0f : volume_ * scale; }
    [[nodiscard]] int Group();

    float volume_ = 1.0f;
    bool mute_ = false;
    VoiceId main_;
    struct OneShot {
        VoiceId voice;
        float scale = 1.0f;
    };
    std::vector<OneShot> oneShots_;
    // OutputGroup resolved against Mixer, kept until either changes.
    const AudioMixer* groupMixer_ = nullptr;
    std::string groupName_;
    int group_ = 0;
};

} // namespace engine::audio

// The sound output of one engine: the device (through SDL2_mixer), the
// voices that play clips on it, the decoding of clips and the audio clock.
//
//   engine::audio::AudioSystem audio(engine);        // after the engine, destroyed before it
//   auto voice = audio.Play({.clip = &clip, .mixer = &mixer, .group = 1});
//   audio.IsPlaying(voice);  audio.Position(voice);  audio.Stop(voice);
//
// Sound sources (audio_source.hpp) are the usual way in; they find the
// system with AudioSystem::Of(engine).
//
// The device: a headless engine opens none unless AudioSystemDef names a
// driver (tests name SDL's "dummy" or "disk" drivers); it says once per
// process that there is no sound device. A device that cannot be opened is
// a warning, and the engine runs on silent. Without a device nothing plays:
// Play gives a voice that is not playing. SDL's sound output is one per
// process, so a second system opened while the first holds it gets none.
//
// Voices: a sound starts at once when its clip is decoded (Prepare decodes
// ahead); otherwise it counts as playing from position 0 while a worker
// thread decodes it, and starts in the frame that follows. A clip that
// cannot be decoded logs one error naming the file and its voices end.
// The first NumRealVoices sounds at a time are heard; later ones play
// silently (their time runs on) up to NumVirtualVoices, and beyond those
// Play gives a voice that is not playing.
//
// Gains: each voice's own gain times its mixer group's chain, applied on
// the sound thread with a ramp over one buffer, so changes never click.
//
// Reset closes the device and opens it again with a new configuration: every
// sound stops, and decoded clips are decoded again if the format changed.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_configuration.hpp"

namespace engine {
class Engine;
}

namespace engine::audio {

class AudioClip;
class AudioMixer;

struct AudioSystemDef {
    AudioConfiguration configuration;
    // The SDL driver to open ("pulseaudio", "alsa", "dummy", "disk"); empty
    // lets SDL choose, and opens nothing in a headless engine.
    std::string driver;
};

[[nodiscard]] inline AudioSystemDef DefaultAudioSystemDef() { return {}; }

// A handle to one playing sound; a handle whose sound has ended reads as
// not playing, never as another sound.
struct VoiceId {
    std::uint32_t index = 0; // 0 is no voice
    std::uint32_t generation = 0;
    [[nodiscard]] bool IsNull() const noexcept { return index == 0; }
    friend bool operator==(VoiceId, VoiceId) = default;
};

struct VoiceDef {
    const AudioClip* clip = nullptr;
    // Amplitude factor, 0 to 1.
    float gain = 1.0f;
    bool loop = false;
    // The group of `mixer` the sound goes through; no mixer: none.
    const AudioMixer* mixer = nullptr;
    int group = 0;
};

class AudioSystem {
public:
    explicit AudioSystem(Engine& engine, AudioSystemDef def = DefaultAudioSystemDef());
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The audio system installed in `engine`, or null.
    [[nodiscard]] static AudioSystem* Of(const Engine& engine) noexcept;

    // --- the output ------------------------------------------------------------
    [[nodiscard]] bool HasOutput() const noexcept;
    // The SDL driver in use; empty without output.
    [[nodiscard]] const std::string& DriverName() const noexcept;
    // The configuration asked for (what the next Reset starts from).
    [[nodiscard]] const AudioConfiguration& Configuration() const noexcept;
    // What the device really runs at; 0 without output.
    [[nodiscard]] int OutputSampleRate() const noexcept;
    [[nodiscard]] int OutputChannels() const noexcept;
    // The speaker mode of the driver's default device (its channel count);
    // Raw when that cannot be told.
    [[nodiscard]] SpeakerMode DriverCapabilities() const;
    // Seconds of sound the device has mixed since this system first opened
    // one, over every reset; it stands still without output.
    [[nodiscard]] double DspTime() const noexcept;
    // Closes the device and opens it with `configuration` (kept even when no
    // device opens). Throws ArgumentOutOfRangeError for a configuration
    // outside its limits, before anything stops; returns whether a device
    // is open afterwards.
    bool Reset(const AudioConfiguration& configuration);

    // --- clips -------------------------------------------------------------------
    // Starts decoding the clip for this device if it is not yet (nothing
    // without output).
    void Prepare(const AudioClip& clip);
    // Whether the clip is decoded and would start at once.
    [[nodiscard]] bool IsPrepared(const AudioClip& clip) const;

    // --- voices -------------------------------------------------------------------
    [[nodiscard]] VoiceId Play(const VoiceDef& def);
    void Stop(VoiceId voice) noexcept;
    void SetPaused(VoiceId voice, bool paused);
    void SetGain(VoiceId voice, float gain) noexcept;
    // Started (or about to start) and neither paused nor ended.
    [[nodiscard]] bool IsPlaying(VoiceId voice) const noexcept;
    [[nodiscard]] bool IsPaused(VoiceId voice) const noexcept;
    // Seconds into the clip (within the current loop); 0 for no voice.
    [[nodiscard]] double Position(VoiceId voice) const noexcept;
    // Voices heard now, and those playing silently beyond the real voices.
    [[nodiscard]] int HeardVoices() const noexcept;
    [[nodiscard]] int SilentVoices() const noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::audio

// The sound output's configuration: what the device is opened with. The
// "Audio.*" console commands read and write it; changing it restarts the
// output (AudioSystem::Reset).
//
// Speaker modes keep their console numbers (0 Raw ... 7 Prologic). Raw and
// Prologic are stereo streams as far as the device is concerned: Raw passes
// the sources' channels on untouched, Prologic is matrix-encoded stereo.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/value_type.hpp"

namespace engine::audio {

enum class SpeakerMode : std::int32_t {
    Raw = 0,
    Mono = 1,
    Stereo = 2,
    Quad = 3,
    Surround = 4,
    Mode5point1 = 5,
    Mode7point1 = 6,
    Prologic = 7,
};

struct AudioConfiguration {
    SpeakerMode speakerMode = SpeakerMode::Stereo;
    // Frames mixed per buffer: smaller answers sooner, larger is safer
    // against drop-outs on a busy machine.
    int dspBufferSize = 1024;
    // Asked of the device; it may choose another (AudioSystem::OutputSampleRate).
    int sampleRate = 48000;
    // Sounds heard at once; sounds beyond them play silently, keeping
    // their time, up to the virtual voices.
    int numRealVoices = 32;
    int numVirtualVoices = 512;

    friend bool operator==(const AudioConfiguration&, const AudioConfiguration&) = default;
};

[[nodiscard]] inline AudioConfiguration DefaultAudioConfiguration() { return {}; }

// The limits a configuration must keep; Validate throws
// ArgumentOutOfRangeError naming the field for anything outside them.
struct AudioConfigurationLimits {
    static constexpr int kMinSampleRate = 8000;
    static constexpr int kMaxSampleRate = 192000;
    static constexpr int kMinBufferSize = 64;
    static constexpr int kMaxBufferSize = 16384;
    static constexpr int kMaxRealVoices = 256;
    static constexpr int kMaxVirtualVoices = 4096;
};
void Validate(const AudioConfiguration& configuration);

// The channels a device is opened with for a speaker mode, and back (the
// nearest mode for a channel count; 0 channels gives Raw).
[[nodiscard]] int ChannelCount(SpeakerMode mode) noexcept;
[[nodiscard]] SpeakerMode SpeakerModeForChannels(int channels) noexcept;

} // namespace engine::audio

template <>
struct engine::EnumTraits<engine::audio::SpeakerMode> {
    using M = engine::audio::SpeakerMode;
    static constexpr std::array Entries{EnumEntry<M>{"Raw", M::Raw},           EnumEntry<M>{"Mono", M::Mono},
                                        EnumEntry<M>{"Stereo", M::Stereo},     EnumEntry<M>{"Quad", M::Quad},
                                        EnumEntry<M>{"Surround", M::Surround}, EnumEntry<M>{"Mode5point1", M::Mode5point1},
                                        EnumEntry<M>{"Mode7point1", M::Mode7point1}, EnumEntry<M>{"Prologic", M::Prologic}};
};

#include "engine/audio/audio_configuration.hpp"

#include <bit>
#include <string>

#include "engine/core/errors.hpp"

namespace engine::audio {

namespace {

void CheckRange(int value, int low, int high, const char* field) {
    if (value < low || value > high)
        throw ArgumentOutOfRangeError(field, std::to_string(value),
                                      "The audio setting must lie between " + std::to_string(low) + " and " +
                                          std::to_string(high) + ".");
}

} // namespace

void Validate(const AudioConfiguration& c) {
    using L = AudioConfigurationLimits;
    const int mode = static_cast<int>(c.speakerMode);
    CheckRange(mode, static_cast<int>(SpeakerMode::Raw), static_cast<int>(SpeakerMode::Prologic), "speakerMode");
    CheckRange(c.sampleRate, L::kMinSampleRate, L::kMaxSampleRate, "sampleRate");
    CheckRange(c.dspBufferSize, L::kMinBufferSize, L::kMaxBufferSize, "dspBufferSize");
    if (!std::has_single_bit(static_cast<unsigned>(c.dspBufferSize)))
        throw ArgumentOutOfRangeError("dspBufferSize", std::to_string(c.dspBufferSize),
                                      "The mixing buffer size must be a power of two.");
    CheckRange(c.numRealVoices, 1, L::kMaxRealVoices, "numRealVoices");
    CheckRange(c.numVirtualVoices, 0, L::kMaxVirtualVoices, "numVirtualVoices");
}

int ChannelCount(SpeakerMode mode) noexcept {
    switch (mode) {
    case SpeakerMode::Mono: return 1;
    case SpeakerMode::Quad: return 4;
    case SpeakerMode::Surround: return 5;
    case SpeakerMode::Mode5point1: return 6;
    case SpeakerMode::Mode7point1: return 8;
    case SpeakerMode::Raw:
    case SpeakerMode::Stereo:
    case SpeakerMode::Prologic: break;
    }
    return 2;
}

SpeakerMode SpeakerModeForChannels(int channels) noexcept {
    if (channels <= 0) return SpeakerMode::Raw;
    if (channels == 1) return SpeakerMode::Mono;
    if (channels <= 3) return SpeakerMode::Stereo;
    if (channels == 4) return SpeakerMode::Quad;
    if (channels == 5) return SpeakerMode::Surround;
    if (channels <= 7) return SpeakerMode::Mode5point1;
    return SpeakerMode::Mode7point1;
}

} // namespace engine::audio

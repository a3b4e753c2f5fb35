// Volumes in decibels, as the mixer's exposed parameters hold them: 0 dB is
// the sound as recorded, -80 dB and below is silence, and nothing is raised
// above +20 dB (a slip of a console argument must not deafen a visitor).
#pragma once

#include <cmath>

namespace engine::audio {

inline constexpr float kSilenceDecibels = -80.0f;
inline constexpr float kMaxDecibels = 20.0f;

// The amplitude factor of a volume: 0 at or below kSilenceDecibels.
[[nodiscard]] inline float DecibelsToGain(float decibels) noexcept {
    if (!(decibels > kSilenceDecibels)) return 0.0f; // also NaN
    if (decibels > kMaxDecibels) decibels = kMaxDecibels;
    return std::pow(10.0f, decibels / 20.0f);
}

} // namespace engine::audio

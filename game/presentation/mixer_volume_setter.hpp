// MixerVolumeSetter: sets, mutes, unmutes and toggles one exposed volume
// parameter of a mixer, in decibels, ramped with a tween preset when it has
// one (on real time, so that a ramp runs while a dialog pauses the game).
//
// Every SetValue first kills the running ramps on the same mixer, whoever
// started them, so the new ramp starts from where the old one stood.
// Mute saves the current volume and goes to -80 dB (silence); Unmute goes
// back to the saved volume (0 dB when not muted) and forgets it. Muting
// again while muted keeps the volume saved first, so Unmute always returns
// to the volume from before muting.
//
// A parameter the mixer does not expose reads 0 and changes nothing.
// Main thread only.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/core/component.hpp"
#include "foundation/events/events.hpp"
#include "foundation/tween/tweener_settings.hpp"

namespace project {

class MixerVolumeSetter final : public engine::Component {
    ENGINE_OBJECT(MixerVolumeSetter, engine::Component)

public:
    engine::Ref<engine::audio::AudioMixer> Mixer;
    std::string MixerParameter;
    veltrane::events::Event<> OnMute;
    veltrane::events::Event<> OnUnmute;
    // None: changes are immediate.
    engine::Ref<veltrane::extensions::tween::TweenerSettings> Tween;
    // The volume Mute saved; NaN while not muted.
    float preMuteVolume = std::numeric_limits<float>::quiet_NaN();

    void SetValue(float volume);
    // The parameter's value in dB; 0 without a mixer or such a parameter.
    [[nodiscard]] float GetValue() const;
    [[nodiscard]] bool IsMuted() const noexcept { return !std::isnan(preMuteVolume); }
    void Mute();
    void Unmute();
    void ToggleMute();
    // The exposed parameters of Mixer, in its order; empty without one.
    [[nodiscard]] std::vector<std::string> MixerParameters() const;

    static void Describe(engine::TypeBuilder<MixerVolumeSetter>& t);
};

} // namespace project

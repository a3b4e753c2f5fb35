#include "game/presentation/mixer_volume_setter.hpp"

#include <memory>

#include "engine/audio/decibels.hpp"
#include "engine/tween/tween_manager.hpp"
#include "foundation/tween/tween_extensions.hpp"

namespace project {

void MixerVolumeSetter::Describe(engine::TypeBuilder<MixerVolumeSetter>& t) {
    t.Field("Mixer", &MixerVolumeSetter::Mixer)
        .Field("MixerParameter", &MixerVolumeSetter::MixerParameter)
        .Field("OnMute", &MixerVolumeSetter::OnMute)
        .Field("OnUnmute", &MixerVolumeSetter::OnUnmute)
        .Field("Tween", &MixerVolumeSetter::Tween)
        .Method("SetValue", &MixerVolumeSetter::SetValue)
        .Method("Mute", &MixerVolumeSetter::Mute)
        .Method("Unmute", &MixerVolumeSetter::Unmute)
        .Method("ToggleMute", &MixerVolumeSetter::ToggleMute);
}

float MixerVolumeSetter::GetValue() const {
    const engine::audio::AudioMixer* mixer = Mixer.Get();
    return mixer ? mixer->GetFloat(MixerParameter).value_or(0.0f) : 0.0f;
}

std::vector<std::string> MixerVolumeSetter::MixerParameters() const {
    const engine::audio::AudioMixer* mixer = Mixer.Get();
    return mixer ? mixer->ExposedParameters() : std::vector<std::string>{};
}

void MixerVolumeSetter::SetValue(float volume) {
    engine::audio::AudioMixer* mixer = Mixer.Get();
    if (!mixer) return;
    // Ramps started by any setter on this mixer: stopped where they stand.
    if (engine::tween::TweenManager* tweens = engine::tween::TweenManager::Current()) tweens->KillByTarget(*mixer);
    const veltrane::extensions::tween::TweenerSettings* preset = Tween.Get();
    if (!preset) {
        (void)mixer->SetFloat(MixerParameter, volume);
        return;
    }
    // What the ramp moves, shared by its getter and setter (the tween keeps
    // only small captures); it outlives this component if need be.
    struct Ramped {
        engine::Ref<engine::audio::AudioMixer> mixer;
        std::string parameter;
    };
    const auto ramped = std::make_shared<const Ramped>(Ramped{mixer, MixerParameter});
    veltrane::extensions::tween::TweenExtensions::To(
        [ramped] {
            const engine::audio::AudioMixer* m = ramped->mixer.Get();
            return m ? m->GetFloat(ramped->parameter).value_or(0.0f) : 0.0f;
        },
        [ramped](const float& value) {
            if (engine::audio::AudioMixer* m = ramped->mixer.Get()) (void)m->SetFloat(ramped->parameter, value);
        },
        volume, *preset)
        .SetTarget(*mixer)
        .SetIgnoreTimeScale(true);
}

void MixerVolumeSetter::Mute() {
    OnMute.Invoke();
    if (!IsMuted()) preMuteVolume = GetValue();
    SetValue(engine::audio::kSilenceDecibels);
}

void MixerVolumeSetter::Unmute() {
    OnUnmute.Invoke();
    const float volume = IsMuted() ? preMuteVolume : 0.0f;
    preMuteVolume = std::numeric_limits<float>::quiet_NaN();
    SetValue(volume);
}

void MixerVolumeSetter::ToggleMute() {
    if (IsMuted()) Unmute();
    else Mute();
}

} // namespace project

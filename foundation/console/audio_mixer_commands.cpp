#include "foundation/console/audio_mixer_commands.hpp"

#include <cmath>

#include <fmt/format.h>

#include "foundation/console/setting_command_support.hpp"
#include "foundation/errors.hpp"
#include "foundation/routines/delayed_action.hpp"

namespace veltrane::extensions::console {

namespace {

engine::audio::AudioMixer& Checked(engine::audio::AudioMixer* mixer) {
    if (!mixer) throw ArgumentNullError("audioMixer");
    return *mixer;
}

[[noreturn]] void ThrowNotExposed(const engine::audio::AudioMixer& mixer, const std::string& name) {
    std::string exposed;
    for (const std::string& n : mixer.ExposedParameters()) exposed += (exposed.empty() ? "" : ", ") + n;
    throw ArgumentError(fmt::format("The mixer '{}' exposes no parameter '{}' (it exposes: {})", mixer.GetName(), name,
                                    exposed.empty() ? "none" : exposed),
                        "propertyName");
}

void SetExposed(engine::audio::AudioMixer& mixer, const std::string& name, float volume) {
    if (!mixer.SetFloat(name, volume)) ThrowNotExposed(mixer, name);
}

} // namespace

void AudioMixerCommands::SetFloat(engine::audio::AudioMixer* audioMixer, const std::string& propertyName, float volume) {
    engine::audio::AudioMixer& mixer = Checked(audioMixer);
    if (std::isnan(volume)) throw ArgumentOutOfRangeError("volume", "NaN", "A volume must be a number of decibels.");
    if (SettingCommandSupport::CurrentEngine().GetTime().FrameCount() > 0) {
        SetExposed(mixer, propertyName, volume);
        return;
    }
    // Checked now, so that a script's mistake is reported on its own line.
    if (!mixer.GetFloat(propertyName)) ThrowNotExposed(mixer, propertyName);
    DelayedAction::AfterFrame([target = engine::Ref<engine::audio::AudioMixer>(mixer), propertyName, volume] {
        if (engine::audio::AudioMixer* m = target.Get()) SetExposed(*m, propertyName, volume);
    });
}

float AudioMixerCommands::GetFloat(engine::audio::AudioMixer* audioMixer, const std::string& propertyName) {
    return Checked(audioMixer).GetFloat(propertyName).value_or(0.0f);
}

void AudioMixerCommands::DescribeCommands(engine::console::CommandSetBuilder<AudioMixerCommands>& c) {
    c.Prefix("AudioMixer")
        .Method("SetFloat", &AudioMixerCommands::SetFloat, {"audioMixer", "propertyName", "volume"})
        .Description("Sets an exposed parameter of a mixer, in dB (-80 is silence)")
        .Method("GetFloat", &AudioMixerCommands::GetFloat, {"audioMixer", "propertyName"})
        .Description("An exposed parameter of a mixer, in dB; 0 when it has none of that name");
}

} // namespace veltrane::extensions::console

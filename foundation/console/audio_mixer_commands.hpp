// The exposed parameters of a mixer asset: "AudioMixer.SetFloat <mixer>
// <name> <volume>" and "AudioMixer.GetFloat <mixer> <name>" (in dB). The
// mixer is named as object arguments are (exact name, quoted when it holds
// spaces: AudioMixer.SetFloat "Main Mixer" MusicVolume -12).
//
// SetFloat during the engine's very first frame, when the start-up scripts
// run, takes effect after that frame (components set their volumes when
// they start, and a script's setting must come after them). A parameter the
// mixer does not expose fails, naming the ones it does; GetFloat reads 0 for it.
#pragma once

#include <string>

#include "engine/audio/audio_mixer.hpp"
#include "engine/console/command_set.hpp"

namespace veltrane::extensions::console {

class AudioMixerCommands {
public:
    static constexpr std::string_view TypeName = "AudioMixerCommands";

    static void SetFloat(engine::audio::AudioMixer* audioMixer, const std::string& propertyName, float volume);
    [[nodiscard]] static float GetFloat(engine::audio::AudioMixer* audioMixer, const std::string& propertyName);

    static void DescribeCommands(engine::console::CommandSetBuilder<AudioMixerCommands>& c);
};

} // namespace veltrane::extensions::console

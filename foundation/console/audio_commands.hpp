// The sound output's settings, over the running engine's audio system
// (engine/audio/audio_system.hpp): "Audio.DriverCapabilities",
// "Audio.DspTime", "Audio.GetSpatializerPluginName" (there is no spatial
// plug-in: the empty text), "Audio.Reset", and the configuration
// "Audio.SpeakerMode", "Audio.SampleRate" (reads the rate the device really
// runs at, 0 without one), "Audio.DspBufferSize", "Audio.NumRealVoices",
// "Audio.NumVirtualVoices".
//
// A configuration write that equals the configured value does nothing;
// any other changes that one value and restarts the output (every sound
// stops; the music goes on with its next track). A value outside the
// output's limits fails with an argument error naming the setting, before
// anything stops. Without an audio system the commands fail with
// "The engine has no audio system".
#pragma once

#include <string>

#include "engine/console/command_set.hpp"

namespace veltrane::extensions::console {

class AudioCommands {
public:
    static constexpr std::string_view TypeName = "AudioCommands";

    [[nodiscard]] static int DriverCapabilities();
    [[nodiscard]] static double DspTime();
    [[nodiscard]] static std::string GetSpatializerPluginName();
    static bool Reset();
    [[nodiscard]] static int SpeakerMode();
    static void SetSpeakerMode(int value);
    [[nodiscard]] static int SampleRate();
    static void SetSampleRate(int value);
    [[nodiscard]] static int DspBufferSize();
    static void SetDspBufferSize(int value);
    [[nodiscard]] static int NumRealVoices();
    static void SetNumRealVoices(int value);
    [[nodiscard]] static int NumVirtualVoices();
    static void SetNumVirtualVoices(int value);

    static void DescribeCommands(engine::console::CommandSetBuilder<AudioCommands>& c);
};

} // namespace veltrane::extensions::console

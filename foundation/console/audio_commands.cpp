#include "foundation/console/audio_commands.hpp"

#include "engine/audio/audio_system.hpp"
#include "foundation/console/setting_command_support.hpp"
#include "foundation/errors.hpp"

namespace veltrane::extensions::console {

namespace {

constexpr const char* kSpeakerModes = "0: Raw\n1: Mono\n2: Stereo\n3: Quad\n4: Surround\n5: Mode5point1\n6: Mode7point1\n7: Prologic";

engine::audio::AudioSystem& CurrentAudio() {
    engine::audio::AudioSystem* audio = engine::audio::AudioSystem::Of(SettingCommandSupport::CurrentEngine());
    if (!audio) throw InvalidOperationError("The engine has no audio system");
    return *audio;
}

// Changes one field of the configuration and restarts the output, unless it holds that value already.
template <class V>
void Reconfigure(V engine::audio::AudioConfiguration::*field, V value) {
    engine::audio::AudioSystem& audio = CurrentAudio();
    engine::audio::AudioConfiguration configuration = audio.Configuration();
    if (configuration.*field == value) return;
    configuration.*field = value;
    (void)audio.Reset(configuration);
}

} // namespace

int AudioCommands::DriverCapabilities() { return static_cast<int>(CurrentAudio().DriverCapabilities()); }
double AudioCommands::DspTime() { return CurrentAudio().DspTime(); }
std::string AudioCommands::GetSpatializerPluginName() {
    (void)CurrentAudio();
    return {};
}
bool AudioCommands::Reset() {
    engine::audio::AudioSystem& audio = CurrentAudio();
    return audio.Reset(audio.Configuration());
}

int AudioCommands::SpeakerMode() { return static_cast<int>(CurrentAudio().Configuration().speakerMode); }
void AudioCommands::SetSpeakerMode(int value) {
    if (value < 0 || value > static_cast<int>(engine::audio::SpeakerMode::Prologic))
        throw ArgumentOutOfRangeError("value", std::to_string(value), "A speaker mode is one of 0 to 7.");
    Reconfigure(&engine::audio::AudioConfiguration::speakerMode, static_cast<engine::audio::SpeakerMode>(value));
}
int AudioCommands::SampleRate() { return CurrentAudio().OutputSampleRate(); }
void AudioCommands::SetSampleRate(int value) { Reconfigure(&engine::audio::AudioConfiguration::sampleRate, value); }
int AudioCommands::DspBufferSize() { return CurrentAudio().Configuration().dspBufferSize; }
void AudioCommands::SetDspBufferSize(int value) { Reconfigure(&engine::audio::AudioConfiguration::dspBufferSize, value); }
int AudioCommands::NumRealVoices() { return CurrentAudio().Configuration().numRealVoices; }
void AudioCommands::SetNumRealVoices(int value) { Reconfigure(&engine::audio::AudioConfiguration::numRealVoices, value); }
int AudioCommands::NumVirtualVoices() { return CurrentAudio().Configuration().numVirtualVoices; }
void AudioCommands::SetNumVirtualVoices(int value) {
    Reconfigure(&engine::audio::AudioConfiguration::numVirtualVoices, value);
}

void AudioCommands::DescribeCommands(engine::console::CommandSetBuilder<AudioCommands>& c) {
    c.Prefix("Audio")
        .Property("DriverCapabilities", &AudioCommands::DriverCapabilities)
        .Description(kSpeakerModes)
        .Property("DspTime", &AudioCommands::DspTime)
        .Description("Seconds of sound the output has mixed")
        .Property("GetSpatializerPluginName", &AudioCommands::GetSpatializerPluginName)
        .Description("The spatial sound plug-in in use; empty: none")
        .Method("Reset", &AudioCommands::Reset)
        .Description("Restarts the sound output with its configuration; whether a device is open afterwards")
        .Property("SpeakerMode", &AudioCommands::SpeakerMode, &AudioCommands::SetSpeakerMode)
        .Description(kSpeakerModes)
        .Property("SampleRate", &AudioCommands::SampleRate, &AudioCommands::SetSampleRate)
        .Description("Reads the rate the output runs at; writes the rate asked for")
        .Property("DspBufferSize", &AudioCommands::DspBufferSize, &AudioCommands::SetDspBufferSize)
        .Description("Frames mixed per buffer, a power of two from 64 to 16384")
        .Property("NumRealVoices", &AudioCommands::NumRealVoices, &AudioCommands::SetNumRealVoices)
        .Description("Sounds heard at once")
        .Property("NumVirtualVoices", &AudioCommands::NumVirtualVoices, &AudioCommands::SetNumVirtualVoices)
        .Description("Sounds that play on silently beyond the real voices");
}

} // namespace veltrane::extensions::console

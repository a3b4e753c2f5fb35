// "Audio.*" and "AudioMixer.*" on a real audio system (SDL's dummy driver):
// writes that change the configuration restart the output and writes that
// do not leave it alone; mixer parameters by the mixer's catalogued name,
// deferred in the first frame.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "console_fixture.hpp"
#include "engine/assets/asset_library.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/sound_file_writer.hpp"
#include "engine/core/engine_types.hpp"
#include "foundation/assets/standalone_asset_database_v2.hpp"
#include "foundation/foundation_types.hpp"

namespace {

using console_test::ConsoleFixture;
using veltrane::extensions::inspector::StandaloneAssetDatabaseV2;

class AudioCommandsTest : public ConsoleFixture {
protected:
    AudioCommandsTest() {
        engine::RegisterEngineTypes();
        veltrane::RegisterFoundationTypes();
        auto made = std::make_unique<engine::audio::AudioMixer>();
        made->SetName("Main Mixer");
        made->SetGroups({{"Master", "", 0.0f, "MasterVolume"}, {"Music", "Master", -4.0f, "MusicVolume"}});
        mixer = static_cast<engine::audio::AudioMixer*>(&library.Add(std::move(made)));
        const std::vector<float> hum(48000, 0.2f);
        engine::audio::WriteWaveFile(folder / "hum.wav", {hum, 1, 48000});
        auto clip = std::make_unique<engine::audio::AudioClip>();
        clip->LoadFromFile((folder / "hum.wav").string());
        hum_ = static_cast<engine::audio::AudioClip*>(&library.Add(std::move(clip)));
        StandaloneAssetDatabaseV2::SetInstance(StandaloneAssetDatabaseV2::Build(library));
    }
    ~AudioCommandsTest() override { StandaloneAssetDatabaseV2::ResetInstance(); }

    std::string Run(std::string_view line) { return console.Execute(line).value_or("(nothing)"); }
    engine::audio::VoiceId PlayLoop() { return audio->Play({.clip = hum_, .loop = true}); }

    engine::AssetLibrary library;
    engine::audio::AudioMixer* mixer = nullptr;
    engine::audio::AudioClip* hum_ = nullptr;
    std::unique_ptr<engine::audio::AudioSystem> audio;
};

engine::audio::AudioSystemDef Dummy() {
    engine::audio::AudioSystemDef def;
    def.driver = "dummy";
    return def;
}

TEST_F(AudioCommandsTest, WithoutAnAudioSystemTheCommandsSaySo) {
    EXPECT_THROW(console.Execute("Audio.SampleRate"), engine::InvalidOperationError);
}

TEST_F(AudioCommandsTest, AConfigurationWriteRestartsTheOutputOnlyWhenTheValueChanges) {
    audio = std::make_unique<engine::audio::AudioSystem>(engine, Dummy());
    EXPECT_EQ(Run("Audio.SampleRate"), "48000");
    EXPECT_EQ(Run("Audio.SpeakerMode"), "2");
    EXPECT_EQ(Run("Audio.DriverCapabilities"), "2");
    const auto voice = PlayLoop();

    console.Execute("Audio.SampleRate 48000");
    console.Execute("Audio.NumRealVoices 32");
    console.Execute("Audio.DspBufferSize 1024");
    EXPECT_TRUE(audio->IsPlaying(voice)) << "the same values: no reset";

    console.Execute("Audio.NumRealVoices 12");
    EXPECT_FALSE(audio->IsPlaying(voice)) << "a new value restarts the output";
    EXPECT_EQ(Run("Audio.NumRealVoices"), "12");
    console.Execute("Audio.SampleRate 44100");
    EXPECT_EQ(Run("Audio.SampleRate"), "44100") << "reads what the device runs at";
    console.Execute("Audio.SpeakerMode 1");
    EXPECT_EQ(audio->OutputChannels(), 1);
    EXPECT_EQ(Run("Audio.Reset"), "true");
    EXPECT_EQ(Run("Audio.GetSpatializerPluginName"), "");
}

TEST_F(AudioCommandsTest, ValuesTheOutputCannotTakeFailNamingTheSettingAndStopNothing) {
    audio = std::make_unique<engine::audio::AudioSystem>(engine, Dummy());
    const auto voice = PlayLoop();
    for (std::string_view line : {"Audio.SampleRate 0", "Audio.SampleRate 5000000", "Audio.DspBufferSize 1000",
                                  "Audio.DspBufferSize -1024", "Audio.NumRealVoices 0", "Audio.NumVirtualVoices -1",
                                  "Audio.SpeakerMode 8", "Audio.SpeakerMode -1"}) {
        EXPECT_THROW(console.Execute(line), engine::ArgumentOutOfRangeError) << line;
        EXPECT_TRUE(audio->IsPlaying(voice)) << line;
    }
    EXPECT_EQ(audio->Configuration(), engine::audio::DefaultAudioConfiguration());
}

TEST_F(AudioCommandsTest, TheAudioClockRunsWithTheOutput) {
    audio = std::make_unique<engine::audio::AudioSystem>(engine, Dummy());
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_GT(std::stod(Run("Audio.DspTime")), 0.05);
}

TEST_F(AudioCommandsTest, MixerParametersByNameAndInTheFirstFrameAfterIt) {
    // Frame 0: the start-up scripts' frame.
    console.Execute("AudioMixer.SetFloat \"Main Mixer\" MusicVolume -20");
    EXPECT_EQ(mixer->GetFloat("MusicVolume"), -4.0f) << "deferred";
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(mixer->GetFloat("MusicVolume"), -20.0f);
    EXPECT_EQ(Run("AudioMixer.GetFloat \"Main Mixer\" MusicVolume"), "-20");

    console.Execute("AudioMixer.SetFloat \"Main Mixer\" MusicVolume -7.5");
    EXPECT_EQ(mixer->GetFloat("MusicVolume"), -7.5f) << "at once after the first frame";
    EXPECT_EQ(Run("AudioMixer.GetFloat \"Main Mixer\" NoSuchVolume"), "0");
    try {
        console.Execute("AudioMixer.SetFloat \"Main Mixer\" NoSuchVolume -3");
        ADD_FAILURE() << "accepted";
    } catch (const engine::ArgumentError& e) {
        EXPECT_NE(std::string(e.what()).find("exposes no parameter 'NoSuchVolume' (it exposes: MasterVolume, MusicVolume)"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_THROW(console.Execute("AudioMixer.SetFloat \"No Mixer\" MusicVolume -3"), engine::console::CommandArgumentError);
}

} // namespace

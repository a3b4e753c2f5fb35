// The audio system on SDL's real mixer with its dummy driver (which plays
// in real time and throws the sound away) and its disk driver (which writes
// what it would have played to a file the test then listens to).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "engine/assets/asset_library.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "test_sounds.hpp"

namespace {

using namespace std::chrono_literals;
using engine::audio::AudioClip;
using engine::audio::AudioSystem;
using engine::audio::AudioSystemDef;
using engine::test::TemporaryFolder;

AudioSystemDef AudioDriverDef(const char* driver, int realVoices = 8, int virtualVoices = 8) {
    AudioSystemDef def;
    def.driver = driver;
    def.configuration.numRealVoices = realVoices;
    def.configuration.numVirtualVoices = virtualVoices;
    def.configuration.dspBufferSize = 512;
    return def;
}

class AudioSystemTest : public testing::Test {
protected:
    void SetUp() override { engine::RegisterEngineTypes(); }

    AudioClip& Tone(const char* name, double hz, double seconds) {
        auto clip = std::make_unique<AudioClip>();
        clip->LoadFromFile(engine::test::WriteToneWave(folder / (std::string(name) + ".wav"), hz, seconds).string());
        clip->SetName(name);
        return static_cast<AudioClip&>(library.Add(std::move(clip)));
    }

    TemporaryFolder folder;
    engine::AssetLibrary library;
    engine::Engine engine;
};

TEST_F(AudioSystemTest, AHeadlessRunHasNoDeviceSaysSoAtMostOnceAndPlaysNothing) {
    engine::LogCapture log;
    AudioClip& clip = Tone("beep", 440.0, 0.2);
    {
        AudioSystem first(engine);
        EXPECT_FALSE(first.HasOutput());
        EXPECT_TRUE(first.Play({.clip = &clip}).IsNull());
        EXPECT_EQ(first.DspTime(), 0.0);
    }
    engine::Engine second;
    AudioSystem again(second);
    EXPECT_FALSE(again.HasOutput());
    EXPECT_LE(log->Count("No sound device"), 1u) << "said once per process";
    EXPECT_EQ(log->Count("", engine::LogLevel::Warning), 0u);
}

TEST_F(AudioSystemTest, ASoundPlaysForItsLengthWithItsPositionRising) {
    AudioSystem audio(engine, AudioDriverDef("dummy"));
    ASSERT_TRUE(audio.HasOutput()) << "SDL's dummy driver always opens";
    EXPECT_EQ(audio.DriverName(), "dummy");
    AudioClip& clip = Tone("beep", 440.0, 0.4);

    const auto started = std::chrono::steady_clock::now();
    const auto voice = audio.Play({.clip = &clip});
    EXPECT_TRUE(audio.IsPlaying(voice)) << "playing while its clip is decoded";
    EXPECT_EQ(audio.Position(voice), 0.0);
    double last = 0.0;
    bool rose = false;
    ASSERT_TRUE(engine::test::RunFramesUntil(engine, [&] {
        const double now = audio.Position(voice);
        if (!audio.IsPlaying(voice)) return true;
        EXPECT_GE(now, last);
        EXPECT_LE(now, clip.Length() + 1e-6);
        rose |= now > last;
        last = now;
        return false;
    }));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_TRUE(rose);
    EXPECT_GT(took, 0.3) << "it takes about as long as the clip";
    EXPECT_LT(took, 3.0);
    EXPECT_EQ(audio.Position(voice), 0.0) << "an ended voice reads as none";
    EXPECT_GT(audio.DspTime(), 0.3);
}

TEST_F(AudioSystemTest, ALoopPlaysOnWithinItsLengthUntilStoppedAndPausingHoldsItsTime) {
    AudioSystem audio(engine, AudioDriverDef("dummy"));
    AudioClip& clip = Tone("hum", 220.0, 0.15);
    const auto voice = audio.Play({.clip = &clip, .loop = true});
    engine::test::RunFramesFor(engine, 400ms);
    EXPECT_TRUE(audio.IsPlaying(voice)) << "well past its length";
    EXPECT_LT(audio.Position(voice), clip.Length());

    audio.SetPaused(voice, true);
    engine::test::RunFramesFor(engine, 30ms);
    const double held = audio.Position(voice);
    engine::test::RunFramesFor(engine, 100ms);
    EXPECT_EQ(audio.Position(voice), held);
    EXPECT_FALSE(audio.IsPlaying(voice));
    EXPECT_TRUE(audio.IsPaused(voice));
    audio.SetPaused(voice, false);
    EXPECT_TRUE(audio.IsPlaying(voice));

    audio.Stop(voice);
    EXPECT_FALSE(audio.IsPlaying(voice));
    EXPECT_EQ(audio.HeardVoices(), 0);
}

TEST_F(AudioSystemTest, SoundsBeyondTheRealVoicesPlaySilentlyAndBeyondTheVirtualOnesNotAtAll) {
    AudioSystem audio(engine, AudioDriverDef("dummy", 1, 1));
    AudioClip& clip = Tone("beep", 440.0, 0.3);
    audio.Prepare(clip);
    ASSERT_TRUE(engine::test::RunFramesUntil(engine, [&] { return audio.IsPrepared(clip); }));

    const auto heard = audio.Play({.clip = &clip});
    const auto silent = audio.Play({.clip = &clip});
    const auto dropped = audio.Play({.clip = &clip});
    EXPECT_TRUE(audio.IsPlaying(heard));
    EXPECT_TRUE(audio.IsPlaying(silent));
    EXPECT_FALSE(audio.IsPlaying(dropped));
    EXPECT_TRUE(dropped.IsNull());
    EXPECT_EQ(audio.HeardVoices(), 1);
    EXPECT_EQ(audio.SilentVoices(), 1);
    engine::test::RunFramesFor(engine, 100ms);
    EXPECT_GT(audio.Position(silent), 0.05) << "a silent voice keeps its time";
    ASSERT_TRUE(engine::test::RunFramesUntil(engine, [&] { return !audio.IsPlaying(silent); }));
}

TEST_F(AudioSystemTest, AClipThatCannotBeDecodedLogsOneErrorNamingItsFileAndItsSoundsEnd) {
    AudioSystem audio(engine, AudioDriverDef("dummy"));
    AudioClip& clip = Tone("broken", 440.0, 0.2);
    // The file goes bad after it was loaded (a full disk, an editor saving over it).
    engine::test::WriteFile(clip.FilePath(), "RIFF....WAVEjunk");
    engine::LogCapture log;
    const auto first = audio.Play({.clip = &clip});
    ASSERT_TRUE(engine::test::RunFramesUntil(engine, [&] { return !audio.IsPlaying(first); }));
    const auto second = audio.Play({.clip = &clip});
    engine::test::RunFramesFor(engine, 50ms);
    EXPECT_FALSE(audio.IsPlaying(second));
    EXPECT_EQ(log->Count(clip.FilePath(), engine::LogLevel::Error), 1u);
}

TEST_F(AudioSystemTest, ResetRestartsTheOutputWithTheNewConfigurationAndRefusesABadOne) {
    AudioSystem audio(engine, AudioDriverDef("dummy"));
    AudioClip& clip = Tone("hum", 220.0, 0.2);
    const auto voice = audio.Play({.clip = &clip, .loop = true});
    engine::test::RunFramesFor(engine, 100ms);
    const double before = audio.DspTime();

    auto changed = audio.Configuration();
    changed.sampleRate = 22050;
    changed.numRealVoices = 4;
    ASSERT_TRUE(audio.Reset(changed));
    EXPECT_FALSE(audio.IsPlaying(voice)) << "a reset stops every sound";
    EXPECT_EQ(audio.OutputSampleRate(), 22050);
    EXPECT_EQ(audio.Configuration(), changed);
    EXPECT_GE(audio.DspTime(), before) << "the audio clock runs on over a reset";

    // Clips decode again for the new rate.
    const auto again = audio.Play({.clip = &clip});
    EXPECT_TRUE(audio.IsPlaying(again));

    auto bad = changed;
    bad.dspBufferSize = 1000;
    EXPECT_THROW(audio.Reset(bad), engine::ArgumentOutOfRangeError);
    bad = changed;
    bad.sampleRate = -1;
    EXPECT_THROW(audio.Reset(bad), engine::ArgumentOutOfRangeError);
    EXPECT_TRUE(audio.IsPlaying(again)) << "a refused configuration stops nothing";
}

TEST_F(AudioSystemTest, ASecondSystemWhileTheFirstHoldsTheDeviceRunsSilentWithAWarning) {
    AudioSystem audio(engine, AudioDriverDef("dummy"));
    engine::Engine other;
    engine::LogCapture log;
    AudioSystem second(other, AudioDriverDef("dummy"));
    EXPECT_TRUE(audio.HasOutput());
    EXPECT_FALSE(second.HasOutput());
    EXPECT_EQ(log->Count("already in use", engine::LogLevel::Warning), 1u);
}

// --- listening to the output ------------------------------------------------------

// Stretches of 10 ms windows louder than `threshold`: their RMS and pitch.
struct LoudStretch {
    std::size_t begin, end; // frames
    double rms, hz;
};

std::vector<LoudStretch> LoudStretches(const std::vector<std::int16_t>& pcm, int channels, int frequency, double threshold) {
    const std::size_t window = static_cast<std::size_t>(frequency / 100);
    const std::size_t frames = pcm.size() / static_cast<std::size_t>(channels);
    std::vector<LoudStretch> out;
    for (std::size_t at = 0; at + window <= frames; at += window) {
        if (engine::test::Rms(pcm, channels, at, at + window) < threshold) continue;
        if (!out.empty() && out.back().end == at) out.back().end = at + window;
        else out.push_back({at, at + window, 0.0, 0.0});
    }
    for (LoudStretch& s : out) {
        // The middle, away from the ramps at either end.
        const std::size_t margin = (s.end - s.begin) / 5;
        s.rms = engine::test::Rms(pcm, channels, s.begin + margin, s.end - margin);
        s.hz = engine::test::ToneFrequency(pcm, channels, frequency, s.begin + margin, s.end - margin);
    }
    std::erase_if(out, [&](const LoudStretch& s) { return s.end - s.begin < 4 * window; });
    return out;
}

TEST_F(AudioSystemTest, TheDiskDriverHearsEachSoundAtItsMixerGroupsVolume) {
    const auto output = folder / "output.raw";
    engine::test::ScopedEnvironmentVariable file("SDL_DISKAUDIOFILE", output.c_str());
    AudioClip& clip = Tone("note", 440.0, 0.3);
    engine::audio::AudioMixer mixer;
    mixer.SetGroups({{"Master", "", 0.0f, "MasterVolume"}, {"Music", "Master", 0.0f, "MusicVolume"}});
    int channels = 0, frequency = 0;
    {
        AudioSystem audio(engine, AudioDriverDef("disk"));
        ASSERT_TRUE(audio.HasOutput());
        channels = audio.OutputChannels();
        frequency = audio.OutputSampleRate();
        audio.Prepare(clip);
        ASSERT_TRUE(engine::test::RunFramesUntil(engine, [&] { return audio.IsPrepared(clip); }));
        for (const float volume : {0.0f, -80.0f, -6.0f}) {
            ASSERT_TRUE(mixer.SetFloat("MusicVolume", volume));
            const auto voice = audio.Play({.clip = &clip, .mixer = &mixer, .group = 1});
            ASSERT_TRUE(engine::test::RunFramesUntil(engine, [&] { return !audio.IsPlaying(voice); }));
            engine::test::RunFramesFor(engine, 60ms); // a gap of silence
        }
    }
    const auto pcm = engine::test::ReadDiskOutput(output);
    const auto loud = LoudStretches(pcm, channels, frequency, 0.01);
    ASSERT_EQ(loud.size(), 2u) << "the tone at 0 dB and at -6 dB, nothing at -80 dB";
    for (const LoudStretch& s : loud) {
        EXPECT_NEAR(s.hz, 440.0, 3.0);
        EXPECT_NEAR(static_cast<double>(s.end - s.begin) / frequency, 0.3, 0.05);
    }
    EXPECT_NEAR(loud[0].rms, 0.5 / std::sqrt(2.0), 0.03);
    EXPECT_NEAR(loud[1].rms / loud[0].rms, 0.501, 0.02) << "-6 dB halves the amplitude";
}

TEST_F(AudioSystemTest, ASourceLayersOneShotsOverItsClipAndStopsEverythingWhenDisabled) {
    AudioSystem audio(engine, AudioDriverDef("dummy"));
    AudioClip& music = Tone("music", 220.0, 2.0);
    AudioClip& click = Tone("click", 880.0, 0.1);
    engine::Scene& scene = engine.Scenes().CreateScene("audio");
    auto* source = scene.CreateRoot("Speaker").AddComponent<engine::audio::AudioSource>();
    source->Clip = &music;
    source->Loop = true;

    source->Play();
    source->PlayOneShot(&click);
    engine::test::RunFramesFor(engine, 250ms);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_GT(source->Time(), 0.1f) << "Time is the clip's, which the one-shot did not interrupt";
    EXPECT_EQ(audio.HeardVoices(), 1) << "the click has ended";

    source->SetVolume(std::nanf(""));
    EXPECT_EQ(source->Volume(), 0.0f);
    source->GetSceneObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio.HeardVoices() + audio.SilentVoices(), 0);
}

} // namespace

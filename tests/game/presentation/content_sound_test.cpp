// The exhibit's own sounds: the content holds a playlist of calm pieces,
// the five effects and the mixer they go through; and the music is really
// heard. Played by the scene's kind of music player through SDL's disk
// driver, the output carries music (stereo, neither silent nor clipped)
// once the first piece has faded in, and muting the music group silences it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "audio_fixture.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "game/presentation/mixer_volume_setter.hpp"
#include "game/presentation/music_player.hpp"

namespace {

using namespace std::chrono_literals;

const char* const kMusic[] = {"kelp_lullaby", "tide_pool_drift", "blue_hour_reef"};
const char* const kEffects[] = {"button", "dice", "success", "failure", "death"};

engine::AssetLibrary& Content() {
    static engine::AssetLibrary* library = [] {
        engine::RegisterEngineTypes();
        auto* loaded = new engine::AssetLibrary(); // shared by the tests of this file, for the whole run
        (void)loaded->LoadDirectory(CORALIND_CONTENT_DIR);
        return loaded;
    }();
    return *library;
}

TEST(ContentSoundTest, ThePlaylistTheEffectsAndTheMixerAreThere) {
    for (const char* name : kMusic) {
        const auto* clip = Content().Find<engine::audio::AudioClip>(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Channels(), 2) << name;
        EXPECT_GT(clip->Length(), 45.0f) << name << " is a whole piece";
        EXPECT_LT(clip->Length(), 180.0f) << name;
    }
    for (const char* name : kEffects) {
        const auto* clip = Content().Find<engine::audio::AudioClip>(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_LT(clip->Length(), 3.5f) << name << " is short";
    }
    const auto* mixer = Content().Find<engine::audio::AudioMixer>("Main Mixer");
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->ExposedParameters(), (std::vector<std::string>{"MasterVolume", "MusicVolume", "EffectsVolume"}));
}

// Where SDL's disk driver writes; set up before the fixture opens the device.
struct DiskCapture {
    engine::test::TemporaryFolder captureFolder;
    engine::test::ScopedEnvironmentVariable file{"SDL_DISKAUDIOFILE", (captureFolder / "out.raw").c_str()};
};

engine::audio::AudioSystemDef DiskOutput() {
    engine::audio::AudioSystemDef def;
    def.driver = "disk";
    return def;
}

class HeardMusicTest : protected DiskCapture, public audio_test::AudioFixture {
protected:
    HeardMusicTest() : AudioFixture(DiskOutput()) {}
};

TEST_F(HeardMusicTest, TheMusicIsHeardAndMutingItsGroupSilencesIt) {
    auto* mixer = Content().Find<engine::audio::AudioMixer>("Main Mixer");
    ASSERT_NE(mixer, nullptr);
    ASSERT_TRUE(mixer->SetFloat("MusicVolume", -3.0f));
    engine::SceneObject& object = scene->CreateRoot("Music");
    object.SetActive(false);
    auto* source = object.AddComponent<engine::audio::AudioSource>();
    source->Mixer = mixer;
    source->OutputGroup = "Music";
    auto* player = object.AddComponent<project::MusicPlayer>();
    player->Source = source;
    for (const char* name : kMusic) player->Tracks.emplace_back(Content().Find<engine::audio::AudioClip>(name));
    auto* volume = object.AddComponent<project::MixerVolumeSetter>();
    volume->Mixer = mixer;
    volume->MixerParameter = "MusicVolume";
    object.SetActive(true);

    // The piece starts once decoded; it fades in over its first 3 seconds.
    ASSERT_TRUE(RunUntil([&] { return source->IsPlaying() && audio->HeardVoices() == 1; }));
    const double started = audio->DspTime();
    ASSERT_TRUE(RunUntil([&] { return audio->DspTime() > started + 4.0; }, 10s));
    volume->Mute();
    const double muted = audio->DspTime();
    ASSERT_TRUE(RunUntil([&] { return audio->DspTime() > muted + 0.5; }, 5s));
    const int channels = audio->OutputChannels(), rate = audio->OutputSampleRate();
    audio.reset(); // closes the device and the file
    mixer->SetFloat("MusicVolume", -3.0f);

    const auto pcm = engine::test::ReadDiskOutput(captureFolder / "out.raw");
    const auto frameAt = [&](double seconds) { return static_cast<std::size_t>(seconds * rate); };
    const std::size_t from = frameAt(started + 3.0), to = frameAt(started + 3.9);
    ASSERT_GT(pcm.size(), to * static_cast<std::size_t>(channels));
    const double level = engine::test::Rms(pcm, channels, from, to);
    EXPECT_GT(20.0 * std::log10(level), -40.0) << "music, not silence";
    EXPECT_LT(20.0 * std::log10(level), -12.0) << "calm background music, not a blare";
    int peak = 0;
    double sides = 0.0;
    for (std::size_t f = from; f < to; ++f) {
        const int l = pcm[f * 2], r = pcm[f * 2 + 1];
        peak = std::max({peak, std::abs(l), std::abs(r)});
        sides += std::abs(l - r);
    }
    EXPECT_LT(peak, 32000) << "never clipped";
    EXPECT_GT(sides / static_cast<double>(to - from), 20.0) << "a stereo mix, not one channel twice";

    const double silenced = engine::test::Rms(pcm, channels, frameAt(muted + 0.15), frameAt(muted + 0.45));
    EXPECT_LT(silenced, 1e-4) << "-80 dB is silence";
}

} // namespace

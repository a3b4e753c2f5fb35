// Mixers: what a good file builds, what each fault in a group list
// reports, and how the exposed parameters move the gains the sound thread
// reads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/assets/asset_library.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/decibels.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/core/errors.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/log/scoped_test_files.hpp"

namespace {

using engine::audio::AudioMixer;
using engine::audio::AudioMixerGroup;

std::string MixerAssetFile(const std::string& groups) {
    return R"({"type": "AudioMixer", "name": "Mix", "fields": {"Groups": )" + groups + "}}";
}

const char* kGoodMixerGroups = R"([
    {"Name": "Master", "ExposedAs": "MasterVolume"},
    {"Name": "Music", "Parent": "Master", "Volume": -6, "ExposedAs": "MusicVolume"},
    {"Name": "Effects", "Volume": -3},
    {"Name": "Clicks", "Parent": "Effects", "ExposedAs": "ClickVolume"}])";

TEST(AudioMixerTest, AFileBuildsItsTreeWithVolumesAndExposedNames) {
    engine::RegisterEngineTypes();
    engine::test::TemporaryFolder content;
    content.Write("mix.asset.json", MixerAssetFile(kGoodMixerGroups));
    engine::AssetLibrary library;
    ASSERT_TRUE(library.LoadDirectory(content.Path()).errors.empty());
    const auto* mixer = library.Find<AudioMixer>("Mix");
    ASSERT_NE(mixer, nullptr);

    EXPECT_EQ(mixer->ExposedParameters(), (std::vector<std::string>{"MasterVolume", "MusicVolume", "ClickVolume"}));
    EXPECT_EQ(mixer->GetFloat("MusicVolume"), -6.0f);
    EXPECT_EQ(mixer->GetFloat("Effects"), std::nullopt) << "group names are not parameters";
    // Clicks -> Effects (-3 dB) -> Master (0 dB).
    EXPECT_NEAR(mixer->Gains()->ChainGain(mixer->FindGroup("Clicks")), engine::audio::DecibelsToGain(-3.0f), 1e-6);
    EXPECT_NEAR(mixer->Gains()->ChainGain(mixer->FindGroup("Music")), engine::audio::DecibelsToGain(-6.0f), 1e-6);
}

struct BadMixerGroups {
    const char* name;
    const char* groups;
    const char* says;
};

class AudioMixerFileTest : public testing::TestWithParam<BadMixerGroups> {};

TEST_P(AudioMixerFileTest, IsLeftOutNamingTheGroupAtFault) {
    engine::RegisterEngineTypes();
    engine::test::TemporaryFolder content;
    content.Write("mix.asset.json", MixerAssetFile(GetParam().groups));
    engine::LogCapture log;
    engine::AssetLibrary library;
    const auto report = library.LoadDirectory(content.Path());
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("mix.asset.json"), std::string::npos) << report.errors[0];
    EXPECT_NE(report.errors[0].find(GetParam().says), std::string::npos) << report.errors[0];
    EXPECT_EQ(library.Find<AudioMixer>("Mix"), nullptr) << "nothing is half-loaded";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AudioMixerFileTest,
    testing::Values(BadMixerGroups{"NoGroups", "[]", "at least one group"},
                    BadMixerGroups{"NotAList", R"({"Name": "Master"})", "expects a list of groups"},
                    BadMixerGroups{"Unnamed", R"([{"Name": "Master"}, {"Volume": -3}])", "Groups[1]"},
                    BadMixerGroups{"TwiceTheSameName", R"([{"Name": "Master"}, {"Name": "Master", "Parent": "Master"}])",
                              "used twice"},
                    BadMixerGroups{"ParentAfterward", R"([{"Name": "Master"}, {"Name": "A", "Parent": "B"}, {"Name": "B"}])",
                              "parent 'B' of 'A'"},
                    BadMixerGroups{"RootWithParent", R"([{"Name": "Master", "Parent": "Other"}])", "the root"},
                    BadMixerGroups{"TooLoud", R"([{"Name": "Master", "Volume": 40}])", "between -80 and 20 dB"},
                    BadMixerGroups{"ExposedTwice", R"([{"Name": "Master", "ExposedAs": "V"}, {"Name": "A", "ExposedAs": "V"}])",
                              "exposed name 'V'"},
                    BadMixerGroups{"UnknownField", R"([{"Name": "Master", "Gain": 2}])", "has no field 'Gain'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioMixerTest, SetFloatClampsToSilenceAndTheLoudestAndRefusesWhatIsNotANumber) {
    AudioMixer mixer;
    mixer.SetGroups({{"Master", "", 0.0f, "MasterVolume"}, {"Music", "Master", -10.0f, "MusicVolume"}});
    const int music = mixer.FindGroup("Music");

    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -6.0f));
    EXPECT_NEAR(mixer.Gains()->ChainGain(music), 0.501187f, 1e-5);
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -1000.0f));
    EXPECT_EQ(mixer.GetFloat("MusicVolume"), -80.0f);
    EXPECT_EQ(mixer.Gains()->ChainGain(music), 0.0f) << "-80 dB is silence";
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", std::numeric_limits<float>::infinity()));
    EXPECT_EQ(mixer.GetFloat("MusicVolume"), 20.0f);
    EXPECT_THROW(mixer.SetFloat("MusicVolume", std::nanf("")), engine::ArgumentOutOfRangeError);
    EXPECT_EQ(mixer.GetFloat("MusicVolume"), 20.0f) << "a refused value changes nothing";

    EXPECT_FALSE(mixer.SetFloat("NoSuchVolume", -3.0f));
    EXPECT_FALSE(mixer.SetFloat("", -3.0f));
    // The root scales every child.
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -80.0f));
    EXPECT_EQ(mixer.Gains()->ChainGain(music), 0.0f);
}

TEST(AudioMixerTest, ReplacingTheGroupsChecksThemFirstAndAMixerMadeInCodeHasAMaster) {
    AudioMixer mixer;
    EXPECT_EQ(mixer.ExposedParameters(), std::vector<std::string>{"MasterVolume"});
    EXPECT_THROW(mixer.SetGroups({{"A", "", 0.0f, ""}, {"B", "C", 0.0f, ""}}), engine::ArgumentError);
    EXPECT_EQ(mixer.Groups().size(), 1u) << "a refused list changes nothing";
}

} // namespace

// Setting, muting and unmuting one exposed mixer volume, at once and along
// a tween preset on real time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/audio_mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "foundation/tween/tweener_settings.hpp"
#include "game/presentation/mixer_volume_setter.hpp"

namespace {

using project::MixerVolumeSetter;

class MixerVolumeSetterTest : public testing::Test {
protected:
    MixerVolumeSetterTest() {
        mixer.SetGroups({{"Master", "", 0.0f, "MasterVolume"}, {"Music", "Master", -6.0f, "MusicVolume"}});
        engine::SceneObject& object = engine.Scenes().ActiveScene().CreateRoot("Volume");
        setter = object.AddComponent<MixerVolumeSetter>();
        setter->Mixer = &mixer;
        setter->MixerParameter = "MusicVolume";
        setter->OnMute.AddListener([this] { ++mutes; });
        setter->OnUnmute.AddListener([this] { ++unmutes; });
        ramp.Duration = 1.0f;
    }

    void RunSeconds(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) engine.RunFrame();
    }
    [[nodiscard]] float Volume() const { return *mixer.GetFloat("MusicVolume"); }

    engine::Engine engine;
    engine::audio::AudioMixer mixer;
    veltrane::extensions::tween::TweenerSettings ramp;
    MixerVolumeSetter* setter = nullptr;
    int mutes = 0, unmutes = 0;
};

TEST_F(MixerVolumeSetterTest, WithoutAPresetChangesAreImmediate) {
    setter->SetValue(-12.0f);
    EXPECT_EQ(Volume(), -12.0f);
    EXPECT_EQ(setter->GetValue(), -12.0f);
    EXPECT_EQ(setter->MixerParameters(), (std::vector<std::string>{"MasterVolume", "MusicVolume"}));
    setter->MixerParameter = "NoSuchVolume";
    EXPECT_EQ(setter->GetValue(), 0.0f);
    setter->SetValue(-30.0f);
    EXPECT_EQ(Volume(), -12.0f) << "a parameter the mixer lacks changes nothing";
}

TEST_F(MixerVolumeSetterTest, MuteSavesTheVolumeAndRampsToSilenceAndUnmuteRampsBack) {
    setter->Tween = &ramp;
    setter->Mute();
    EXPECT_EQ(mutes, 1);
    EXPECT_TRUE(setter->IsMuted());
    EXPECT_EQ(setter->preMuteVolume, -6.0f);
    RunSeconds(0.5);
    EXPECT_LT(Volume(), -20.0f);
    EXPECT_GT(Volume(), -70.0f) << "half-way along the ramp";
    RunSeconds(0.6);
    EXPECT_EQ(Volume(), -80.0f);

    setter->Unmute();
    EXPECT_EQ(unmutes, 1);
    EXPECT_FALSE(setter->IsMuted());
    RunSeconds(1.1);
    EXPECT_FLOAT_EQ(Volume(), -6.0f);
}

TEST_F(MixerVolumeSetterTest, MutingTwiceKeepsTheFirstSavedVolumeSoUnmuteRestoresIt) {
    setter->Mute();
    setter->Mute();
    EXPECT_EQ(mutes, 2);
    EXPECT_EQ(setter->preMuteVolume, -6.0f) << "not the -80 of the first mute";
    setter->Unmute();
    EXPECT_EQ(Volume(), -6.0f);
}

TEST_F(MixerVolumeSetterTest, UnmuteWhenNotMutedSetsZeroAndToggleMuteAlternates) {
    setter->Unmute();
    EXPECT_EQ(Volume(), 0.0f);
    setter->ToggleMute();
    EXPECT_EQ(Volume(), -80.0f);
    setter->ToggleMute();
    EXPECT_EQ(Volume(), 0.0f);
    EXPECT_EQ(mutes, 1);
    EXPECT_EQ(unmutes, 2);
}

TEST_F(MixerVolumeSetterTest, ANewValueReplacesARunningRampFromWhereItStood) {
    setter->Tween = &ramp;
    setter->SetValue(-66.0f);
    RunSeconds(0.5);
    const float reached = Volume();
    ASSERT_LT(reached, -6.0f);
    ASSERT_GT(reached, -66.0f);
    setter->Tween = nullptr;
    setter->SetValue(-20.0f);
    EXPECT_EQ(Volume(), -20.0f);
    RunSeconds(1.0);
    EXPECT_EQ(Volume(), -20.0f) << "the old ramp stopped where it was";

    // Another setter's ramp on the same mixer goes too.
    MixerVolumeSetter* other = engine.Scenes().ActiveScene().CreateRoot("Other").AddComponent<MixerVolumeSetter>();
    other->Mixer = &mixer;
    other->MixerParameter = "MasterVolume";
    other->Tween = &ramp;
    other->SetValue(-40.0f);
    setter->SetValue(-10.0f);
    RunSeconds(1.2);
    EXPECT_EQ(*mixer.GetFloat("MasterVolume"), 0.0f);
}

TEST_F(MixerVolumeSetterTest, RampsRunWhileTheGameIsPaused) {
    setter->Tween = &ramp;
    engine.GetTime().SetTimeScale(0.0f);
    setter->SetValue(-30.0f);
    RunSeconds(1.1);
    EXPECT_FLOAT_EQ(Volume(), -30.0f);
}

} // namespace

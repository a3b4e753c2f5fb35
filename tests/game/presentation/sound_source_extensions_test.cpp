// Waiting for a sound to end: the clip's own and a one-shot, cancelled
// waits that leave the sound playing, and a source without a device.
#include <gtest/gtest.h>

#include <chrono>

#include "audio_fixture.hpp"
#include "engine/tasks/cancellation.hpp"
#include "game/presentation/sound_source_extensions.hpp"

namespace {

using namespace std::chrono_literals;
using engine::TaskStatus;
namespace sse = project::SoundSourceExtensions;

class SoundSourceExtensionsTest : public audio_test::AudioFixture {};

TEST_F(SoundSourceExtensionsTest, EachWaitEndsWhenItsSoundHasEnded) {
    engine::audio::AudioSource& source = Speaker();
    source.Clip = &Tone("note", 440, 0.25);
    const auto started = std::chrono::steady_clock::now();
    const auto own = sse::PlayAsync(source);
    EXPECT_EQ(own.Status(), TaskStatus::Pending);
    ASSERT_TRUE(RunUntil([&] { return own.IsCompleted(); }));
    EXPECT_EQ(own.Status(), TaskStatus::Succeeded);
    EXPECT_GT(std::chrono::steady_clock::now() - started, 200ms);
    EXPECT_FALSE(source.IsPlaying());

    const auto shot = sse::PlayOneShotAsync(source, Tone("blip", 880, 0.15));
    ASSERT_TRUE(RunUntil([&] { return shot.IsCompleted(); }));
    EXPECT_EQ(shot.Status(), TaskStatus::Succeeded);
}

TEST_F(SoundSourceExtensionsTest, ACancelledWaitEndsAsCancelledAndTheSoundPlaysOn) {
    engine::audio::AudioSource& source = Speaker();
    engine::CancellationSource stop;
    const auto shot = sse::PlayOneShotAsync(source, Tone("long", 220, 2.0), stop.Token());
    RunFor(50ms);
    stop.Cancel();
    ASSERT_TRUE(RunUntil([&] { return shot.IsCompleted(); }, 1s));
    EXPECT_EQ(shot.Status(), TaskStatus::Cancelled);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(SoundSourceExtensionsTest, ASourceThatDiesEndsItsWaitAsCancelled) {
    engine::audio::AudioSource& source = Speaker();
    const auto shot = sse::PlayOneShotAsync(source, Tone("long", 220, 2.0));
    engine::Destroy(&source.GetSceneObject());
    ASSERT_TRUE(RunUntil([&] { return shot.IsCompleted(); }, 1s));
    EXPECT_EQ(shot.Status(), TaskStatus::Cancelled);
    EXPECT_EQ(audio->HeardVoices(), 0) << "and what it played stopped with it";
}

class SilentSoundSourceExtensionsTest : public audio_test::AudioFixture {
protected:
    SilentSoundSourceExtensionsTest() : AudioFixture(engine::audio::AudioSystemDef{}) {}
};

TEST_F(SilentSoundSourceExtensionsTest, WithoutADeviceTheWaitEndsAtOnce) {
    engine::audio::AudioSource& source = Speaker();
    EXPECT_EQ(sse::PlayOneShotAsync(source, Tone("note", 440, 1.0)).Status(), TaskStatus::Succeeded);
    EXPECT_FALSE(source.IsPlaying());
}

} // namespace

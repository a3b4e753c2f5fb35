// The game's sound effects: a click for presses of buttons that take them,
// and the cues the game loop's notifications play.
#include <gtest/gtest.h>

#include "audio_fixture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/presentation/game_sounds.hpp"

namespace {

using project::presentation::GameSounds;

class GameSoundsTest : public audio_test::AudioFixture {
protected:
    GameSoundsTest() {
        ui.SetScreenSource([] { return engine::ui::ScreenInfo{1920, 1080, 96}; });
        events = scene->CreateRoot("EventSystem").AddComponent<engine::ui::EventSystem>();
        engine::SceneObject& object = scene->CreateRoot("Sounds");
        object.SetActive(false);
        source = object.AddComponent<engine::audio::AudioSource>();
        sounds = object.AddComponent<GameSounds>();
        sounds->Source = source;
        sounds->ButtonClip = &Tone("click", 2000, 0.05);
        sounds->SuccessClip = &Tone("success", 660, 0.3);
        sounds->FailureClip = &Tone("failure", 180, 0.3);
        object.SetActive(true);
        button = scene->CreateRoot("Button").AddComponent<engine::ui::Button>();
    }

    engine::ui::UiSystem ui{engine}; // where the sounds find the event system
    engine::ui::EventSystem* events = nullptr;
    engine::audio::AudioSource* source = nullptr;
    GameSounds* sounds = nullptr;
    engine::ui::Button* button = nullptr;
};

TEST_F(GameSoundsTest, ClipsAreDecodedAheadAndAButtonPressClicks) {
    ASSERT_TRUE(RunUntil([&] { return audio->IsPrepared(*sounds->ButtonClip); })) << "decoded when enabled";
    events->ClickDelivered.Invoke(button->GetSceneObject());
    EXPECT_EQ(audio->HeardVoices(), 1) << "heard at once, not a frame later";
    ASSERT_TRUE(RunUntil([&] { return !source->IsPlaying(); }));

    button->Interactable = false;
    events->ClickDelivered.Invoke(button->GetSceneObject());
    EXPECT_FALSE(source->IsPlaying()) << "a button that does not take the press makes no sound";
    events->ClickDelivered.Invoke(events->GetSceneObject());
    EXPECT_FALSE(source->IsPlaying()) << "nor does a click on what is not a button";
}

TEST_F(GameSoundsTest, TheOutcomePicksItsClipAndAMissingClipPlaysNothing) {
    sounds->PlayOutcome(false);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    sounds->PlayDeath(); // no death clip set
    EXPECT_FALSE(source->IsPlaying());
    sounds->GetSceneObject().SetActive(false);
    events->ClickDelivered.Invoke(button->GetSceneObject());
    EXPECT_EQ(events->ClickDelivered.RuntimeCount(), 0u) << "stops listening when disabled";
}

} // namespace

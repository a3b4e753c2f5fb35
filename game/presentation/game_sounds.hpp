// GameSounds: the exhibit's sound effects, played as one-shots on one
// source: a soft click for every press of an interface button that takes
// it, and the dice, success, failure and death sounds, which the scene
// wires to the game loop's notifications (PlayDice, PlayOutcome, PlayDeath).
//
// Every clip is decoded when the component is enabled, so the first press
// is heard at once. A missing clip plays nothing. Main thread only.
#pragma once

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace engine::ui {
class EventSystem;
}

namespace project::presentation {

class GameSounds final : public engine::Component {
    ENGINE_OBJECT(GameSounds, engine::Component)

public:
    engine::Ref<engine::audio::AudioSource> Source;
    engine::Ref<engine::audio::AudioClip> ButtonClip;
    engine::Ref<engine::audio::AudioClip> DiceClip;
    engine::Ref<engine::audio::AudioClip> SuccessClip;
    engine::Ref<engine::audio::AudioClip> FailureClip;
    engine::Ref<engine::audio::AudioClip> DeathClip;

    void PlayButton();
    void PlayDice();
    void PlayOutcome(bool success);
    void PlayDeath();

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    static void Describe(engine::TypeBuilder<GameSounds>& t);

private:
    void Play(const engine::Ref<engine::audio::AudioClip>& clip);
    void ListenForClicks();

    engine::Ref<engine::ui::EventSystem> events_;
    engine::Event<engine::SceneObject&>::ListenerId clickListener_ = 0;
};

} // namespace project::presentation

#include "game/presentation/game_sounds.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"

namespace project::presentation {

void GameSounds::Describe(engine::TypeBuilder<GameSounds>& t) {
    t.Field("Source", &GameSounds::Source)
        .Field("ButtonClip", &GameSounds::ButtonClip)
        .Field("DiceClip", &GameSounds::DiceClip)
        .Field("SuccessClip", &GameSounds::SuccessClip)
        .Field("FailureClip", &GameSounds::FailureClip)
        .Field("DeathClip", &GameSounds::DeathClip)
        .Method("PlayButton", &GameSounds::PlayButton)
        .Method("PlayDice", &GameSounds::PlayDice)
        .Method("PlayOutcome", &GameSounds::PlayOutcome)
        .Method("PlayDeath", &GameSounds::PlayDeath);
}

void GameSounds::Play(const engine::Ref<engine::audio::AudioClip>& clip) {
    if (engine::audio::AudioSource* source = Source.Get()) source->PlayOneShot(clip.Get());
}

void GameSounds::PlayButton() { Play(ButtonClip); }
void GameSounds::PlayDice() { Play(DiceClip); }
void GameSounds::PlayOutcome(bool success) { Play(success ? SuccessClip : FailureClip); }
void GameSounds::PlayDeath() { Play(DeathClip); }

void GameSounds::OnEnable() {
    if (const engine::audio::AudioSource* source = Source.Get())
        for (const auto* clip : {&ButtonClip, &DiceClip, &SuccessClip, &FailureClip, &DeathClip}) source->Preload(clip->Get());
    ListenForClicks();
}

// The event system may come later in the scene than this component.
void GameSounds::OnStart() { ListenForClicks(); }

void GameSounds::ListenForClicks() {
    if (events_) return;
    engine::ui::EventSystem* events = engine::ui::EventSystem::Of(*this);
    if (!events) return;
    events_ = events;
    clickListener_ = events->ClickDelivered.AddListener([this](engine::SceneObject& clicked) {
        const auto* button = clicked.GetComponent<engine::ui::Button>();
        if (button && button->IsInteractable()) PlayButton();
    });
}

void GameSounds::OnDisable() {
    if (engine::ui::EventSystem* events = events_.Get()) events->ClickDelivered.RemoveListener(clickListener_);
    events_.Reset();
}

} // namespace project::presentation

// GameLoop: the turn loop. One turn, in one line:
//   draw -> cutscene set-up -> (creature: intro, 1 s, decision, roll, encounter
//   cutscene, summary dialog, chat) or (event: intro, effects, event dialog)
//   -> outro -> hunger -> fact dialog -> cutscene clean-up and bars -> return
//   swim -> death -> caps -> 3 s.
// The chat gets a creature's draw message when it is drawn, and an event's
// (with its effects) once the event's dialog has closed.
// The steps from the branch to the fact dialog are protected: whatever ends
// them, the cutscene is cleaned up and the bars updated before a failure or
// a cancellation travels on.
//
// Draws from the seeded generator, in order: the decision handler's default
// decision, then the die (creature turns only). Cards go back into the deck
// through ListExtensions::InsertAtRandom, which draws from the shared source.
#include <algorithm>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "engine/assets/texture.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/value_type.hpp"
#include "engine/tasks/waits.hpp"
#include "engine/ui/image.hpp"
#include "foundation/text/number_format.hpp"
#include "game/rules/animal.hpp"
#include "game/rules/cutscene_player.hpp"
#include "game/rules/event.hpp"
#include "game/rules/game_loop.hpp"
#include "game/rules/list_extensions.hpp"
#include "game/rules/signed_whole_number.hpp"
#include "game/ui/decision_handler.hpp"
#include "game/ui/popup_dialog.hpp"
#include "game/ui/post_encounter_window.hpp"

namespace project {

using namespace std::chrono_literals;
using cards::Animal;
using veltrane::formatproviders::ToShortestString;

// The working values of one turn.
struct GameLoop::Turn {
    // Points at a shared card asset and is never owned here. While the turn runs, the card is in
    // neither pile until the encounter or event code puts it into one.
    const cards::Card* card = nullptr;
    // The copy of the card's cutscene template, and its player (valid while
    // the copy lives).
    engine::Ref<engine::SceneObject> cutsceneCopy;
    ICutscenePlayer* cutscene = nullptr;
    // Cleared only by a successful Eat.
    bool hunger = true;
};

namespace {

// Every line break of the additional text turned into a space, for the chat.
std::string OnOneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// The card's picture into a dialog's content picture.
void ShowIcon(ui::PopupDialog& dialog, const cards::Card& card) {
    // Leaves the dialog as it is when it has no content picture.
    if (engine::ui::Image* image = dialog.ContentImage.Get()) image->SetSprite(card.Icon.Get());
}

} // namespace

engine::FrameTask<void> GameLoop::CoreGameplayLoopAsync(engine::CancellationToken cancellationToken) {
    try {
        if (!GameState) throw engine::InvalidOperationError("The turn loop needs a game: InitializeGameState comes first");
        if (ui::DecisionHandler* handler = DecisionHandler.Get()) handler->HideButtons({}, true);
        RaiseBars();
        while (!cancellationToken.IsCancellationRequested()) co_await PlayTurnAsync(cancellationToken);
    } catch (const engine::OperationCancelledError&) {
        // A reset or the application quitting: the loop ends quietly.
    } catch (...) {
        RestartAfterFailure(std::current_exception());
    }
}

engine::FrameTask<void> GameLoop::PlayTurnAsync(engine::CancellationToken token) {
    // 1. Draw.
    if (GameState->DeckCount() == 0) throw engine::InvalidOperationError("No cards left");
    Turn turn;
    turn.card = GameState->PickCard();
    // An event's draw message opens its own dialog; the feed gets it once
    // that has closed, so the two never show the same words side by side.
    if (!dynamic_cast<const cards::Event*>(turn.card)) ChatMessageEvent.Invoke(turn.card->DrawChatMessageFormatted());

    // 2. Cutscene set-up.
    if (const engine::SceneObject* cutsceneTemplate = turn.card->CutsceneManager.Get()) {
        engine::SceneObject& copy = engine::Instantiate(*cutsceneTemplate);
        turn.cutscene = copy.GetComponent<ICutscenePlayer>();
        if (!turn.cutscene) {
            engine::Destroy(&copy);
            throw engine::InvalidOperationError(
                fmt::format("The cutscene template '{}' of the card {} has no cutscene component on its root",
                            cutsceneTemplate->GetName(), turn.card->GetName()));
        }
        turn.cutsceneCopy = copy;
        if (engine::SceneObject* octopus = CurrentOctopus.Get()) {
            engine::Transform& placement = octopus->GetTransform();
            placement.SetParent(&turn.cutscene->OctopusParent(), false);
            placement.SetLocalPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }

    // 3.-8. The protected block.
    std::exception_ptr failure;
    try {
        if (const auto* animal = dynamic_cast<const Animal*>(turn.card))
            co_await PlayEncounterAsync(turn, *animal, token);
        else if (const auto* eventCard = dynamic_cast<const cards::Event*>(turn.card))
            co_await PlayEventAsync(turn, *eventCard, token);

        if (turn.cutscene) co_await turn.cutscene->PlayOutroAsync(token);

        if (turn.hunger) {
            GameState->Health -= HealthLossPerTurn;
            ChatMessageEvent.Invoke(Coloured("-" + ToShortestString(HealthLossPerTurn) + " Health due to hunger", false));
        }

        token.ThrowIfCancellationRequested();
        const std::string fact = turn.card->ScholarMessageFormatted();
        ScholarMessageLog(fact);
        if (ui::PopupDialog* window = ScholarMessageWindow.Get())
            (void)co_await window->DisplayDialogAsync("Did you know?", fact, 20s, false, {}, token, std::vector<std::string>{});
    } catch (...) {
        failure = std::current_exception();
    }

    // 9. Clean-up, always.
    if (turn.cutsceneCopy.WasSet()) CleanUpCutscene(turn);
    UpdateBars();
    if (failure) std::rethrow_exception(failure);

    // 10.-13. Where the octopus goes.
    token.ThrowIfCancellationRequested();
    const bool dead = GameState->Health <= 0.0f;
    if (engine::SceneObject* octopus = CurrentOctopus.Get()) {
        engine::Transform& placement = octopus->GetTransform();
        if (engine::Transform* heaven = OctopusHeavenTransform.Get()) {
            const glm::vec3 at = placement.Position();
            heaven->SetPosition(glm::vec3(at.x, heaven->Position().y, at.z));
        }
        if (dead)
            co_await MoveAsync(placement, OctopusHeavenTransform.Get(), OctopusResetHeavenPositionTween.Get(),
                               OctopusResetHeavenRotationTween.Get(), token);
        else
            co_await MoveAsync(placement, OctopusRestTransform.Get(), OctopusResetRestPositionTween.Get(),
                               OctopusResetRestRotationTween.Get(), token);
    }
    token.ThrowIfCancellationRequested();

    // 14. Death.
    if (dead) co_await DieAsync(token);

    // 15. Caps.
    GameState->Health = std::clamp(GameState->Health, 0.0f, 10.0f);
    GameState->Population = std::clamp(GameState->Population, 0.0f, 10.0f);
    ++turnsPlayed_;
    failuresInARow_ = 0;

    // 16. The pause before the next turn.
    co_await engine::Delay(3s, engine::TimeKind::Game, engine::FramePhase::Update, token);
    token.ThrowIfCancellationRequested();
}

engine::FrameTask<void> GameLoop::PlayEncounterAsync(Turn& turn, const Animal& animal, engine::CancellationToken token) {
    if (turn.cutscene) {
        turn.cutscene->Initialise(animal);
        co_await turn.cutscene->PlayIntroAsync(token);
    }
    co_await engine::Delay(1s, engine::TimeKind::Game, engine::FramePhase::Update, token);

    ui::DecisionHandler* handler = DecisionHandler.Get();
    if (!handler) throw engine::InvalidOperationError("No DecisionHandler is set, so no decision can be asked");
    DecisionType decision = DecisionType::Eat;
    std::exception_ptr cancelled;
    try {
        decision = co_await handler->AskDecisionAsync(15s, token);
    } catch (const engine::OperationCancelledError&) {
        cancelled = std::current_exception();
    }
    if (cancelled) {
        if ((handler = DecisionHandler.Get())) co_await handler->HideButtonsAsync({}, false);
        std::rethrow_exception(cancelled);
    }

    const float difficulty = animal.GetDecisionDifficulty(*GameState, decision);
    const int roll = ::project::GameState::RollDice(1, 11);
    DiceRolledEvent.Invoke();
    const float delta = static_cast<float>(roll) - difficulty;
    const bool success = delta >= 0.0f;
    float damage = static_cast<float>(roll) - std::clamp(difficulty, 0.0f, 10.0f);
    if (decision == DecisionType::Eat && !success) damage *= animal.EatFailDamageMultiplier;

    const Animal::DecisionResult outcome(decision, success);
    if (turn.cutscene) co_await turn.cutscene->PlayEncounterAsync(outcome, token);
    if ((handler = DecisionHandler.Get())) handler->HideButtons({}, false);

    const Animal::DecisionText& text = animal.Dialog.At(outcome);
    const std::string title = text.TitleFormatted(animal);
    const std::string body = text.BodyFormatted(animal);
    std::string additional = "\n";

    const std::string decisionName = engine::EnumName(decision);
    Log(fmt::format("Tried to {} against a {}, rolled {}, needed {}, result {}", decisionName, animal.GetName(), roll,
                    ToShortestString(difficulty), ToShortestString(delta)));

    auto& deck = GameState->Deck;
    if (success && decision != DecisionType::Eat) {
        ListExtensions::InsertAtRandom(deck, turn.card);
        Log(fmt::format("Success! {} against {}", decisionName, animal.GetName()));
    } else if (success) {
        GameState->Health += animal.Nutrition;
        ListExtensions::Enqueue(GameState->Discard, turn.card);
        additional += Coloured("\nHealth " + SignedWholeNumber(animal.Nutrition), true);
        Log(fmt::format("Ate {}, health change {}, now {}", animal.GetName(), SignedWholeNumber(animal.Nutrition),
                        ToShortestString(GameState->Health)));
        turn.hunger = false;
    } else {
        ListExtensions::InsertAtRandom(deck, turn.card);
        if (damage != 0.0f) {
            GameState->Health += damage;
            additional += Coloured("\nHealth " + SignedWholeNumber(damage), false);
            Log(fmt::format("Failed to {} against {}, health change {}, now {}", decisionName, animal.GetName(),
                            ToShortestString(damage), ToShortestString(GameState->Health)));
        }
    }

    if (ui::PopupDialog* summary = PostEncounterWindow.Get()) {
        const auto setup = [&animal, difficulty, roll, damage](ui::PopupDialog& dialog) {
            ShowIcon(dialog, animal);
            ui::PostEncounterWindow* window = dialog.GetComponent<ui::PostEncounterWindow>();
            if (!window) return;
            window->Initialize();
            window->DifficultyBar.SetValue(animal.Difficulty);
            window->AbundanceBar.SetValue(static_cast<float>(animal.InitialAbundance));
            window->NutritionBar.SetValue(animal.Nutrition);
            window->RollNeededBar.SetValue(difficulty);
            window->RollGotBar.SetValue(static_cast<float>(roll));
            window->SetDamage(-damage);
        };
        EncounterOutcomeEvent.Invoke(success);
        (void)co_await summary->DisplayDialogAsync(title, body + additional, 20s, false, setup, token, "!Next");
    }
    ChatMessageEvent.Invoke(title + OnOneLine(additional));
}

engine::FrameTask<void> GameLoop::PlayEventAsync(Turn& turn, const cards::Event& eventCard, engine::CancellationToken token) {
    if (turn.cutscene) co_await turn.cutscene->PlayIntroAsync(token);

    const std::string& name = eventCard.GetName();
    std::string additional = "\n";
    if (eventCard.HealthEffect != 0.0f) {
        GameState->Health += eventCard.HealthEffect;
        Log(fmt::format("Event {} health change {}, now {}", name, ToShortestString(eventCard.HealthEffect),
                        ToShortestString(GameState->Health)));
        additional += Coloured("\nHealth " + SignedWholeNumber(eventCard.HealthEffect), eventCard.HealthEffect > 0.0f);
    }
    if (eventCard.PopulationEffect != 0.0f) {
        GameState->Population += eventCard.PopulationEffect;
        Log(fmt::format("Event {} population change {}, now {}", name, ToShortestString(eventCard.PopulationEffect),
                        ToShortestString(GameState->Population)));
        additional +=
            Coloured("\nPopulation " + SignedWholeNumber(eventCard.PopulationEffect), eventCard.PopulationEffect > 0.0f);
    }
    if (eventCard.AbundanceEffect != 0) {
        GameState->AbundanceChangePrey(eventCard.AbundanceEffect);
        Log(fmt::format("Event {} abundance change {}", name, eventCard.AbundanceEffect));
        additional += Coloured("\nAbundance of prey " + SignedWholeNumber(static_cast<float>(eventCard.AbundanceEffect)),
                               eventCard.AbundanceEffect >= 1);
    }
    ListExtensions::InsertAtRandom(GameState->Deck, turn.card);

    if (ui::PopupDialog* popup = PopupWindow.Get()) {
        const auto setup = [&eventCard](ui::PopupDialog& dialog) { ShowIcon(dialog, eventCard); };
        (void)co_await popup->DisplayDialogAsync(name, eventCard.DrawChatMessageFormatted() + additional, 10s, false, setup,
                                                 token, "!Next");
    }
    ChatMessageEvent.Invoke(eventCard.DrawChatMessageFormatted() + OnOneLine(additional));
}

// Accepts a copy that has already been destroyed: the references are cleared either way.
void GameLoop::CleanUpCutscene(Turn& turn) {
    // The camera blend back to the default camera comes with the camera rig;
    // until then it takes no time.
    if (engine::SceneObject* copy = turn.cutsceneCopy.Get()) {
        // The octopus outlives the cutscene, so it is detached before the copy it hangs under is
        // destroyed. One that has already moved elsewhere is left alone.
        if (engine::SceneObject* octopus = CurrentOctopus.Get();
            octopus && octopus->GetTransform().IsChildOf(copy->GetTransform()))
            octopus->GetTransform().SetParent(nullptr, true);
        engine::Destroy(copy);
    }
    turn.cutsceneCopy.Reset();
    // The player is a component of the copy, so the pointer must not outlast it.
    turn.cutscene = nullptr;
}

engine::FrameTask<void> GameLoop::DieAsync(engine::CancellationToken token) {
    Log(Coloured("You are dead", false));
    OctopusDiedEvent.Invoke();
    ui::PopupDialog* popup = PopupWindow.Get();
    if (GameState->Population > 0.0f) {
        Log("Respawning as new octopus");
        if (popup)
            (void)co_await popup->DisplayDialogAsync("You Died", "Your octopus has run out of health, finding new octopus...",
                                                     10s, false, [this](ui::PopupDialog& d) { ShowYouDiedPicture(d, false); },
                                                     token, "!Ok");
        GameState->Health = 10.0f;
        GameState->Population -= 1.0f;
    } else {
        Log(Coloured("No population remaining, game over", false));
        // Cards enqueued from here on top the restarted game's deck.
        deckPending_ = true;
        if (popup)
            (void)co_await popup->DisplayDialogAsync("Game Over", "Your octopus population has died", 20s, false,
                                                     [this](ui::PopupDialog& d) { ShowYouDiedPicture(d, true); }, token,
                                                     "!Restart");
        GameState->Health = 10.0f;
        GameState->Population = 10.0f;
        DealDeck();
    }
    UpdateBars();
    co_await ChangeOctopusAsync(true, token);
}

} // namespace project

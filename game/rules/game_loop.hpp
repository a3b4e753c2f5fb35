// GameLoop: the scene component that drives the game. There is one in the
// main scene. It owns the current GameState, the running turn loop and its
// cancellation source, and the octopus on screen; it holds the windows the
// game talks through, keeps the health and population bars in step, and
// writes the game's log lines.
//
// Index
//   lifecycle      creation wires the chat event, first activation resets the
//                  game (and opens the gameplay guide on a first run), quitting
//                  cancels the loop                                game_loop.cpp
//   ResetGame      cancels and awaits the running loop, builds a new game,
//                  starts the next loop                             game_loop.cpp
//   prompts        reset, information, guide and lock screen dialogs game_loop.cpp
//   turn loop      CoreGameplayLoopAsync, one turn after another     game_loop_turn.cpp
//   octopus        ChangeOctopusAsync, the replacement of the octopus game_loop_octopus.cpp
//
// Every operation runs on the main thread; the asynchronous ones are member
// frame tasks, owned by this component (they stop if it is destroyed).
//
// Resets: only one turn loop ever runs. A reset asked for while another one
// is still waiting for the old loop, or still building its game, takes over
// from it: the older reset stops (its octopus swim is abandoned) and only the
// latest one starts a loop. Octopus replacements are guarded the same way.
//
// Failures: a turn loop that fails (anything but a cancellation) logs the
// error, with its kind, message and origin, and a new game starts
// RESTART_PAUSE later, so the exhibit never stands still. The pause doubles
// with each failure that follows before a turn has been played, up to
// MAX_RESTART_PAUSE; a reset in the meantime makes the restart unnecessary.
//
// Scene data: CheckScene refuses a scene that cannot play (no GameLoop, no
// octopus template) with a ContentError that names what is missing; the
// exhibit runs it when its main scene loads.
//
// Logging: Log writes "[GameLoop] " (bold, in logTextColour) before the
// message; the chat lines are logged by a listener as "[ChatMessageEvent] "
// (bold, in FailTextColour) before the line. Colours are the rich-text markup
// of veltrane::extensions::StringExtensions.
//
// Console (empty prefix, the first active GameLoop): ".ChangeOctopus <dead>",
// ".EnqueueCard <name>", ".HealthLossPerTurn [value]" (a finite number).
//
// Not here yet: the default virtual camera. Until a camera rig exists the
// cutscene clean-up's camera blend takes no time.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/console/command_set.hpp"
#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/log/log.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/frame_task.hpp"
#include "foundation/events/events.hpp"
#include "game/rules/decision_type.hpp"
#include "game/rules/game_state.hpp"

namespace engine {
class Scene;
class SceneObject;
class Sprite;
class Transform;
} // namespace engine

namespace veltrane::extensions::tween {
class TweenerSettings;
}

namespace project::ui {
class ContentFeed;
class DecisionHandler;
class PopupDialog;
} // namespace project::ui

namespace project {

namespace cards {
class Animal;
class Card;
class Event;
} // namespace cards

class ICutscenePlayer;

class GameLoop final : public engine::Component {
    ENGINE_OBJECT(GameLoop, engine::Component)

public:
    using DecisionType = ::project::DecisionType;
    using TweenerSettings = veltrane::extensions::tween::TweenerSettings;

    // The key of the persistent preference that remembers the guide was seen.
    static constexpr std::string_view HAS_SEEN_GAMEPLAY_GUIDE_KEY = "HasSeenGameplayGuide";
    // The pause between a failed turn loop and the new game, and its cap
    // when failures follow one another (see the notes at the top).
    static constexpr std::chrono::seconds RESTART_PAUSE{5};
    static constexpr std::chrono::seconds MAX_RESTART_PAUSE{300};

    // --- settings (scene data) -----------------------------------------------------
    // True: each new game seeds its generator from the clock (one of 1000
    // seeds); false: from Seed.
    bool RandomSeed = true;
    std::int32_t Seed = -5756;
    // The octopus models, used in turn; at least one.
    std::vector<engine::Ref<engine::SceneObject>> OctopusTemplates;
    // Where the octopus waits between encounters, where a dead one floats to,
    // and where new ones appear (and a replaced live one swims off to).
    engine::Ref<engine::Transform> OctopusRestTransform;
    engine::Ref<engine::Transform> OctopusHeavenTransform;
    engine::Ref<engine::Transform> OctopusRespawnTransform;
    // The swims to rest (and respawn) and up to heaven.
    engine::Ref<TweenerSettings> OctopusResetRestPositionTween;
    engine::Ref<TweenerSettings> OctopusResetRestRotationTween;
    engine::Ref<TweenerSettings> OctopusResetHeavenPositionTween;
    engine::Ref<TweenerSettings> OctopusResetHeavenRotationTween;
    // Hunger: health lost at the end of each turn without a successful Eat.
    float HealthLossPerTurn = 1.0f;
    // Every chat line: draw messages, outcome lines, hunger lines.
    veltrane::events::StringEvent ChatMessageEvent;
    // The bars' fills: health / 10 and population / 10.
    veltrane::events::SingleEvent HealthChangeEvent;
    veltrane::events::SingleEvent PopulationChangeEvent;
    // Part of the component's events; no rule raises it.
    veltrane::events::SingleEvent AbundanceChangeEvent;
    // Sound cues: the die is rolled; the encounter summary opens (true for
    // a success); the octopus has died.
    veltrane::events::Event<> DiceRolledEvent;
    veltrane::events::BooleanEvent EncounterOutcomeEvent;
    veltrane::events::Event<> OctopusDiedEvent;
    // "Did you know?"; event, death and game-over pop-ups; the encounter
    // summary (a dialog carrying a PostEncounterWindow); the staff windows.
    engine::Ref<ui::PopupDialog> ScholarMessageWindow;
    engine::Ref<ui::PopupDialog> PopupWindow;
    engine::Ref<ui::PopupDialog> PostEncounterWindow;
    engine::Ref<ui::PopupDialog> ResetGameDialog;
    engine::Ref<ui::PopupDialog> InfoWindow;
    engine::Ref<ui::PopupDialog> GameplayGuide;
    engine::Ref<ui::PopupDialog> Lockscreen;
    // Good news and bad news in dialogs and chat.
    engine::Color SuccessTextColour{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color FailTextColour{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Ref<ui::ContentFeed> ContentFeed;
    engine::Ref<ui::DecisionHandler> DecisionHandler;
    // One is picked at random for the death dialog, and for the game-over
    // dialog when GameOverSprites is empty.
    std::vector<engine::Ref<engine::Sprite>> YouDiedSprites;
    // One is picked at random for the game-over dialog, so the end of the
    // whole population looks unlike a single death.
    std::vector<engine::Ref<engine::Sprite>> GameOverSprites;

    // --- state --------------------------------------------------------------------------
    // The current game; replaced at every start and reset.
    std::unique_ptr<::project::GameState> GameState;
    // The running turn loop, and what cancels it.
    engine::FrameTask<void> GameLoopTask;
    std::optional<engine::CancellationSource> GameLoopCancel;
    // The octopus on screen, or none.
    engine::Ref<engine::SceneObject> CurrentOctopus;

    // True while GameLoopTask exists and has not finished.
    [[nodiscard]] bool GameLoopRunning() const noexcept;
    // The persistent preference (1 once the guide has been closed on this
    // device); setting it saves at once.
    [[nodiscard]] static bool HasSeenGameplayGuide();
    static void SetHasSeenGameplayGuide(bool seen);
    // Index into OctopusTemplates of the next octopus to create.
    [[nodiscard]] int OctopusIndex() const noexcept { return octopusIndex; }
    // Turns that have reached their end (after the caps, before the closing
    // pause) since the component was created, over every game.
    [[nodiscard]] std::int64_t TurnsPlayed() const noexcept { return turnsPlayed_; }

    // --- operations ---------------------------------------------------------------------
    // Cancels the running turn loop and waits for it to end, hides the
    // decision buttons, builds a new game and starts the next loop. Gives way
    // to a reset started after it (see the notes at the top).
    engine::FrameTask<void> ResetGame();
    // A new GameState (seed from the clock or Seed), seeded and shuffled,
    // and a new octopus. The token stops the octopus swim (a newer reset).
    engine::FrameTask<void> InitializeGameState(engine::CancellationToken cancellationToken = {});

    // The staff and visitor prompts; each starts its dialog and returns at
    // once, a failure goes to the error log.
    void ResetGamePrompt();
    void InfoWindowPrompt();
    void GameplayGuidePrompt();
    void LockScreenPrompt();
    engine::FrameTask<void> ResetGamePromptAsync();
    engine::FrameTask<void> InfoWindowPromptAsync();
    engine::FrameTask<void> GameplayGuidePromptAsync();
    engine::FrameTask<void> LockScreenPromptAsync();

    // Replaces the octopus (game_loop_octopus.cpp). `dead`: the current one
    // died and vanishes at once; otherwise it swims to the respawn point
    // first. Completes when the new octopus is at rest. Throws
    // InvalidOperationError when OctopusTemplates is empty or holds a
    // template that is gone, before anything moves.
    engine::FrameTask<void> ChangeOctopusAsync(bool dead, engine::CancellationToken cancellationToken = {});
    // The same without waiting and without a token; failures go to the error log.
    void ChangeOctopus(bool dead);

    // Puts the first card whose name contains `name` (any letter case) on
    // top of the deck, or logs that none matched. Before the first game,
    // while a reset is building the next one, or while the game-over dialog
    // waits to restart the game, the card goes on top of the deck that is
    // about to be dealt (a start-up script can choose the first card this way).
    void EnqueueCard(const std::string& name);

    // The console's ".HealthLossPerTurn"; a value that is not finite throws
    // ArgumentOutOfRangeError naming "value" and changes nothing.
    [[nodiscard]] float GetHealthLossPerTurn() const noexcept { return HealthLossPerTurn; }
    void SetHealthLossPerTurn(float value);

    // Throws engine::ContentError, naming the scene's file and what it lacks,
    // when `scene` holds no GameLoop or a GameLoop without octopus templates
    // (or with one that is not set): such a scene cannot play a game.
    static void CheckScene(const engine::Scene& scene);

    // Clamps health into [0, 20] and population into [0, 10], and raises
    // each bar's event when its value moved by more than 0.01 since it was
    // last raised.
    void UpdateBars();

    // "[GameLoop] " and the message at `logType` (Information, Warning or
    // Error; anything else throws ArgumentOutOfRangeError naming "logType").
    // `context` is accepted and not used.
    void Log(std::string_view message, engine::LogLevel logType = engine::LogLevel::Information,
             const engine::Object* context = nullptr) const;
    // Through Log: "[ScholarMessageLog] " (bold, yellow) and the message.
    void ScholarMessageLog(std::string_view message, const engine::Object* context = nullptr) const;

    // The game itself: turn after turn until the token is cancelled
    // (game_loop_turn.cpp). Ends quietly when cancelled; a turn that fails
    // logs its error, ends the loop and schedules a new game (see the notes
    // at the top). Never ends with an error.
    engine::FrameTask<void> CoreGameplayLoopAsync(engine::CancellationToken cancellationToken);

    void OnCreate() override;
    void OnStart() override;
    void OnQuit() override;

    static void Describe(engine::TypeBuilder<GameLoop>& t);
    static void DescribeCommands(engine::console::CommandSetBuilder<GameLoop>& c);

private:
    struct Turn;

    engine::FrameTask<void> FirstActivationAsync();
    // A new game after `pause` of game time, unless a reset comes first or
    // the token is cancelled; a reset that fails schedules the next try.
    engine::FrameTask<void> RestartAfterFailureAsync(std::chrono::duration<double> pause, engine::CancellationToken token);
    // Logs a failed turn loop's (or restart's) error and schedules the new game.
    void RestartAfterFailure(const std::exception_ptr& failure);
    // SeedDeck and Shuffle of the game state, then the cards enqueued while
    // the deck was pending on top, the last one enqueued first.
    void DealDeck();
    engine::FrameTask<void> PlayTurnAsync(engine::CancellationToken token);
    engine::FrameTask<void> PlayEncounterAsync(Turn& turn, const cards::Animal& animal, engine::CancellationToken token);
    engine::FrameTask<void> PlayEventAsync(Turn& turn, const cards::Event& eventCard, engine::CancellationToken token);
    // Detaches the octopus from the turn's cutscene copy and destroys the copy.
    void CleanUpCutscene(Turn& turn);
    engine::FrameTask<void> DieAsync(engine::CancellationToken token);
    // The replacement itself (ChangeOctopusAsync guards it).
    engine::FrameTask<void> ReplaceOctopusAsync(bool dead, engine::CancellationToken token);
    // Moves `octopus` to `destination`'s world placement with the two
    // presets (a missing one is linear over one second), first stopping
    // every tween on it; completes when both tweens have ended, or with
    // OperationCancelledError when the token is cancelled (the tweens go
    // on). A missing destination moves nothing.
    engine::FrameTask<void> MoveAsync(engine::Transform& octopus, const engine::Transform* destination,
                                      const TweenerSettings* positionPreset, const TweenerSettings* rotationPreset,
                                      engine::CancellationToken token);
    // The bars' events with the state as it is, unclamped and unconditional.
    void RaiseBars();
    // The template at octopusIndex; InvalidOperationError or RangeError
    // when there is none to take.
    [[nodiscard]] const engine::SceneObject& NextOctopusTemplate() const;
    // Puts a random picture of YouDiedSprites (game over: of GameOverSprites,
    // when it has any) into the dialog's picture.
    void ShowYouDiedPicture(ui::PopupDialog& dialog, bool gameOver) const;

    [[nodiscard]] std::string Coloured(std::string_view text, bool good) const;

    // Index of the next template, chosen at creation.
    int octopusIndex = 0;
    // Health and population last sent to the bars.
    float lastHealth = 0.0f;
    float lastPopulation = 0.0f;
    engine::Color logTextColour{0.0f, 1.0f, 0.0f, 1.0f};

    // Which reset is the latest; older ones give way.
    std::uint64_t resetTicket_ = 0;
    // Stops the game building of a reset that a newer one has overtaken.
    std::optional<engine::CancellationSource> resetCancel_;
    bool buildingGame_ = false;
    // Which replacement is the latest, what stops an older one, and whether
    // the latest has ended.
    std::uint64_t replacementTicket_ = 0;
    std::optional<engine::CancellationSource> replacementCancel_;
    bool replacementSettled_ = true;

    // True from the start of a reset, or from game over, until the next
    // deck is dealt; cards enqueued meanwhile wait for that deck, last one
    // on top.
    bool deckPending_ = true;
    std::vector<const cards::Card*> cardsForNextDeck_;
    std::int64_t turnsPlayed_ = 0;
    // Turn loops that failed since a turn was last played, and what stops
    // the restart they scheduled.
    int failuresInARow_ = 0;
    std::optional<engine::CancellationSource> restartCancel_;
};

} // namespace project

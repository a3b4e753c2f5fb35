// GameLoop: lifecycle, resets, prompts, bars, logging and console commands.
// The turn is in game_loop_turn.cpp, the octopus replacement in
// game_loop_octopus.cpp.
#include "game/rules/card_ranges.hpp"
#include "game/rules/game_loop.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include <fmt/format.h>

#include "engine/assets/content_error.hpp"
#include "engine/assets/texture.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/tasks/error_text.hpp"
#include "engine/tasks/forget.hpp"
#include "engine/tasks/waits.hpp"
#include "engine/ui/image.hpp"
#include "foundation/collections/enumerable_extensions.hpp"
#include "foundation/collections/random_source.hpp"
#include "foundation/text/number_format.hpp"
#include "foundation/text/string_extensions.hpp"
#include "foundation/text/time_span_extensions.hpp"
#include "foundation/tween/tweener_settings.hpp"
#include "game/ui/content_feed.hpp"
#include "game/ui/decision_handler.hpp"
#include "game/ui/popup_dialog.hpp"

namespace project {

using namespace std::chrono_literals;
using veltrane::extensions::StringExtensions::Bold;
using veltrane::extensions::StringExtensions::Colour;
using veltrane::extensions::TimeSpanExtensions::InfiniteTimeSpan;
using veltrane::formatproviders::ToShortestString;

namespace {

// The general random source: cosmetic choices that neither the seeded game
// nor the foundation's shared source may take part in (the first octopus).
veltrane::IRandomSource& GeneralRandom() {
    // Seeded once, on the first call, and shared by later calls. Two draws of the random device
    // are joined: one fills the upper 32 bits, the other the lower 32.
    static veltrane::RandomSource source{(std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}()};
    return source;
}

// Opaque yellow; in bytes 255, 235, 4, since 0.92156863 * 255 is 235 and 0.015686275 * 255 is 4.
constexpr engine::Color kScholarTagColour{1.0f, 0.92156863f, 0.015686275f, 1.0f};

} // namespace

void GameLoop::Describe(engine::TypeBuilder<GameLoop>& t) {
    t.Field("RandomSeed", &GameLoop::RandomSeed)
        .Field("Seed", &GameLoop::Seed)
        .Field("OctopusTemplates", &GameLoop::OctopusTemplates)
        .Field("OctopusRestTransform", &GameLoop::OctopusRestTransform)
        .Field("OctopusHeavenTransform", &GameLoop::OctopusHeavenTransform)
        .Field("OctopusRespawnTransform", &GameLoop::OctopusRespawnTransform)
        .Field("OctopusResetRestPositionTween", &GameLoop::OctopusResetRestPositionTween)
        .Field("OctopusResetRestRotationTween", &GameLoop::OctopusResetRestRotationTween)
        .Field("OctopusResetHeavenPositionTween", &GameLoop::OctopusResetHeavenPositionTween)
        .Field("OctopusResetHeavenRotationTween", &GameLoop::OctopusResetHeavenRotationTween)
        .Field("HealthLossPerTurn", &GameLoop::HealthLossPerTurn)
        .Range(0, cards::kMaxHealth)
        .Field("ChatMessageEvent", &GameLoop::ChatMessageEvent)
        .Field("HealthChangeEvent", &GameLoop::HealthChangeEvent)
        .Field("PopulationChangeEvent", &GameLoop::PopulationChangeEvent)
        .Field("AbundanceChangeEvent", &GameLoop::AbundanceChangeEvent)
        .Field("DiceRolledEvent", &GameLoop::DiceRolledEvent)
        .Field("EncounterOutcomeEvent", &GameLoop::EncounterOutcomeEvent)
        .Field("OctopusDiedEvent", &GameLoop::OctopusDiedEvent)
        .Field("ScholarMessageWindow", &GameLoop::ScholarMessageWindow)
        .Field("PopupWindow", &GameLoop::PopupWindow)
        .Field("PostEncounterWindow", &GameLoop::PostEncounterWindow)
        .Field("ResetGameDialog", &GameLoop::ResetGameDialog)
        .Field("InfoWindow", &GameLoop::InfoWindow)
        .Field("GameplayGuide", &GameLoop::GameplayGuide)
        .Field("Lockscreen", &GameLoop::Lockscreen)
        .Field("SuccessTextColour", &GameLoop::SuccessTextColour)
        .Field("FailTextColour", &GameLoop::FailTextColour)
        .Field("ContentFeed", &GameLoop::ContentFeed)
        .Field("DecisionHandler", &GameLoop::DecisionHandler)
        .Field("YouDiedSprites", &GameLoop::YouDiedSprites)
        .Field("GameOverSprites", &GameLoop::GameOverSprites)
        // The buttons of the scene call these.
        .Method("ResetGamePrompt", &GameLoop::ResetGamePrompt)
        .Method("InfoWindowPrompt", &GameLoop::InfoWindowPrompt)
        .Method("GameplayGuidePrompt", &GameLoop::GameplayGuidePrompt)
        .Method("LockScreenPrompt", &GameLoop::LockScreenPrompt);
}

void GameLoop::DescribeCommands(engine::console::CommandSetBuilder<GameLoop>& c) {
    c.Prefix("")
        .Method("ChangeOctopus", &GameLoop::ChangeOctopus, {"dead"})
        .Description("Replaces the octopus; a dead one vanishes, a live one swims off first")
        .Method("EnqueueCard", &GameLoop::EnqueueCard, {"name"})
        .Description("Puts the first card whose name contains the text on top of the deck")
        .Property("HealthLossPerTurn", &GameLoop::GetHealthLossPerTurn, &GameLoop::SetHealthLossPerTurn)
        .Description("Health lost at the end of every turn without a meal");
}

// --- lifecycle ------------------------------------------------------------------------

void GameLoop::OnCreate() {
    ChatMessageEvent.AddListener([this](const std::string& line) {
        engine::Log::Info(Colour(Bold("[ChatMessageEvent] "), FailTextColour) + line);
    });
    // The feed is checked here once, so a feed set after creation gets no lines. The listener
    // holds the reference, not a bare pointer, and looks the feed up for each line in case it has
    // gone.
    if (ContentFeed) {
        ChatMessageEvent.AddListener([feed = ContentFeed](const std::string& line) {
            if (ui::ContentFeed* f = feed.Get()) f->PrintMessage(line);
        });
    }
    const int count = static_cast<int>(OctopusTemplates.size());
    // With no templates there is no index to draw: the upper bound would be -1. Index 0 is kept,
    // and NextOctopusTemplate later throws, so ResetGame ends before it starts a loop.
    if (count == 0) {
        Log("No octopus templates are set: add at least one to OctopusTemplates, or no game can start",
            engine::LogLevel::Error);
        octopusIndex = 0;
    } else {
        // With three templates the bounds are 0 and 2, which keeps the index inside the list.
        octopusIndex = GeneralRandom().NextInt(0, count - 1);
    }
}

void GameLoop::OnStart() { engine::Forget(FirstActivationAsync()); }

engine::FrameTask<void> GameLoop::FirstActivationAsync() {
    // Not awaited, so the first game is built while the guide is open. The guide is marked as seen
    // only after its dialog has ended; quitting before that shows it again at the next start.
    engine::Forget(ResetGame());
    if (!HasSeenGameplayGuide()) {
        co_await GameplayGuidePromptAsync();
        SetHasSeenGameplayGuide(true);
    }
}

void GameLoop::OnQuit() {
    if (GameLoopCancel) GameLoopCancel->Cancel();
    if (resetCancel_) resetCancel_->Cancel();
    if (restartCancel_) restartCancel_->Cancel();
}

bool GameLoop::GameLoopRunning() const noexcept { return GameLoopTask.HasTask() && !GameLoopTask.IsCompleted(); }

bool GameLoop::HasSeenGameplayGuide() {
    return engine::Preferences::Shared().GetInt(HAS_SEEN_GAMEPLAY_GUIDE_KEY, 0) == 1;
}

void GameLoop::SetHasSeenGameplayGuide(bool seen) {
    engine::Preferences::Shared().SetInt(HAS_SEEN_GAMEPLAY_GUIDE_KEY, seen ? 1 : 0);
}

// --- resets -------------------------------------------------------------------------------

engine::FrameTask<void> GameLoop::ResetGame() {
    const std::uint64_t ticket = ++resetTicket_;
    deckPending_ = true;
    // A new game comes now: a restart scheduled after a failure is not needed.
    if (restartCancel_) restartCancel_->Cancel();
    // An older reset that is still building its game stops at its next wait.
    if (resetCancel_) resetCancel_->Cancel();
    if (GameLoopCancel) GameLoopCancel->Cancel();
    while (GameLoopRunning() || buildingGame_) {
        co_await engine::NextFrame(engine::FramePhase::Update);
        if (ticket != resetTicket_) co_return; // a newer reset goes on instead
    }

    if (ui::DecisionHandler* handler = DecisionHandler.Get()) handler->HideButtons({}, true);

    resetCancel_.emplace();
    buildingGame_ = true;
    try {
        co_await InitializeGameState(resetCancel_->Token());
    } catch (const engine::OperationCancelledError&) {
        buildingGame_ = false;
        co_return; // overtaken by a newer reset, which builds the game
    } catch (...) {
        buildingGame_ = false;
        throw;
    }
    buildingGame_ = false;
    if (ticket != resetTicket_) co_return;

    GameLoopCancel.emplace();
    GameLoopTask = CoreGameplayLoopAsync(GameLoopCancel->Token());
}

engine::FrameTask<void> GameLoop::InitializeGameState(engine::CancellationToken cancellationToken) {
    int seed = Seed;
    if (RandomSeed) {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        seed = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
    }
    GameState = std::make_unique<::project::GameState>(seed);
    GameState->Health = 10.0f;
    GameState->Population = 10.0f;
    DealDeck();
    co_await ChangeOctopusAsync(false, std::move(cancellationToken));
}

void GameLoop::DealDeck() {
    GameState->SeedDeck();
    GameState->Shuffle();
    for (const cards::Card* card : cardsForNextDeck_) GameState->EnqueueCard(*card);
    cardsForNextDeck_.clear();
    deckPending_ = false;
}

// --- failures -------------------------------------------------------------------------------

void GameLoop::RestartAfterFailure(const std::exception_ptr& failure) {
    Log(engine::ErrorText(failure), engine::LogLevel::Error);
    // Doubled for every failure in a row, so a game that cannot play does not
    // fill the log every few seconds for weeks.
    const int doublings = std::min(failuresInARow_, 16);
    const std::chrono::seconds pause = std::min(MAX_RESTART_PAUSE, RESTART_PAUSE * (std::int64_t{1} << doublings));
    ++failuresInARow_;
    Log(fmt::format("A new game starts in {} s", pause.count()), engine::LogLevel::Warning);
    restartCancel_.emplace();
    engine::Forget(RestartAfterFailureAsync(pause, restartCancel_->Token()));
}

engine::FrameTask<void> GameLoop::RestartAfterFailureAsync(std::chrono::duration<double> pause,
                                                           engine::CancellationToken token) {
    co_await engine::Delay(pause, engine::TimeKind::Game, engine::FramePhase::Update, token);
    std::exception_ptr failure;
    try {
        co_await ResetGame();
    } catch (const engine::OperationCancelledError&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) RestartAfterFailure(failure);
}

// --- prompts ------------------------------------------------------------------------------

void GameLoop::ResetGamePrompt() { engine::Forget(ResetGamePromptAsync()); }
void GameLoop::InfoWindowPrompt() { engine::Forget(InfoWindowPromptAsync()); }
void GameLoop::GameplayGuidePrompt() { engine::Forget(GameplayGuidePromptAsync()); }
void GameLoop::LockScreenPrompt() { engine::Forget(LockScreenPromptAsync()); }

engine::FrameTask<void> GameLoop::ResetGamePromptAsync() {
    ui::PopupDialog* dialog = ResetGameDialog.Get();
    if (!dialog) co_return;
    const int answer =
        co_await dialog->DisplayDialogAsync("Reset Game?", "Do you want to restart the game?", 60s, true, {}, {}, "!No", "Yes");
    // Only answer 1, the second button "Yes", resets; any other result leaves the game running.
    // The reset is not awaited, so the prompt ends without waiting for the new game.
    if (answer == 1) engine::Forget(ResetGame());
}

engine::FrameTask<void> GameLoop::InfoWindowPromptAsync() {
    ui::PopupDialog* dialog = InfoWindow.Get();
    if (!dialog) co_return;
    (void)co_await dialog->DisplayDialogAsync("", "", 180s, true, {}, {}, "!Done");
}

engine::FrameTask<void> GameLoop::GameplayGuidePromptAsync() {
    ui::PopupDialog* dialog = GameplayGuide.Get();
    if (!dialog) co_return;
    (void)co_await dialog->DisplayDialogAsync("", "", InfiniteTimeSpan, true, {}, {}, "");
}

engine::FrameTask<void> GameLoop::LockScreenPromptAsync() {
    ui::PopupDialog* dialog = Lockscreen.Get();
    if (!dialog) co_return;
    (void)co_await dialog->DisplayDialogAsync("", "", InfiniteTimeSpan, true, {}, {}, "");
}

// --- console ------------------------------------------------------------------------------

void GameLoop::EnqueueCard(const std::string& name) {
    const cards::Card* card = ::project::GameState::Search(name);
    if (!card) {
        engine::Log::Info("No card found with name " + name);
        return;
    }
    // The flag is true from construction until the first deck is ready, which also keeps the other
    // branch from using a GameState that does not exist yet. The kept pointers must stay valid
    // until the next deck is dealt.
    if (deckPending_) cardsForNextDeck_.push_back(card);
    else GameState->EnqueueCard(*card);
    engine::Log::Info("Adding card " + card->GetName() + " to start of deck");
}

void GameLoop::SetHealthLossPerTurn(float value) {
    // NaN would make health NaN, and an octopus whose health is NaN never dies.
    if (!std::isfinite(value))
        throw engine::ArgumentOutOfRangeError("value", ToShortestString(value),
                                              "The health lost per turn must be a finite number.");
    HealthLossPerTurn = value;
}

void GameLoop::CheckScene(const engine::Scene& scene) {
    const std::string& file = scene.ScenePath().empty() ? scene.GetName() : scene.ScenePath();
    if (scene.RootCount() == 0)
        throw engine::ContentError(file, 0, "",
                                   "the scene is empty: a game needs a GameLoop with at least one octopus template");
    std::vector<const GameLoop*> loops;
    for (const auto& root : scene.RootObjects())
        for (const GameLoop* loop : root->GetComponentsInChildren<GameLoop>(true)) loops.push_back(loop);
    if (loops.empty())
        throw engine::ContentError(file, 0, "", "the scene has no GameLoop, so no game can start");
    for (const GameLoop* loop : loops) {
        const std::string place = loop->GetSceneObject().Path() + " (GameLoop) field 'OctopusTemplates'";
        if (loop->OctopusTemplates.empty())
            throw engine::ContentError(file, 0, place, "lists no octopus template: a game needs at least one");
        for (std::size_t i = 0; i < loop->OctopusTemplates.size(); ++i)
            if (!loop->OctopusTemplates[i])
                throw engine::ContentError(file, 0, place, fmt::format("entry {} is not set", i));
    }
}

// --- bars and log -------------------------------------------------------------------------

void GameLoop::UpdateBars() {
    if (!GameState) return;
    const float health = std::clamp(GameState->Health, 0.0f, 20.0f);
    // The clamped value is written back, so the rules go on from it too: health 23 becomes 20 and
    // is sent as 2.0.
    GameState->Health = health;
    // Compared with the value last sent, not the last one seen, so small steps add up: two rises
    // of 0.006 make 0.012, and the second one raises the event.
    if (std::abs(lastHealth - health) > 0.01f) {
        HealthChangeEvent.Invoke(health / 10.0f);
        lastHealth = health;
    }
    const float population = std::clamp(GameState->Population, 0.0f, 10.0f);
    GameState->Population = population;
    if (std::abs(lastPopulation - population) > 0.01f) {
        PopulationChangeEvent.Invoke(population / 10.0f);
        lastPopulation = population;
    }
}

// Needs a current game, as GameState is not checked here. Storing the sent values stops UpdateBars
// from raising the same ones again.
void GameLoop::RaiseBars() {
    HealthChangeEvent.Invoke(GameState->Health / 10.0f);
    PopulationChangeEvent.Invoke(GameState->Population / 10.0f);
    lastHealth = GameState->Health;
    lastPopulation = GameState->Population;
}

void GameLoop::Log(std::string_view message, engine::LogLevel logType, const engine::Object*) const {
    switch (logType) {
    case engine::LogLevel::Information:
    case engine::LogLevel::Warning:
    case engine::LogLevel::Error:
        engine::Log::Write(logType, Colour(Bold("[GameLoop] "), logTextColour) + std::string(message));
        return;
    default:
        throw engine::ArgumentOutOfRangeError("logType", std::to_string(static_cast<int>(logType)),
                                              "Only information, warning and error lines are written.");
    }
}

void GameLoop::ScholarMessageLog(std::string_view message, const engine::Object* context) const {
    // Log puts its own tag in front, so the line reads "[GameLoop] [ScholarMessageLog] " and then
    // the message.
    Log(Colour(Bold("[ScholarMessageLog] "), kScholarTagColour) + std::string(message), engine::LogLevel::Information,
        context);
}

std::string GameLoop::Coloured(std::string_view text, bool good) const {
    return Colour(text, good ? SuccessTextColour : FailTextColour);
}

void GameLoop::ShowYouDiedPicture(ui::PopupDialog& dialog, bool gameOver) const {
    const auto& pictures = gameOver && !GameOverSprites.empty() ? GameOverSprites : YouDiedSprites;
    if (pictures.empty()) return;
    const engine::Ref<engine::Sprite> pick = veltrane::extensions::EnumerableExtensions::GetRandomItem(pictures);
    if (engine::ui::Image* image = dialog.ContentImage.Get()) image->SetSprite(pick.Get());
}

} // namespace project

/*
 * Each frame looks for a new game, then presses buttons on open dialogs, then counts down towards
 * a pending decision. OnStart finds the scene objects and listens for the handler's question, but
 * the listener only sets a flag and a delay; Decide does the pressing on a later update. Dialogs
 * are timed on unscaled time and thinking on scaled time. Both routes end in Press.
 */
#include "game/platform/autoplayer.hpp"

#include <random>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "foundation/text/string_extensions.hpp"
#include "game/rules/card.hpp"
#include "game/rules/game_loop.hpp"
#include "game/ui/decision_handler.hpp"
#include "game/ui/popup_dialog.hpp"

namespace project {

namespace {

// Joins two 32-bit draws into one 64-bit seed, the first as the high half. The cast must come
// before the shift, since shifting a 32-bit value by 32 bits is undefined.
std::uint64_t FreshSeed() {
    std::random_device device;
    return (std::uint64_t(device()) << 32) ^ device();
}

} // namespace

Autoplayer::Autoplayer() : random_(std::make_unique<veltrane::RandomSource>(FreshSeed())) {}
Autoplayer::~Autoplayer() = default;

void Autoplayer::Describe(engine::TypeBuilder<Autoplayer>& t) {
    t.Field("ThinkSeconds", &Autoplayer::ThinkSeconds)
        .Field("ReadSeconds", &Autoplayer::ReadSeconds)
        .Field("PressAgainSeconds", &Autoplayer::PressAgainSeconds);
}

// Starts a fresh sequence. A delay already drawn for a pending decision stays as it is.
void Autoplayer::SetSeed(std::uint64_t seed) { random_ = std::make_unique<veltrane::RandomSource>(seed); }

void Autoplayer::OnStart() {
    engine::Engine* engine = GetEngine();
    if (!engine) return;
    const engine::SceneManager& scenes = engine->Scenes();
    gameLoop_ = scenes.FindFirstObjectByType<GameLoop>(true);
    if (!gameLoop_) engine::Log::Warning("[Autoplayer] No GameLoop in the scene: nothing to play");
    decisionHandler_ = scenes.FindFirstObjectByType<ui::DecisionHandler>(true);
    if (ui::DecisionHandler* handler = decisionHandler_.Get()) {
        askedListener_ = handler->OnDecisionAsked.AddListener([this] {
            // A new question during a countdown restarts it. With 1 and 4 as the limits, a draw of
            // 0.5 gives 2.5 seconds.
            deciding_ = true;
            thinkLeft_ = ThinkSeconds.x + random_->NextFloat() * (ThinkSeconds.y - ThinkSeconds.x);
        });
    }
    // The list is filled once, so a dialog created after this point is not watched.
    for (ui::PopupDialog* dialog : scenes.FindObjectsByType<ui::PopupDialog>(true)) dialogs_.push_back({dialog});
}

// The listener captures this, so it has to be taken off before the component goes.
void Autoplayer::OnDestroy() {
    if (ui::DecisionHandler* handler = decisionHandler_.Get()) handler->OnDecisionAsked.RemoveListener(askedListener_);
}

void Autoplayer::OnUpdate() {
    engine::Engine* engine = GetEngine();
    if (!engine) return;
    const engine::Time& time = engine->GetTime();
    WatchDeck();
    AnswerDialogs(time.UnscaledTime());
    Decide(time.DeltaTime());
}

void Autoplayer::WatchDeck() {
    const GameLoop* loop = gameLoop_.Get();
    const GameState* state = loop ? loop->GameState.get() : nullptr;
    // States are compared by address only and the old one is never read through, so it may already
    // be destroyed.
    if (!state || state == lastState_) return;
    lastState_ = state;
    std::string names;
    for (const cards::Card* card : state->Deck) names += (names.empty() ? "" : ", ") + card->GetName();
    engine::Log::Info(veltrane::extensions::StringExtensions::Bold("[Autoplayer] ") + "New game, deck: " + names);
}

void Autoplayer::AnswerDialogs(double now) {
    const engine::ui::EventSystem* events = engine::ui::EventSystem::Of(*this);
    for (WatchedDialog& watched : dialogs_) {
        ui::PopupDialog* dialog = watched.dialog.Get();
        // Closing clears both times, so a dialog that opens again gets its full reading time.
        if (!dialog || !dialog->IsOpen()) {
            watched.openedAt = watched.pressedAt = -1.0;
            continue;
        }
        if (watched.openedAt < 0.0) watched.openedAt = now;
        if (now - watched.openedAt < ReadSeconds) continue;
        if (watched.pressedAt >= 0.0 && now - watched.pressedAt < PressAgainSeconds) continue;

        // The default button opens selected; else the first one made, else the
        // dialog's own close button.
        const engine::ui::Button* target = nullptr;
        for (const auto& spawned : dialog->spawnedButtons) {
            const engine::ui::Button* button = spawned.Get();
            if (!button || !button->GetSceneObject().ActiveInHierarchy()) continue;
            if (!target) target = button;
            if (events && events->CurrentSelected() == &button->GetSceneObject()) target = button;
        }
        if (!target) {
            const engine::ui::Button* close = dialog->ExistingButton.Get();
            if (close && close->GetSceneObject().ActiveInHierarchy()) target = close;
        }
        // The time is noted only when the press was sent; otherwise the next frame tries again.
        if (target && Press(*target)) watched.pressedAt = now;
    }
}

void Autoplayer::Decide(float gameDelta) {
    if (!deciding_) return;
    thinkLeft_ -= gameDelta;
    if (thinkLeft_ > 0.0f) return;
    // Cleared before the buttons are checked, so one question leads to at most one attempt.
    deciding_ = false;
    const ui::DecisionHandler* handler = decisionHandler_.Get();
    if (!handler || handler->Buttons.Count() == 0) return;
    int choice = random_->NextInt(0, static_cast<int>(handler->Buttons.Count()));
    for (const auto& [decision, entry] : handler->Buttons) {
        // With a choice of 2, the first two entries are passed over and the third is pressed.
        if (choice-- > 0) continue;
        if (const engine::ui::Button* button = entry.Button.Get()) Press(*button);
        return;
    }
}

// Sends down and up in one go at the same point. True means that the events were sent, not that
// the button reacted, because the event system is given only the point.
bool Autoplayer::Press(const engine::ui::Button& button) {
    engine::ui::EventSystem* events = engine::ui::EventSystem::Of(*this);
    const engine::ui::RectTransform* rect = engine::ui::RectOf(button.GetSceneObject());
    if (!events || !rect) return false;
    const glm::vec2 point(rect->TransformPoint(glm::vec3(rect->GetRect().Center(), 0.0f)));
    events->InjectPointerDown(0, point);
    events->InjectPointerUp(0, point);
    ++presses_;
    return true;
}

} // namespace project

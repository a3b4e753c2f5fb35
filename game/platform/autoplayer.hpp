// Autoplayer: a built-in visitor for unattended runs (`coralind --headless
// --autoplay`, soak runs, the end-to-end test). It plays the way a visitor
// does, by pressing buttons through the event system at their place on the
// screen, so everything between the touch and the game is exercised:
//
//   - when the decision handler asks, it thinks for ThinkSeconds (a uniform
//     draw, game time, so a paused game pauses the thinking too) and presses
//     one of the decision buttons, chosen uniformly;
//   - when a popup dialog is open (ReadSeconds of real time after it
//     opened), it presses the dialog's default button ("Next", "Ok",
//     "Restart"), or the dialog's own close button when it made none (the
//     gameplay guide). A dialog still open PressAgainSeconds after a press
//     is pressed again (the press may have met a fade).
//
// Its choices come from its own generator (SetSeed; random otherwise), never
// from the game's, so a seeded game replays its deck and die whatever the
// player does. When a new game's deck appears it logs it once:
//   "[Autoplayer] New game, deck: Common Prawn, Oil Spill, ..."
//
// It finds the game loop, the decision handler and the dialogs of its scene
// when it starts; put it in the main scene after the game's objects. It
// never opens the staff prompts. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "foundation/collections/random_source.hpp"

namespace engine::ui {
class Button;
}
namespace project::ui {
class DecisionHandler;
class PopupDialog;
} // namespace project::ui

namespace project {

class GameLoop;
class GameState;

class Autoplayer final : public engine::Component {
    ENGINE_OBJECT(Autoplayer, engine::Component)

public:
    // The think before a decision, in game seconds: [min, max).
    glm::vec2 ThinkSeconds{1.0f, 4.0f};
    // Real seconds a dialog is read before its button is pressed.
    float ReadSeconds = 0.75f;
    float PressAgainSeconds = 2.0f;

    Autoplayer();
    ~Autoplayer() override;

    // Seeds the player's own generator.
    void SetSeed(std::uint64_t seed);

    // Buttons pressed so far (decisions and dialog buttons).
    [[nodiscard]] std::int64_t Presses() const noexcept { return presses_; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    static void Describe(engine::TypeBuilder<Autoplayer>& t);

private:
    struct WatchedDialog {
        engine::Ref<ui::PopupDialog> dialog;
        double openedAt = -1.0;  // real time it was first seen open, -1 while closed
        double pressedAt = -1.0; // real time of the last press on it, -1 for none
    };

    void WatchDeck();
    void AnswerDialogs(double now);
    void Decide(float gameDelta);
    // Presses at the centre of the button's rectangle; false when it has none
    // or there is no event system.
    bool Press(const engine::ui::Button& button);

    std::unique_ptr<veltrane::IRandomSource> random_;
    engine::Ref<GameLoop> gameLoop_;
    engine::Ref<ui::DecisionHandler> decisionHandler_;
    engine::Event<>::ListenerId askedListener_ = 0;
    std::vector<WatchedDialog> dialogs_;
    const GameState* lastState_ = nullptr;
    bool deciding_ = false;
    float thinkLeft_ = 0.0f;
    std::int64_t presses_ = 0;
};

} // namespace project

// DecisionHandler: the four decision buttons (Eat, Flee, Hide, Scare) that
// ask the player what the octopus does about a creature.
//
//   DecisionType decision = co_await handler.AskDecisionAsync(15s, token);
//
// Asking draws a default decision from the game's seeded generator
// (GameState::RollDice) before anything shows, fades the panel in and pops
// the buttons open one after another, each with its own Pivot and its
// anchored position at the origin (so the pivots arrange the buttons around
// the panel's centre). It then waits, on the game clock, for a press or the
// time-out; TimeoutProgress counts down from 1 towards 0 meanwhile. A time-out
// is not a failure: the default drawn at the start is returned. Then the
// other buttons shrink away, the chosen one slides to the centre, the panel
// fades out and, after ButtonCloseTween's Duration, the decision is
// returned. Cancellation makes the buttons and panel vanish at once and ends
// the task with OperationCancelledError.
//
// Buttons open and close in the order their entries were authored. Only the
// first press of a question counts; the pressed button keeps its listener
// until the next hide that includes it. One question at a time.
//
// RollDice needs a GameState to exist (InvalidOperationError otherwise).
// Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/completion_source.hpp"
#include "engine/tasks/frame_task.hpp"
#include "foundation/collections/serialized_dictionary.hpp"
#include "foundation/events/events.hpp"
#include "foundation/tween/tweener_settings.hpp"
#include "game/rules/decision_type.hpp"

namespace engine::ui {
class Button;
class RectTransform;
} // namespace engine::ui

namespace veltrane::extensions::tween {
class CanvasGroupController;
}

namespace project::ui {

class DecisionHandler final : public engine::Component {
    ENGINE_OBJECT(DecisionHandler, engine::Component)

public:
    // One decision's button, and the pivot it takes while open: with the
    // anchored position at the origin the pivot point lies on the anchor, so
    // (1, 0) puts the button above and to the left of it.
    struct ButtonAndPivot {
        static constexpr std::string_view TypeName = "ButtonAndPivot";

        engine::Ref<engine::ui::Button> Button;
        glm::vec2 Pivot{0.5f, 0.5f};

        friend bool operator==(const ButtonAndPivot& a, const ButtonAndPivot& b) noexcept {
            return a.Button == b.Button && a.Pivot == b.Pivot;
        }
        static void Describe(engine::TypeBuilder<ButtonAndPivot>& t);
    };

    // The button of each decision, in authored order.
    class DecisionButtonDictionary : public veltrane::SerializedDictionary<DecisionType, ButtonAndPivot> {
    public:
        static constexpr std::string_view TypeName = "DecisionButtonDictionary";
    };

    // Selects entries to hide; an empty filter selects all.
    using ButtonFilter = std::function<bool(DecisionType, const ButtonAndPivot&)>;

    // The remaining share of the answer time, from 1 down towards 0.
    veltrane::events::SingleEvent TimeoutProgress;
    DecisionButtonDictionary Buttons;
    // Fades the whole panel.
    engine::Ref<veltrane::extensions::tween::CanvasGroupController> CanvasGroupController;
    // The buttons' pop-open scale.
    engine::Ref<veltrane::extensions::tween::TweenerSettings> ButtonOpenTween;
    // The buttons' shrink; its Duration is also the last wait of a question.
    engine::Ref<veltrane::extensions::tween::TweenerSettings> ButtonCloseTween;
    // The chosen button's slide to the centre.
    engine::Ref<veltrane::extensions::tween::TweenerSettings> ButtonCenterTween;
    // Raised once the buttons have started to open.
    veltrane::events::Event<> OnDecisionAsked;

    // Asks for a decision (see the notes at the top).
    engine::FrameTask<DecisionType> AskDecisionAsync(std::chrono::milliseconds timeout,
                                                     engine::CancellationToken cancellationToken = {});
    // Asks without waiting; the decision's name goes to the log when it comes.
    void AskDecision(std::chrono::milliseconds timeout, engine::CancellationToken cancellationToken = {});

    // Shrinks the selected buttons away and drops the listeners added to
    // them, in authored order, 0.5 s / n apart; completes after n × 0.5 s of
    // game time, or at once (with the buttons at scale 0) when `instant`.
    engine::FrameTask<void> HideButtonsAsync(ButtonFilter filter = {}, bool instant = false);
    // The same without waiting; a failure goes to the error log.
    void HideButtons(ButtonFilter filter = {}, bool instant = false);

    // Moves the rectangle's pivot without moving the rectangle on screen.
    static void SetPivot(engine::ui::RectTransform& rect, glm::vec2 pivot);

    void OnCreate() override;
    static void Describe(engine::TypeBuilder<DecisionHandler>& t);

private:
    using Preset = veltrane::extensions::tween::TweenerSettings;

    void OpenButtons(const engine::CompletionSource<DecisionType>& answer);
    void CenterChosen(DecisionType chosen);
    // The preset, or a linear one-second one in place of a missing preset.
    [[nodiscard]] const Preset& PresetOr(const engine::Ref<Preset>& preset);

    std::unique_ptr<Preset> defaultPreset_;
};

} // namespace project::ui

/*
 * Asks the player to choose among animated buttons and returns the decision through an awaitable
 * task. AskDecisionAsync opens the panel and buttons, waits for a click or the timeout, then
 * shrinks the other buttons, slides the chosen one to its anchor and returns after a closing
 * delay. Clicks reach it through a completion source that OpenButtons hands to the buttons'
 * listeners. On failure or cancellation the buttons and panel are hidden and the exception goes on
 * to the caller. Questions share the buttons and the panel, so they must not overlap.
 */
#include "game/ui/decision_handler.hpp"

#include <exception>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/tasks/forget.hpp"
#include "engine/tasks/waits.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "foundation/async/frame_task_extensions.hpp"
#include "foundation/tween/canvas_group_controller.hpp"
#include "foundation/tween/rect_tween_extensions.hpp"
#include "foundation/tween/tween_extensions.hpp"
#include "game/rules/game_state.hpp"

namespace project::ui {

namespace {

namespace Tasks = veltrane::extensions::async::FrameTaskExtensions;
namespace Tweens = veltrane::extensions::tween::TweenExtensions;

// The buttons open (and close) spread over this many seconds.
constexpr float kCascadeSeconds = 0.5f;

// With 4 buttons the delays are 0, 0.125, 0.25 and 0.375 s, so the last stays below
// kCascadeSeconds. A zero count is caught to avoid dividing by 0.
float CascadeDelay(std::size_t index, std::size_t count) noexcept {
    return count == 0 ? 0.0f : static_cast<float>(index) / static_cast<float>(count) * kCascadeSeconds;
}

// Takes the task by value so that the coroutine owns it while it is suspended.
engine::FrameTask<void> LogDecisionWhenMade(engine::FrameTask<DecisionType> asking) {
    const DecisionType decision = co_await std::move(asking);
    engine::Log::Info(engine::EnumName(decision));
}

} // namespace

void DecisionHandler::ButtonAndPivot::Describe(engine::TypeBuilder<ButtonAndPivot>& t) {
    t.Field("Button", &ButtonAndPivot::Button).Field("Pivot", &ButtonAndPivot::Pivot);
}

engine::FrameTask<DecisionType> DecisionHandler::AskDecisionAsync(std::chrono::milliseconds timeout,
                                                                  engine::CancellationToken cancellationToken) {
    // Drawn before anything shows: it belongs to the game's seeded sequence.
    const auto fallback = static_cast<DecisionType>(GameState::RollDice(0, 4));
    // The fallback is rolled on every question, answered or not, so a quick player does not shift
    // later rolls.
    DecisionType result = fallback;
    std::exception_ptr failure;
    try {
        if (auto* panel = CanvasGroupController.Get()) (void)panel->SetVisibility(true, false);
        engine::CompletionSource<DecisionType> answer;
        OpenButtons(answer);
        OnDecisionAsked.Invoke();
        try {
            auto progress = [self = engine::Ref<DecisionHandler>(this)](float elapsed) {
                // Listeners get the share that is left: 0.25 elapsed is reported as 0.75.
                if (DecisionHandler* handler = self.Get()) handler->TimeoutProgress.Invoke(1.0f - elapsed);
            };
            // Only a timeout is turned into the fallback; other exceptions, cancellation included,
            // leave for the outer handler.
            result = co_await Tasks::Timeout(answer.Task(), timeout, progress, false, cancellationToken);
        } catch (const engine::TimeoutError&) {
            result = fallback; // no answer in time is an answer too
        }
        HideButtons([result](DecisionType decision, const ButtonAndPivot&) { return decision != result; }, false);
        CenterChosen(result);
        if (auto* panel = CanvasGroupController.Get()) (void)panel->SetVisibility(false, false);
        // Waits one close duration, without the cascade delays. Cancelling here still fails the
        // question, although the result is already known.
        co_await engine::Delay(std::chrono::duration<double>(PresetOr(ButtonCloseTween).Duration), engine::TimeKind::Game,
                               engine::FramePhase::Update, cancellationToken);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // An empty filter selects all buttons, the chosen one too.
        HideButtons({}, true);
        if (auto* panel = CanvasGroupController.Get()) (void)panel->SetVisibility(false, true);
        std::rethrow_exception(failure);
    }
    co_return result;
}

void DecisionHandler::AskDecision(std::chrono::milliseconds timeout, engine::CancellationToken cancellationToken) {
    engine::Forget(LogDecisionWhenMade(AskDecisionAsync(timeout, std::move(cancellationToken))));
}

void DecisionHandler::OpenButtons(const engine::CompletionSource<DecisionType>& answer) {
    const Preset& open = PresetOr(ButtonOpenTween);
    auto& tweens = engine::tween::TweenManager::CurrentOrThrow();
    const std::size_t count = Buttons.Count();
    std::size_t index = 0;
    for (const auto& [key, entry] : Buttons) {
        const DecisionType decision = key;
        // Counts entries without a button too, so a gap keeps its slot in the cascade.
        const std::size_t position = index++;
        engine::ui::Button* button = entry.Button.Get();
        if (!button) continue;
        engine::Transform& placement = button->GetTransform();
        if (auto* rect = engine::ui::RectOf(button->GetSceneObject())) {
            // The pivot comes first: SetPivot moves the local position to keep the rectangle in
            // place, and the zero that follows then puts the new pivot on the anchor.
            SetPivot(*rect, entry.Pivot);
            rect->SetAnchoredPosition(glm::vec2(0.0f));
        }
        // A closing tween left from the last question would otherwise pull the scale back to 0.
        tweens.KillByTarget(placement);
        placement.SetLocalScale(glm::vec3(0.0f));
        Tweens::ApplySettings(engine::tween::TweenLocalScale(placement, glm::vec3(1.0f), open.Duration), &open)
            .SetDelay(CascadeDelay(position, count));
        // Each listener owns a copy of the source, and the copies complete the one task being
        // awaited. TrySetResult lets the first click win and ignores later ones.
        button->OnClick.AddListener([source = answer, decision]() mutable { source.TrySetResult(decision); });
    }
}

void DecisionHandler::CenterChosen(DecisionType chosen) {
    const ButtonAndPivot& entry = Buttons.At(chosen);
    engine::ui::Button* button = entry.Button.Get();
    if (!button) return;
    engine::ui::RectTransform* rect = engine::ui::RectOf(button->GetSceneObject());
    if (!rect) return;
    rect->SetAsLastSibling(); // drawn over the others while they shrink
    // The pivot moves to the middle without a visible jump, so the tween to 0 brings the button's
    // centre, not its edge, onto the anchor.
    SetPivot(*rect, glm::vec2(0.5f));
    const Preset& center = PresetOr(ButtonCenterTween);
    Tweens::ApplySettings(veltrane::extensions::tween::RectTweenExtensions::TweenAnchoredPosition(*rect, glm::vec2(0.0f),
                                                                                                   center.Duration),
                          &center);
}

engine::FrameTask<void> DecisionHandler::HideButtonsAsync(ButtonFilter filter, bool instant) {
    std::vector<engine::Ref<engine::ui::Button>> selected;
    for (const auto& [decision, entry] : Buttons)
        if (!filter || filter(decision, entry)) selected.push_back(entry.Button);

    const Preset& close = PresetOr(ButtonCloseTween);
    auto& tweens = engine::tween::TweenManager::CurrentOrThrow();
    const std::size_t count = selected.size();
    for (std::size_t i = 0; i < count; ++i) {
        engine::ui::Button* button = selected[i].Get();
        if (!button) continue;
        // Keeps a shrinking button from still giving an answer.
        button->OnClick.RemoveAllListeners();
        engine::Transform& placement = button->GetTransform();
        tweens.KillByTarget(placement);
        if (instant) {
            // At once, not at the next tween update: the buttons are gone when this returns.
            placement.SetLocalScale(glm::vec3(0.0f));
            continue;
        }
        Tweens::ApplySettings(engine::tween::TweenLocalScale(placement, glm::vec3(0.0f), close.Duration), &close)
            .SetDelay(CascadeDelay(i, count));
    }
    // Three selected buttons give a wait of 1.5 s, which matters only to a caller that awaits this
    // task; HideButtons does not.
    if (!instant && count > 0)
        co_await engine::Delay(std::chrono::duration<double>(static_cast<double>(count) * kCascadeSeconds),
                               engine::TimeKind::Game, engine::FramePhase::Update);
}

void DecisionHandler::HideButtons(ButtonFilter filter, bool instant) {
    engine::Forget(HideButtonsAsync(std::move(filter), instant));
}

void DecisionHandler::SetPivot(engine::ui::RectTransform& rect, glm::vec2 pivot) {
    // Needs the old pivot, so it is worked out before the pivot is set. Going from pivot x 0 to
    // 0.5 at width 200 and scale 1 gives a shift of -100; subtracting it moves the local position
    // 100 along the rectangle's own x axis, which leaves the drawn area where it was.
    const glm::vec2 shift = (rect.Pivot() - pivot) * rect.Size() * glm::vec2(rect.LocalScale());
    // The local position lives in the parent's space, which the rectangle's
    // own (local) rotation turns into.
    const glm::vec3 offset = rect.LocalRotation() * glm::vec3(shift, 0.0f);
    rect.SetPivot(pivot);
    rect.SetLocalPosition(rect.LocalPosition() - offset);
}

const DecisionHandler::Preset& DecisionHandler::PresetOr(const engine::Ref<Preset>& preset) {
    if (const Preset* authored = preset.Get()) return *authored;
    // Made on first need and shared by the open, close and centre animations; the handler owns it,
    // so the returned reference lasts as long as the handler.
    if (!defaultPreset_) {
        defaultPreset_ = std::make_unique<Preset>();
        defaultPreset_->SetName("Default Decision Tween");
    }
    return *defaultPreset_;
}

void DecisionHandler::OnCreate() {
    // Starts hidden; AskDecisionAsync shows the panel for the length of a question.
    if (auto* panel = CanvasGroupController.Get()) (void)panel->SetVisibility(false, true);
}

void DecisionHandler::Describe(engine::TypeBuilder<DecisionHandler>& t) {
    t.Field("TimeoutProgress", &DecisionHandler::TimeoutProgress)
        .Field("Buttons", &DecisionHandler::Buttons)
        .Field("CanvasGroupController", &DecisionHandler::CanvasGroupController)
        .Field("ButtonOpenTween", &DecisionHandler::ButtonOpenTween)
        .Field("ButtonCloseTween", &DecisionHandler::ButtonCloseTween)
        .Field("ButtonCenterTween", &DecisionHandler::ButtonCenterTween)
        .Field("OnDecisionAsked", &DecisionHandler::OnDecisionAsked);
}

} // namespace project::ui

/*
 * Shows and hides an interface subtree through its canvas group's opacity. SetVisible compares the
 * request with Visible and, on a difference, goes through SetVisibility, which runs CallEvents and
 * then SetAlpha. SetAlpha ends in one of two ways: a new tween kept in fadeTween, or a direct
 * write of the opacity. Visible reads the same two places back, so they must stay in step. The
 * visibility events therefore mark the start of a fade, not its end.
 */
#include "foundation/tween/canvas_group_controller.hpp"

#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/selectable.hpp"
#include "foundation/tween/tween_extensions.hpp"

namespace veltrane::extensions::tween {

namespace {

// Equal within the smallest positive float: exact equality in effect.
bool SameAlpha(float a, float b) noexcept { return std::abs(a - b) <= std::numeric_limits<float>::denorm_min(); }

void Activate(engine::SceneObject& object) {
    if (!object.ActiveSelf()) object.SetActive(true);
}

} // namespace

// A group assigned beforehand wins over one on this object, so the group may sit on another
// object. A destroyed one reads as null and is looked up or added again.
engine::ui::CanvasGroup& CanvasGroupController::CanvasGroup() {
    if (engine::ui::CanvasGroup* cached = canvasGroup.Get()) return *cached;
    engine::ui::CanvasGroup* group = GetComponent<engine::ui::CanvasGroup>();
    if (!group) group = GetSceneObject().AddComponent<engine::ui::CanvasGroup>();
    canvasGroup = group;
    return *group;
}

// While hiding from 1 to 0, this is already false at opacity 0.7, because the fade's end value
// decides. A fade killed at 0.5 also gives false, this time from the opacity.
bool CanvasGroupController::Visible() {
    if (fadeTween.IsActive() && fadeTween.IsPlaying()) {
        if (const auto end = fadeTween.EndValue<float>()) return SameAlpha(*end, VisibleAlpha());
    }
    return SameAlpha(CanvasGroup().Alpha, VisibleAlpha());
}

// When the state already matches, neither the events nor a fade run.
void CanvasGroupController::SetVisible(bool visible) {
    if (visible != Visible()) SetVisibility(visible, false);
}

// The preset is filled in before its Duration is read, since the reference may be empty. The
// second argument picks the overload by type: a float means seconds, a bool means instant, and an
// int or double is ambiguous and does not compile.
engine::tween::Tween CanvasGroupController::SetVisibility(bool visible, bool instant) {
    CreateTweenerSettingsIfNull(FadeTweenSettings);
    return SetVisibility(visible, instant ? 0.0f : FadeTweenSettings->Duration);
}

// The events come first, so listeners run before the opacity moves, and a fade that a listener
// starts on this group is killed by the SetAlpha that follows.
engine::tween::Tween CanvasGroupController::SetVisibility(bool visible, float duration) {
    CallEvents(visible);
    return SetAlpha(visible ? VisibleAlpha() : InvisibleAlpha(), duration);
}

engine::tween::Tween CanvasGroupController::SetAlpha(float alpha, bool instant) {
    CreateTweenerSettingsIfNull(FadeTweenSettings);
    return SetAlpha(alpha, instant ? 0.0f : FadeTweenSettings->Duration);
}

// NaN is caught by the negated comparison, as every ordering test with NaN is false; infinity is
// caught by isfinite.
engine::tween::Tween CanvasGroupController::SetAlpha(float alpha, float duration) {
    // Refused before anything changes, rather than by the tween engine halfway.
    if (!(duration >= 0.0f) || !std::isfinite(duration))
        throw engine::ArgumentOutOfRangeError("duration", std::to_string(duration), "A fade lasts 0 seconds or more.");
    CreateTweenerSettingsIfNull(FadeTweenSettings);
    engine::ui::CanvasGroup& group = CanvasGroup();
    engine::SceneObject& object = group.GetSceneObject();
    // Repeated here because SetAlpha can be called without CallEvents. Any opacity above 0 counts,
    // so 0.3 activates the object too.
    if (alpha > 0.0f) Activate(object);
    auto& tweens = engine::tween::TweenManager::CurrentOrThrow();
    // Must precede both branches: a fade left running would overwrite the new opacity on its next
    // step. It matches by target, so tweens that other code started on this group end as well.
    tweens.KillByTarget(group);
    // An exact test: with a TransparencyRange of 0.2 to 1, hiding ends at 0.2 and the object stays
    // active.
    const bool deactivate = alpha == 0.0f && DisableObjectWhenInvisible;
    if (duration != 0.0f) {
        fadeTween = TweenExtensions::TweenFade(group, alpha, duration);
        TweenExtensions::ApplySettings(fadeTween, FadeTweenSettings.Get());
        fadeTween.SetIgnoreTimeScale(true);
        // Tied to completion rather than to the kill, so a hide cut short by a new show does not
        // switch the object off. The reference is checked because the object may be gone by then.
        if (deactivate) {
            // After the preset's own completion hook, which stays.
            fadeTween.AddCallback(engine::tween::TweenEvent::Complete, [target = engine::Ref<engine::SceneObject>(object)] {
                if (engine::SceneObject* o = target.Get()) o->SetActive(false);
            });
        }
    } else {
        group.Alpha = alpha;
        if (deactivate) object.SetActive(false);
    }
    return fadeTween;
}

void CanvasGroupController::CallEvents(bool visible) {
    engine::ui::CanvasGroup& group = CanvasGroup();
    group.Interactable = visible;
    group.BlocksRaycasts = visible;
    // Done before the events and the selection, so that both find the object's own active flag
    // set.
    if (visible) Activate(group.GetSceneObject());
    VisibilityChanged.Invoke(visible);
    // Can be null, so the selection steps are guarded while the events are raised regardless.
    engine::ui::EventSystem* events = engine::ui::EventSystem::Of(*this);
    if (visible) {
        if (engine::ui::Selectable* target = SelectOnVisible.Get(); target && events) {
            // Cleared first, so the control hears a fresh selection even if it had it.
            events->ClearSelection();
            events->SetSelected(&target->GetSceneObject());
        }
        NowVisible.Invoke();
    } else {
        if (UnselectOnHide && events) events->ClearSelection();
        NowInvisible.Invoke();
    }
}

void CanvasGroupController::CreateTweenerSettingsInstance() {
    if (!FadeTweenSettings) FadeTweenSettings = &DefaultSettings();
}

// Takes the field by reference and fills it, so the warning is not repeated on later fades while
// the field stays set.
void CanvasGroupController::CreateTweenerSettingsIfNull(engine::Ref<TweenerSettings>& settings) {
    if (settings) return;
    settings = &DefaultSettings();
    engine::Log::Warning(fmt::format("Warning: A tweener setting has not been set on \"{}\" a default linear tween with a "
                                     "duration of 1 second will be used",
                                     GetName()),
                         this);
}

// Created on first need and kept until the controller goes, so repeated calls return the same
// preset and its stored Duration is never read from a dead object.
TweenerSettings& CanvasGroupController::DefaultSettings() {
    if (!defaultSettings_) {
        defaultSettings_ = std::make_unique<TweenerSettings>();
        defaultSettings_->SetName("Default Fade");
    }
    return *defaultSettings_;
}

// The strings are the names the members are described under, separate from the C++ names.
// fadeTween is left out, being state of the running fade.
void CanvasGroupController::Describe(engine::TypeBuilder<CanvasGroupController>& t) {
    t.Field("TransparencyRange", &CanvasGroupController::TransparencyRange)
        .Field("FadeTweenSettings", &CanvasGroupController::FadeTweenSettings)
        .Field("DisableObjectWhenInvisible", &CanvasGroupController::DisableObjectWhenInvisible)
        .Field("canvasGroup", &CanvasGroupController::canvasGroup)
        .Field("SelectOnVisible", &CanvasGroupController::SelectOnVisible)
        .Field("UnselectOnHide", &CanvasGroupController::UnselectOnHide)
        .Field("VisibilityChanged", &CanvasGroupController::VisibilityChanged)
        .Field("NowVisible", &CanvasGroupController::NowVisible)
        .Field("NowInvisible", &CanvasGroupController::NowInvisible)
        .Method("SetVisible", &CanvasGroupController::SetVisible)
        .Method("ToggleVisibility", &CanvasGroupController::ToggleVisibility)
        .Method("CallEvents", &CanvasGroupController::CallEvents)
        .Method("CreateTweenerSettingsInstance", &CanvasGroupController::CreateTweenerSettingsInstance);
}

} // namespace veltrane::extensions::tween

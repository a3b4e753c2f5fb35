// TweenExtensions: applying a preset to a tween, and the creators of tweens
// of interface properties.
//
//   auto fade = TweenExtensions::TweenFade(group, 1.0f, preset.Duration);
//   TweenExtensions::ApplySettings(fade, &preset);       // delay, ease, loops, phase, hooks
//
// The preset's Duration is not applied: the creator is given it. What a
// preset leaves out (whether the tween ignores the time scale, its target)
// stays the tween engine's default until the caller sets it, and a caller
// may change any setting afterwards (the delay, say).
//
// Creators use the current tween manager (engine::tween::TweenManager::Current)
// and throw as its To does (ArgumentOutOfRangeError "duration"), and
// InvalidOperationError when there is none. Main thread only.
#pragma once

#include <type_traits>
#include <utility>

#include "engine/core/color.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tween_manager.hpp"
#include "foundation/tween/tweener_preset.hpp"

namespace engine::ui {
class CanvasGroup;
class Graphic;
} // namespace engine::ui

namespace veltrane::extensions::tween::TweenExtensions {

using engine::tween::Tween;

// Applies `settings`, in this order: delay; ease (a stop-motion ease at
// StopMotionEaseFrameRate without the ease parameters when StopMotionEase
// is set, else the ease with EaseOvershoot and EasePeriod); auto-kill;
// loops and loop kind; update phase; then, for each of OnStart, OnKill,
// OnPlay, OnPause, OnRewind, OnStepComplete and OnComplete that has at
// least one stored listener now, a handler for that moment that raises the
// event (replacing the tween's handlers of that moment). Events without
// stored listeners leave the tween's handlers alone.
//
// A stop-motion preset whose frame rate is not above 0 plays its ease
// unstepped, with the default parameters. A preset that has died by the
// time a hook fires raises nothing.
//
// Returns `tweener`. Throws ArgumentNullError ("tweener") for a null handle;
// an absent preset returns the tween unchanged. Works for both preset forms
// (TweenerSettings and TweenerSettingsV2).
Tween ApplySettings(Tween tweener, const TweenerPreset* settings);

// ApplySettings, then (unless StopMotionEase) the ease replaced by its In
// half (`inEase`) or Out half when it is an In-Out ease, with the preset's
// parameters (TweenerSettingsV2::GetEaseVariant). An absent preset returns
// the tween unchanged.
Tween ApplySettingsVariant(Tween tweener, const TweenerPreset* settings, bool inEase);

// A float tween from the getter's value to `endValue` over
// `settings.Duration`, with `settings` applied.
template <class Getter, class Setter>
    requires std::is_same_v<std::remove_cvref_t<std::invoke_result_t<Getter&>>, float> &&
             std::is_invocable_v<Setter&, const float&>
Tween To(Getter&& getter, Setter&& setter, float endValue, const TweenerPreset& settings) {
    const Tween tween = engine::tween::To(std::forward<Getter>(getter), std::forward<Setter>(setter), endValue, settings.Duration);
    return ApplySettings(tween, &settings);
}

// The group opacity of `canvasGroup` from its value when the tween starts
// to `endAlpha`; the canvas group is the tween's target.
Tween TweenFade(engine::ui::CanvasGroup& canvasGroup, float endAlpha, float duration, bool snapping = false);

// All four channels of the graphic's own colour to `endValue`; the graphic
// is the tween's target.
Tween TweenColor(engine::ui::Graphic& graphic, const engine::Color& endValue, float duration, bool snapping = false);

// The end value of a live float tween. Throws ArgumentError ("tween") for a
// tween that is dead or moves something else.
[[nodiscard]] float GetEndValue(Tween tween);

} // namespace veltrane::extensions::tween::TweenExtensions

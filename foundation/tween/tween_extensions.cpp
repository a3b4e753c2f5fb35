/*
 * Creates fade and colour tweens and puts presets on tweens. A preset is applied after the tween
 * is made, and its Duration is not among the things applied, so the caller passes that when
 * creating the tween. ApplySettingsVariant builds on ApplySettings and then replaces the ease.
 */
#include "foundation/tween/tween_extensions.hpp"

#include <memory>

#include "engine/core/errors.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "foundation/tween/tweener_settings_v2.hpp"

namespace veltrane::extensions::tween::TweenExtensions {

namespace {

using engine::tween::TweenEvent;

// Raises one event of a preset for as long as the preset lives.
void InstallHook(Tween tween, TweenEvent moment, const TweenerPreset& preset, const events::Event<>& event) {
    // Decided when the preset is applied: if nothing is stored then, no callback is set, and
    // listeners stored later are not heard by this tween.
    if (event.StoredCount() == 0) return;
    // The hook points into the preset, so the lifetime has to be tested before the pointer is
    // used.
    tween.SetCallback(moment, [lifetime = preset.Lifetime(), hook = &event] {
        if (lifetime.expired()) return;
        hook->Invoke();
    });
}

} // namespace

// The tween is a handle, so the changes reach the caller's tween even if the result is dropped. A
// null tween throws even when there is no preset; a missing preset changes nothing.
Tween ApplySettings(Tween tweener, const TweenerPreset* settings) {
    if (tweener.IsNull()) throw engine::ArgumentNullError("tweener");
    if (!settings) return tweener;
    const TweenerPreset& s = *settings;
    tweener.SetDelay(s.Delay);
    // Three cases: no stop motion uses the ease with overshoot and period; stop motion at a rate
    // of 12 steps the ease at 12; stop motion at 0 or less falls back to the plain ease.
    if (!s.StopMotionEase)
        tweener.SetEase(s.EaseFunction, s.EaseOvershoot, s.EasePeriod);
    else if (s.StopMotionEaseFrameRate > 0)
        tweener.SetStopMotionEase(s.StopMotionEaseFrameRate, s.EaseFunction);
    else
        tweener.SetEase(s.EaseFunction);  // no frames to step at: the tween engine would refuse the rate
    tweener.SetAutoKill(s.AutoKill);
    tweener.SetLoops(s.Loops, s.LoopType);
    tweener.SetUpdate(s.UpdateType);
    InstallHook(tweener, TweenEvent::Start, s, s.OnStart);
    InstallHook(tweener, TweenEvent::Kill, s, s.OnKill);
    InstallHook(tweener, TweenEvent::Play, s, s.OnPlay);
    InstallHook(tweener, TweenEvent::Pause, s, s.OnPause);
    InstallHook(tweener, TweenEvent::Rewind, s, s.OnRewind);
    InstallHook(tweener, TweenEvent::StepComplete, s, s.OnStepComplete);
    InstallHook(tweener, TweenEvent::Complete, s, s.OnComplete);
    return tweener;
}

// The missing preset is tested first, so a null tween then comes back without an error.
Tween ApplySettingsVariant(Tween tweener, const TweenerPreset* settings, bool inEase) {
    if (!settings) return tweener;
    ApplySettings(tweener, settings);
    // Runs after ApplySettings because it overrides the ease set there. With stop motion the
    // preset's own ease stays and inEase has no effect.
    if (!settings->StopMotionEase)
        tweener.SetEase(TweenerSettingsV2::GetEaseVariant(settings->EaseFunction, inEase), settings->EaseOvershoot,
                        settings->EasePeriod);
    return tweener;
}

Tween TweenFade(engine::ui::CanvasGroup& canvasGroup, float endAlpha, float duration, bool snapping) {
    engine::ui::CanvasGroup* group = &canvasGroup;
    // The target is watched: once the group is destroyed the tween dies before touching it.
    return engine::tween::To([group] { return group->Alpha; }, [group](float alpha) { group->Alpha = alpha; }, endAlpha,
                             duration)
        .SetTarget(canvasGroup)
        .SetSnapping(snapping);
}

// Moves the graphic's own colour through the base type, so on a CompositeGraphic it does not reach
// the targets.
Tween TweenColor(engine::ui::Graphic& graphic, const engine::Color& endValue, float duration, bool snapping) {
    engine::ui::Graphic* target = &graphic;
    return engine::tween::To([target] { return target->GetColor(); },
                             [target](const engine::Color& colour) { target->SetColor(colour); }, endValue, duration)
        .SetTarget(graphic)
        .SetSnapping(snapping);
}

// A live fade to 0.25 gives 0.25 wherever its opacity stands now; a colour tween holds no float
// and throws.
float GetEndValue(Tween tween) {
    if (const auto end = tween.EndValue<float>()) return *end;
    throw engine::ArgumentError("The tween is not a live tween of a float.", "tween");
}

} // namespace veltrane::extensions::tween::TweenExtensions

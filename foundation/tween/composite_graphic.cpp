/*
 * Fans colour changes out to a list of graphics. The three colour calls share one pattern: return
 * if forwarding_ is set, stop the tweens of the previous call, then visit the targets through
 * ForEachTarget. That order matters, since the tweens started during the visit are the ones the
 * next call has to stop.
 */
#include "foundation/tween/composite_graphic.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "foundation/tween/tween_extensions.hpp"

namespace veltrane::extensions::tween {

template <class Apply>
void CompositeGraphic::ForEachTarget(Apply&& apply) {
    // If A and B list each other, a cross-fade on A reaches B, B passes it back to A, and A
    // returns at once because of this flag.
    forwarding_ = true;
    try {
        // Indexed: a target's own handlers may edit the list meanwhile.
        for (std::size_t i = 0; i < TargetGraphics.size(); ++i) {
            engine::ui::Graphic* target = TargetGraphics[i].Get();
            if (target && target != this) apply(*target);
        }
    } catch (...) {
        // Without this reset, one throwing target would leave the composite ignoring every later
        // colour call.
        forwarding_ = false;
        throw;
    }
    forwarding_ = false;
}

void CompositeGraphic::StopColourTweens() {
    for (const engine::tween::Tween& tween : colourTweens_) tween.Kill();
    colourTweens_.clear();
    // Usually a copy of the last list entry and already killed; the field is public, so it may
    // also hold a tween set from outside.
    colourTween.Kill();
}

void CompositeGraphic::StartColourTween(engine::ui::Graphic& target, const engine::Color& colour, float duration,
                                        bool ignoreTimeScale) {
    // Overwritten for each target, so after three targets it holds the third tween while the list
    // holds all three.
    colourTween = TweenExtensions::TweenColor(target, colour, duration).SetIgnoreTimeScale(ignoreTimeScale);
    colourTweens_.push_back(colourTween);
}

void CompositeGraphic::CrossFadeColor(const engine::Color& targetColor, float duration, bool ignoreTimeScale, bool useAlpha,
                                      bool useRGB) {
    if (forwarding_) return;
    StopColourTweens();
    ForEachTarget([&](engine::ui::Graphic& target) {
        if (UseTweenInsteadOfCrossFade)
            StartColourTween(target, targetColor, duration, ignoreTimeScale);
        else
            target.CrossFadeColor(targetColor, duration, ignoreTimeScale, useAlpha, useRGB);
    });
}

void CompositeGraphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    if (forwarding_) return;
    StopColourTweens();
    ForEachTarget([&](engine::ui::Graphic& target) {
        if (UseTweenInsteadOfCrossFade) {
            // Starting from the current colour keeps red, green and blue: (0.2, 0.4, 0.6, 1) with
            // alpha 0.5 tweens to (0.2, 0.4, 0.6, 0.5).
            engine::Color colour = target.GetColor();
            colour.a = alpha;
            StartColourTween(target, colour, duration, ignoreTimeScale);
        } else {
            target.CrossFadeAlpha(alpha, duration, ignoreTimeScale);
        }
    });
}

void CompositeGraphic::SetColor(const engine::Color& colour) {
    if (forwarding_) return;
    StopColourTweens();
    ForEachTarget([&](engine::ui::Graphic& target) {
        // SetColor is not virtual here, so without the cast a nested composite would change its
        // own colour instead of its targets'.
        if (auto* composite = dynamic_cast<CompositeGraphic*>(&target))
            composite->SetColor(colour);
        else
            target.SetColor(colour);
    });
}

void CompositeGraphic::FetchChildrenGraphics() {
    // Replaces the list, so entries added by hand are lost.
    TargetGraphics.clear();
    for (engine::ui::Graphic* graphic : GetSceneObject().GetComponentsInChildren<engine::ui::Graphic>(FetchIncludeInactive))
        if (graphic != this) TargetGraphics.emplace_back(graphic);
}

void CompositeGraphic::Describe(engine::TypeBuilder<CompositeGraphic>& t) {
    t.Field("TargetGraphics", &CompositeGraphic::TargetGraphics)
        .Field("UseTweenInsteadOfCrossFade", &CompositeGraphic::UseTweenInsteadOfCrossFade)
        .Field("FetchIncludeInactive", &CompositeGraphic::FetchIncludeInactive)
        .Method("FetchChildrenGraphics", &CompositeGraphic::FetchChildrenGraphics);
}

} // namespace veltrane::extensions::tween

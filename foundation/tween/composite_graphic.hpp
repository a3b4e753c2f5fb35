// CompositeGraphic: an interface graphic that draws nothing itself and
// passes colour changes on to other graphics, so that one control (a
// button, whose transition tints its target graphic) can tint a frame, an
// icon and a label at once.
//
// The cross-fades reach every target that still exists, in list order
// (destroyed or empty entries are skipped); the composite's own colour is
// left alone. With UseTweenInsteadOfCrossFade each target's own colour is
// tweened instead of its cross-fade colour (on the unscaled clock when the
// caller asks to ignore the time scale; useAlpha and useRGB are not used
// then). Every call first stops the colour tweens that earlier calls started
// on all the targets, so no two tints ever fight over one graphic; tweens
// other code started on the targets are left alone.
//
// A composite never forwards to itself, and composites that refer to each
// other in a ring forward each change once around it.
#pragma once

#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/graphic.hpp"

namespace veltrane::extensions::tween {

class CompositeGraphic final : public engine::ui::Graphic {
    ENGINE_OBJECT(CompositeGraphic, engine::ui::Graphic)

public:
    std::vector<engine::Ref<engine::ui::Graphic>> TargetGraphics;
    // The colour tween started last: the last target's.
    engine::tween::Tween colourTween;
    bool UseTweenInsteadOfCrossFade = false;
    // FetchChildrenGraphics also takes graphics on inactive objects.
    bool FetchIncludeInactive = false;

    void CrossFadeColor(const engine::Color& targetColor, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRGB = true) override;
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) override;
    // Sets the own colour of every target at once (and stops the colour
    // tweens this composite started, which would overwrite it). Unlike
    // Graphic::SetColor it leaves the composite's own colour alone; it is
    // reached through the composite's own type only.
    void SetColor(const engine::Color& colour);

    // Fills TargetGraphics with every graphic on this object and below it,
    // without the composite itself.
    void FetchChildrenGraphics();

    static void Describe(engine::TypeBuilder<CompositeGraphic>& t);

private:
    // Calls `apply` on each live target other than this one, marked as
    // forwarding meanwhile; every operation returns at once while it is
    // (a ring of composites has brought the change back).
    template <class Apply>
    void ForEachTarget(Apply&& apply);
    void StopColourTweens();
    void StartColourTween(engine::ui::Graphic& target, const engine::Color& colour, float duration, bool ignoreTimeScale);

    // Every colour tween of the last call, one per target; colourTween is the last of them.
    std::vector<engine::tween::Tween> colourTweens_;
    bool forwarding_ = false;
};

} // namespace veltrane::extensions::tween

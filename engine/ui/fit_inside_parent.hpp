// FitInsideParent: keeps its element inside its parent's rectangle, Margin
// away from the parent's edges, whatever the screen: a dialog on a portrait
// screen, a block of the game screen on a small one, everything with the
// interface scaled up from the console.
//
// When the element does not fit it first narrows, down to MinWidth (when
// that is 0 or more, and only with equal horizontal anchors), so that the
// text inside wraps again at its own size; then it shrinks evenly around its
// pivot to the largest scale at which it fits. It never grows past its own
// size (scale 1), and returns to it when there is room again.
//
// The element keeps its anchors, pivot and anchored position, so the pivot
// must lie inside the room (a panel centred on the screen, a block anchored
// in a corner or on an edge). Its own width is the one it had when the
// fitter was first enabled; its height is whatever its content gives it:
// put the fitter after a ContentFitter on the same object, so that it fits
// the height that one has just set.
//
// It refits in the layout pass whenever, at the end of a frame's updates,
// its parent's size or its own differs from what it last fitted.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/rect.hpp"

namespace engine::ui {

class RectTransform;

class FitInsideParent final : public Component, public LayoutController {
    ENGINE_OBJECT(FitInsideParent, Component)

public:
    RectOffset Margin;
    // The narrowest the element may become before it shrinks; below 0 it
    // keeps its width and only shrinks.
    float MinWidth = -1.0f;

    // The scale the last fit gave the element (1 when it fitted as it is).
    [[nodiscard]] float FittedScale() const noexcept { return scale_; }

    void Arrange(Axis axis) override;
    [[nodiscard]] bool ArrangesItself() const override { return true; }

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    static void Describe(TypeBuilder<FitInsideParent>& t);

private:
    void Narrow(RectTransform& rect, const RectTransform& parent);
    void Shrink(RectTransform& rect, const RectTransform& parent);

    Ref<RectTransform> rect_; // its own, found when enabled
    float ownWidth_ = -1.0f;  // the width it had when first enabled
    glm::vec2 fittedParent_{-1.0f};
    glm::vec2 fittedSize_{-1.0f};
    float scale_ = 1.0f;
};

} // namespace engine::ui

/*
 * Fits a rectangle to a width-to-height ratio as part of layout. Enabling, parent changes and
 * resizes only ask for a layout rebuild through Request; the size itself is set in Arrange, one
 * axis at a time. Arrange notes the mode, ratio and parent size it worked with, and OnLateUpdate
 * asks again while the present ones differ.
 */
#include "engine/ui/aspect_ratio_fitter.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/ui/layout_rebuild.hpp"

namespace engine::ui {

void AspectRatioFitter::Describe(TypeBuilder<AspectRatioFitter>& t) {
    t.Field("Mode", &AspectRatioFitter::Mode).Field("AspectRatio", &AspectRatioFitter::AspectRatio);
}

void AspectRatioFitter::Request() {
    if (RectTransform* rect = RectOf(GetSceneObject())) RequestLayoutRebuild(*rect);
}

void AspectRatioFitter::OnEnable() {
    // No usable ratio equals -1, so OnLateUpdate keeps asking until Arrange has run.
    fittedRatio_ = -1.0f;
    Request();
}

void AspectRatioFitter::OnParentChanged() { Request(); }
void AspectRatioFitter::OnRectResized() { Request(); }

void AspectRatioFitter::OnLateUpdate() {
    const RectTransform* rect = RectOf(GetSceneObject());
    const RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.0f);
    if (Mode != fittedMode_ || AspectRatio != fittedRatio_ || parentSize != fittedParentSize_) Request();
}

void AspectRatioFitter::Arrange(Axis axis) {
    RectTransform* rect = RectOf(GetSceneObject());
    if (!rect) return;
    const RectTransform* parent = rect->ParentRect();
    // Noted before the early returns, so that mode None or a ratio of 0 does not make OnLateUpdate
    // ask again every frame.
    fittedMode_ = Mode;
    fittedRatio_ = AspectRatio;
    fittedParentSize_ = parent ? parent->Size() : glm::vec2(0.0f);
    if (!(AspectRatio > 0.0f)) return;
    switch (Mode) {
    case AspectMode::None:
        return;
    case AspectMode::HeightFromWidth:
        if (axis == Axis::Vertical) rect->SetSizeKeepingAnchors(Axis::Vertical, rect->Size().x / AspectRatio);
        return;
    case AspectMode::WidthFromHeight:
        if (axis == Axis::Horizontal) rect->SetSizeKeepingAnchors(Axis::Horizontal, rect->Size().y * AspectRatio);
        return;
    case AspectMode::FitInside:
    case AspectMode::CoverParent: {
        // Both axes at once, in the horizontal pass.
        if (axis != Axis::Horizontal) return;
        const glm::vec2 p = fittedParentSize_;
        // For a 200 by 100 parent at ratio 1, 100 < 200, so the height limits: FitInside gives 100
        // by 100, CoverParent 200 by 200.
        const bool heightLimits = p.y * AspectRatio < p.x;
        const bool useHeight = Mode == AspectMode::FitInside ? heightLimits : !heightLimits;
        const glm::vec2 size = useHeight ? glm::vec2(p.y * AspectRatio, p.y) : glm::vec2(p.x, p.x / AspectRatio);
        rect->SetAnchorMin(glm::vec2(0.0f));
        rect->SetAnchorMax(glm::vec2(1.0f));
        rect->SetAnchoredPosition(glm::vec2(0.0f));
        // With the anchors on the parent's corners, the size delta is the difference from the
        // parent's size: (-100, 0) for that 100 by 100 fit.
        rect->SetSizeDelta(size - p);
        return;
    }
    }
}

} // namespace engine::ui

/*
 * Resizes the object's own rectangle to the size its content asks for, one axis at a time. Wanted
 * works out the target, Arrange applies it and records it in fitted_, and OnLateUpdate compares
 * the two to decide whether another layout rebuild is needed.
 */
#include "engine/ui/content_fitter.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/layout_query.hpp"
#include "engine/ui/layout_rebuild.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

void ContentFitter::Describe(TypeBuilder<ContentFitter>& t) {
    t.Field("HorizontalFit", &ContentFitter::HorizontalFit).Field("VerticalFit", &ContentFitter::VerticalFit);
}

float ContentFitter::Wanted(Axis axis) const {
    const RectTransform* rect = RectOf(GetSceneObject());
    const FitMode mode = axis == Axis::Horizontal ? HorizontalFit : VerticalFit;
    // -1 stands for "leave this axis alone"; Arrange applies sizes from 0 upwards only.
    if (!rect || mode == FitMode::None) return -1.0f;
    return mode == FitMode::Minimum ? LayoutMinSize(*rect, axis) : LayoutPreferredSize(*rect, axis);
}

void ContentFitter::Arrange(Axis axis) {
    RectTransform* rect = RectOf(GetSceneObject());
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const float size = Wanted(axis);
    // Recorded even when it is -1, so that OnLateUpdate finds an unfitted axis settled and
    // requests no rebuild for it.
    fitted_[i] = size;
    if (rect && size >= 0.0f && rect->Size()[i] != size) rect->SetSizeKeepingAnchors(axis, size);
}

void ContentFitter::OnEnable() {
    fitted_ = glm::vec2(-1.0f);
    if (RectTransform* rect = RectOf(GetSceneObject())) RequestLayoutRebuild(*rect);
}

void ContentFitter::OnLateUpdate() {
    if (Wanted(Axis::Horizontal) == fitted_.x && Wanted(Axis::Vertical) == fitted_.y) return;
    if (RectTransform* rect = RectOf(GetSceneObject())) RequestLayoutRebuild(*rect);
}

} // namespace engine::ui

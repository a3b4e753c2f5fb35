#include "engine/ui/responsive_placement.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

RectPlacement RectPlacement::Of(const RectTransform& rect) noexcept {
    return {rect.AnchorMin(), rect.AnchorMax(), rect.Pivot(), rect.AnchoredPosition(), rect.SizeDelta()};
}

void RectPlacement::ApplyTo(RectTransform& rect) const {
    rect.SetAnchorMin(AnchorMin);
    rect.SetAnchorMax(AnchorMax);
    rect.SetPivot(Pivot);
    rect.SetSizeDelta(SizeDelta);
    rect.SetAnchoredPosition(AnchoredPosition);
}

void RectPlacement::Describe(TypeBuilder<RectPlacement>& t) {
    t.Field("AnchorMin", &RectPlacement::AnchorMin)
        .Field("AnchorMax", &RectPlacement::AnchorMax)
        .Field("Pivot", &RectPlacement::Pivot)
        .Field("AnchoredPosition", &RectPlacement::AnchoredPosition)
        .Field("SizeDelta", &RectPlacement::SizeDelta);
}

bool PlacementVariant::AppliesTo(glm::vec2 size) const noexcept {
    // Written so that a parent of no height (no aspect) fails a stated
    // aspect limit rather than dividing by zero.
    if (MaxWidth > 0.0f && !(size.x < MaxWidth)) return false;
    if (MaxHeight > 0.0f && !(size.y < MaxHeight)) return false;
    if (MaxAspect > 0.0f && !(size.x < MaxAspect * size.y)) return false;
    return true;
}

void PlacementVariant::Describe(TypeBuilder<PlacementVariant>& t) {
    t.Field("MaxWidth", &PlacementVariant::MaxWidth)
        .Field("MaxHeight", &PlacementVariant::MaxHeight)
        .Field("MaxAspect", &PlacementVariant::MaxAspect)
        .Field("Placement", &PlacementVariant::Placement);
}

void ResponsivePlacement::Describe(TypeBuilder<ResponsivePlacement>& t) {
    t.Field("Variants", &ResponsivePlacement::Variants);
}

void ResponsivePlacement::OnEnable() {
    rect_ = RectOf(GetSceneObject());
    RectTransform* rect = rect_.Get();
    if (!rect) return;
    if (!ownKnown_) {
        own_ = RectPlacement::Of(*rect);
        ownKnown_ = true;
    }
    if (const RectTransform* parent = rect->ParentRect()) Place(*rect, parent->Size());
}

void ResponsivePlacement::OnLateUpdate() {
    RectTransform* rect = rect_.Get();
    const RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    if (parent && parent->Size() != placedFor_) Place(*rect, parent->Size());
}

void ResponsivePlacement::Place(RectTransform& rect, glm::vec2 parentSize) {
    placedFor_ = parentSize;
    int chosen = -1;
    for (std::size_t i = 0; i < Variants.size() && chosen < 0; ++i)
        if (Variants[i].AppliesTo(parentSize)) chosen = static_cast<int>(i);
    const RectPlacement& placement = chosen < 0 ? own_ : Variants[static_cast<std::size_t>(chosen)].Placement;
    active_ = chosen;
    if (RectPlacement::Of(rect) != placement) placement.ApplyTo(rect);
}

} // namespace engine::ui

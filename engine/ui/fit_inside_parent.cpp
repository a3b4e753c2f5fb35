#include "engine/ui/fit_inside_parent.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/ui/layout_rebuild.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

namespace {
// Below this an element would be unreadable anyway; it also keeps a pivot
// authored outside the room from collapsing the element to nothing.
constexpr float kSmallestScale = 0.05f;
} // namespace

void FitInsideParent::Describe(TypeBuilder<FitInsideParent>& t) {
    t.Field("Margin", &FitInsideParent::Margin).Field("MinWidth", &FitInsideParent::MinWidth);
}

void FitInsideParent::OnEnable() {
    rect_ = RectOf(GetSceneObject());
    RectTransform* rect = rect_.Get();
    if (!rect) return;
    if (ownWidth_ < 0.0f) ownWidth_ = rect->Size().x;
    fittedParent_ = glm::vec2(-1.0f);
    RequestLayoutRebuild(*rect);
}

void FitInsideParent::OnDisable() {
    RectTransform* rect = rect_.Get();
    if (!rect) return;
    scale_ = 1.0f;
    rect->SetLocalScale({1.0f, 1.0f, rect->LocalScale().z});
    if (ownWidth_ >= 0.0f && rect->AnchorMin().x == rect->AnchorMax().x)
        rect->SetSizeKeepingAnchors(Axis::Horizontal, ownWidth_);
}

void FitInsideParent::OnLateUpdate() {
    RectTransform* rect = rect_.Get();
    const RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    if (!parent) return;
    if (parent->Size() == fittedParent_ && rect->Size() == fittedSize_) return;
    RequestLayoutRebuild(*rect);
}

void FitInsideParent::Arrange(Axis axis) {
    RectTransform* rect = rect_.Get();
    const RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    if (!parent) return;
    if (axis == Axis::Horizontal) {
        Narrow(*rect, *parent);
        return;
    }
    Shrink(*rect, *parent);
    fittedParent_ = parent->Size();
    fittedSize_ = rect->Size();
}

void FitInsideParent::Narrow(RectTransform& rect, const RectTransform& parent) {
    if (MinWidth < 0.0f || ownWidth_ < 0.0f || rect.AnchorMin().x != rect.AnchorMax().x) return;
    const float room = parent.Size().x - Margin.Horizontal();
    const float width = std::max(std::min(ownWidth_, room), std::min(MinWidth, ownWidth_));
    if (std::isfinite(width) && width != rect.Size().x) rect.SetSizeKeepingAnchors(Axis::Horizontal, width);
}

void FitInsideParent::Shrink(RectTransform& rect, const RectTransform& parent) {
    // Everything in the parent's space: the room, and the element's reach
    // from its pivot (where the transform's position is) to each edge.
    const Rect& outer = parent.GetRect();
    const glm::vec2 pivot(rect.LocalPosition());
    const glm::vec2 size = rect.Size();
    const std::array<std::pair<float, float>, 4> edges{{
        {pivot.x - (outer.x + Margin.Left), rect.Pivot().x * size.x},
        {outer.x + outer.width - Margin.Right - pivot.x, (1.0f - rect.Pivot().x) * size.x},
        {pivot.y - (outer.y + Margin.Bottom), rect.Pivot().y * size.y},
        {outer.y + outer.height - Margin.Top - pivot.y, (1.0f - rect.Pivot().y) * size.y},
    }};
    float scale = 1.0f;
    for (const auto& [room, reach] : edges)
        if (reach > 0.0f) scale = std::min(scale, room / reach);
    scale_ = std::isfinite(scale) ? std::max(scale, kSmallestScale) : 1.0f;
    const glm::vec3 now = rect.LocalScale();
    if (now.x != scale_ || now.y != scale_) rect.SetLocalScale({scale_, scale_, now.z});
}

} // namespace engine::ui

/*
 * Decides when a layout group must be laid out again and gives subclasses the means to place
 * children. What a layout depends on is flattened into a list of floats; Arrange stores that list
 * after the vertical pass, and OnLateUpdate requests a rebuild when a fresh list differs.
 * Subclasses report totals through SetLayoutInput and place children in ArrangeChildren.
 */
#include "engine/ui/layout_group.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/layout_query.hpp"
#include "engine/ui/layout_rebuild.hpp"

namespace engine::ui {

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& t) {
    t.Field("Padding", &LayoutGroup::Padding).Field("ContentAlignment", &LayoutGroup::ContentAlignment);
}

RectTransform& LayoutGroup::Rectangle() const {
    RectTransform* rect = RectOf(GetSceneObject());
    if (!rect) throw InvalidOperationError("A layout group needs a RectTransform on '" + GetName() + "'.");
    return *rect;
}

void LayoutGroup::GatherChildren(std::vector<RectTransform*>& out) const {
    out.clear();
    for (const auto& child : GetSceneObject().Children()) {
        if (!child->ActiveSelf()) continue;
        RectTransform* rect = RectOf(*child);
        if (rect && !IgnoresLayout(*rect)) out.push_back(rect);
    }
}

// The vertical pass reuses the list gathered for the horizontal one, so the horizontal call has to
// come first.
void LayoutGroup::ComputeSizes(Axis axis) {
    if (axis == Axis::Horizontal) GatherChildren(children_);
}

void LayoutGroup::SetLayoutInput(Axis axis, float min, float preferred, float flexible) {
    const int i = Index(axis);
    totalMin_[i] = min;
    totalPreferred_[i] = preferred;
    totalFlexible_[i] = flexible;
}

void LayoutGroup::Arrange(Axis axis) {
    ArrangeChildren(axis);
    // The vertical pass ends a rebuild: remember what was laid out.
    if (axis == Axis::Vertical) CollectInputs(laidOut_);
}

void LayoutGroup::AppendSettings(std::vector<float>&) const {}

// Writes 7 values for the group, the subclass's settings, the child count and 12 values per child;
// two children without extra settings give 7 + 1 + 24 = 32. Children go into a scratch list so
// that the per-frame check leaves the list used by the layout passes alone.
void LayoutGroup::CollectInputs(std::vector<float>& out) {
    out.clear();
    const RectTransform* rect = RectOf(GetSceneObject());
    if (!rect) return;
    out.insert(out.end(), {rect->Size().x, rect->Size().y, Padding.Left, Padding.Right, Padding.Top, Padding.Bottom,
                           static_cast<float>(ContentAlignment)});
    AppendSettings(out);
    GatherChildren(scratchChildren_);
    out.push_back(static_cast<float>(scratchChildren_.size()));
    for (const RectTransform* child : scratchChildren_) {
        for (Axis axis : {Axis::Horizontal, Axis::Vertical})
            out.insert(out.end(), {LayoutMinSize(*child, axis), LayoutPreferredSize(*child, axis), LayoutFlexibleSize(*child, axis)});
        out.insert(out.end(), {child->Size().x, child->Size().y, child->LocalScale().x, child->LocalScale().y,
                               child->Pivot().x, child->Pivot().y});
    }
}

void LayoutGroup::OnLateUpdate() {
    CollectInputs(current_);
    if (current_ == laidOut_) return;
    if (RectTransform* rect = RectOf(GetSceneObject())) RequestLayoutRebuild(*rect);
}

void LayoutGroup::OnEnable() {
    // An empty record differs from any collected one, so OnLateUpdate also keeps requesting a
    // rebuild until a vertical Arrange has stored a new one.
    laidOut_.clear();
    if (RectTransform* rect = RectOf(GetSceneObject())) RequestLayoutRebuild(*rect);
}

void LayoutGroup::OnDisable() {
    // The parent group, if any, no longer gets this group's sizes.
    if (SceneObject* parent = GetSceneObject().Parent())
        if (RectTransform* rect = RectOf(*parent)) RequestLayoutRebuild(*rect);
}

void LayoutGroup::OnChildrenChanged() {
    if (RectTransform* rect = RectOf(GetSceneObject())) RequestLayoutRebuild(*rect);
}

void LayoutGroup::OnRectResized() { RequestLayoutRebuild(Rectangle()); }

float LayoutGroup::AlignmentAlong(Axis axis) const { return AlignmentFromTopLeft(ContentAlignment)[Index(axis)]; }

// Shares out the surplus by alignment: in a width of 200 with padding 10 on both sides, content of
// 100 leaves 80, and an alignment of 0.5 starts it at 10 + 40 = 50. Content that is too large
// makes the surplus negative and can start before the edge: 220 gives 10 - 20 = -10.
float LayoutGroup::StartOffset(Axis axis, float requiredSpace) const {
    const int i = Index(axis);
    const float withPadding = requiredSpace + (i == 0 ? Padding.Horizontal() : Padding.Vertical());
    const float available = Rectangle().Size()[i];
    const float surplus = available - withPadding;
    return (i == 0 ? Padding.Left : Padding.Top) + surplus * AlignmentAlong(axis);
}

// Keeps the child's current size along the axis by passing it to the sizing overload.
void LayoutGroup::PlaceChild(RectTransform& child, Axis axis, float position, float scale) {
    PlaceChild(child, axis, position, child.Size()[Index(axis)], scale);
}

void LayoutGroup::PlaceChild(RectTransform& child, Axis axis, float position, float size, float scale) {
    child.PlaceAtParentEdge(axis == Axis::Horizontal ? RectEdge::Left : RectEdge::Top, position, size, scale);
}

} // namespace engine::ui

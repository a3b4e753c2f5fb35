/*
 * Keeps a rectangle's anchored position, local position and size in step with its parent's
 * rectangle. Setters change the layout fields and call Resync, which writes the local position and
 * recomputes rect_; a changed rect_ goes on through RectChanged to child rectangles and resize
 * listeners. syncedLocal_ is the local xy that anchoredPosition_ last agreed with, so a different
 * LocalPosition() means the object was moved directly. Code that imposes an anchored position must
 * therefore set syncedLocal_ to the current local position before Resync, or the new value would
 * be overwritten as if by a move.
 */
#include "engine/ui/rect_transform.hpp"

#include <glm/common.hpp>

#include "engine/core/scene_object.hpp"

namespace engine::ui {

namespace {
// An empty parent at the origin: the reference point becomes (0, 0) and the size is sizeDelta_
// alone.
const Rect kNoParent{};

int Index(Axis axis) noexcept { return axis == Axis::Horizontal ? 0 : 1; }
} // namespace

RectTransform* RectOf(const SceneObject& object) noexcept { return dynamic_cast<RectTransform*>(&object.GetTransform()); }

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("AnchorMin", &RectTransform::anchorMin_)
        .Field("AnchorMax", &RectTransform::anchorMax_)
        .Field("AnchoredPosition", &RectTransform::anchoredPosition_)
        .Field("SizeDelta", &RectTransform::sizeDelta_)
        .Field("Pivot", &RectTransform::pivot_);
}

RectTransform* RectTransform::ParentRect() const noexcept {
    Transform* parent = Parent();
    return parent ? dynamic_cast<RectTransform*>(parent) : nullptr;
}

glm::vec2 RectTransform::ReferencePoint(const Rect& parent) const noexcept {
    // The pivot picks a point between the anchors: a parent from 0 to 200, anchors 0.25 and 0.75
    // and pivot 0.5 give 100.
    return parent.Min() + parent.Size() * glm::mix(anchorMin_, anchorMax_, pivot_);
}

Rect RectTransform::ComputeRect(const Rect& parent) const noexcept {
    // The local origin is the pivot. Parent width 200, anchors 0 and 1, size delta -20 and pivot
    // 0.5 give a width of 180 starting at x = -90.
    const glm::vec2 size = parent.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchoredPosition() const noexcept {
    const glm::vec2 local(LocalPosition());
    if (local == syncedLocal_) return anchoredPosition_;
    // Moved while nothing anchored it (no parent rectangle): its reference is the origin.
    const RectTransform* parent = ParentRect();
    return local - ReferencePoint(parent ? parent->rect_ : kNoParent);
}

glm::vec3 RectTransform::AnchoredPosition3D() const noexcept { return {AnchoredPosition(), LocalPosition().z}; }

void RectTransform::WriteLocalXY(glm::vec2 xy) {
    const glm::vec3 local = LocalPosition();
    syncedLocal_ = xy;
    if (local.x == xy.x && local.y == xy.y) return;
    // While set, OnPlacementChanged stops after counting the version, so this write does not start
    // another Resync. It must be cleared on a throw too, or later moves would go unnoticed.
    writing_ = true;
    try {
        SetLocalPosition({xy, local.z});
    } catch (...) {
        writing_ = false;
        throw;
    }
    writing_ = false;
}

void RectTransform::Resync() {
    const RectTransform* parent = ParentRect();
    const Rect& parentRect = parent ? parent->rect_ : kNoParent;
    const glm::vec2 local(LocalPosition());
    if (local != syncedLocal_) {
        if (parent) {
            // Someone moved the object: it stays where it is.
            anchoredPosition_ = local - ReferencePoint(parentRect);
            syncedLocal_ = local;
        }
        // Without a parent rectangle nothing anchors it yet: the local
        // position is left as it is (it may have been set for the parent the
        // object is about to join) and AnchoredPosition() reads it directly.
    }
    // Skipped only for a moved object without a parent rectangle. After a move to (30, 10) with
    // reference (100, 50), the anchored position is (-70, -40) and the sum leads back to (30, 10).
    if (local == syncedLocal_) WriteLocalXY(ReferencePoint(parentRect) + anchoredPosition_);
    const Rect rect = ComputeRect(parentRect);
    if (rect != rect_) {
        // Stored before RectChanged, because the children's Resync reads this rectangle as their
        // parent's.
        rect_ = rect;
        RectChanged();
    }
}

void RectTransform::RectChanged() {
    ++version_;
    SceneObject& self = GetSceneObject();
    // Children are updated before the listeners run, so a listener finds their rectangles current.
    // A child without a RectTransform ends the propagation on its branch.
    for (const auto& child : self.Children())
        if (auto* rect = dynamic_cast<RectTransform*>(&child->GetTransform())) rect->Resync();
    for (const auto& component : self.Components())
        if (auto* listener = dynamic_cast<RectResizeListener*>(component.get()); listener && component->IsActiveAndEnabled())
            listener->OnRectResized();
}

void RectTransform::OnPlacementChanged() {
    ++version_;
    if (writing_) return;
    Resync();
}

void RectTransform::MarkSubtreeSynced() {
    syncedLocal_ = glm::vec2(LocalPosition());
    for (const auto& child : GetSceneObject().Children())
        if (auto* rect = dynamic_cast<RectTransform*>(&child->GetTransform())) rect->MarkSubtreeSynced();
}

void RectTransform::OnAfterLoad() {
    // Every field was written as data: the authored anchored positions are
    // the truth, for this rectangle and (until their own turn) those below.
    MarkSubtreeSynced();
    // Resync can reach the children, so the whole subtree is marked first; an unmarked child would
    // take its loaded local position for a move and lose its authored anchored position.
    Resync();
}

void RectTransform::Refresh() {
    const Rect before = rect_;
    Resync();
    // Resync passed a changed rectangle on already; an unchanged one may
    // still have children whose own fields were written.
    if (rect_ == before) RectChanged();
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
    anchorMin_ = value;
    Resync();
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
    anchorMax_ = value;
    Resync();
}

void RectTransform::SetPivot(glm::vec2 value) {
    // Read while the old pivot is in place, since the reference point of a moved object depends on
    // it. The anchored value then stays and the object shifts.
    anchoredPosition_ = AnchoredPosition();
    syncedLocal_ = glm::vec2(LocalPosition());
    pivot_ = value;
    Resync();
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    sizeDelta_ = value;
    Resync();
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    anchoredPosition_ = value;
    syncedLocal_ = glm::vec2(LocalPosition());
    Resync();
}

void RectTransform::SetAnchoredPosition3D(const glm::vec3& value) {
    const glm::vec3 local = LocalPosition();
    if (local.z != value.z) {
        // The depth first, as a plain move; the anchored part then wins.
        SetLocalPosition({local.x, local.y, value.z});
    }
    SetAnchoredPosition({value.x, value.y});
}

// The lower-left corner measured from the lower-left anchor; the parent's size cancels out.
glm::vec2 RectTransform::MinCornerOffset() const noexcept { return AnchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::MaxCornerOffset() const noexcept { return AnchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

void RectTransform::SetMinCornerOffset(glm::vec2 value) {
    // Moves the lower-left corner and leaves the upper-right one. An offset of 10 with pivot 0.25
    // adds 7.5 to the position and takes 10 off the size, of which 7.5 lay beyond the pivot.
    const glm::vec2 offset = value - MinCornerOffset();
    anchoredPosition_ = AnchoredPosition() + offset * (glm::vec2(1.0f) - pivot_);
    syncedLocal_ = glm::vec2(LocalPosition());
    sizeDelta_ -= offset;
    Resync();
}

void RectTransform::SetMaxCornerOffset(glm::vec2 value) {
    // The mirror case: an offset of 10 with pivot 0.25 adds 2.5 to the position and 10 to the
    // size, so the lower-left corner stays.
    const glm::vec2 offset = value - MaxCornerOffset();
    anchoredPosition_ = AnchoredPosition() + offset * pivot_;
    syncedLocal_ = glm::vec2(LocalPosition());
    sizeDelta_ += offset;
    Resync();
}

void RectTransform::SetSizeKeepingAnchors(Axis axis, float size) {
    const int i = Index(axis);
    const RectTransform* parent = ParentRect();
    const glm::vec2 parentSize = parent ? parent->rect_.Size() : glm::vec2(0.0f);
    glm::vec2 delta = sizeDelta_;
    // Inverts the size formula of ComputeRect: size 150 in a parent of 200 with anchors 0.25 and
    // 0.75 needs a delta of 50.
    delta[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

void RectTransform::PlaceAtParentEdge(RectEdge edge, float inset, float size, float scale) {
    const int i = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == RectEdge::Top || edge == RectEdge::Right;
    // Taken before the anchors change, as it may be derived from them; the other axis keeps this
    // value.
    glm::vec2 anchored = AnchoredPosition();
    anchorMin_[i] = anchorMax_[i] = fromEnd ? 1.0f : 0.0f;
    sizeDelta_[i] = size;
    // Both anchors sit on the edge, so the position is the pivot's distance from it. Top edge,
    // inset 10, size 40, pivot 0.5 and scale 1 give -30; scale 2 gives -50, as the scaled half is
    // 40. The stored size stays unscaled.
    anchored[i] = fromEnd ? -inset - size * (1.0f - pivot_[i]) * scale : inset + size * pivot_[i] * scale;
    anchoredPosition_ = anchored;
    syncedLocal_ = glm::vec2(LocalPosition());
    Resync();
}

std::array<glm::vec3, 4> RectTransform::LocalCorners() const noexcept {
    const glm::vec2 lo = rect_.Min();
    const glm::vec2 hi = rect_.Max();
    // Clockwise from the lower-left, with y up; WorldCorners keeps this order.
    return {glm::vec3(lo.x, lo.y, 0.0f), glm::vec3(lo.x, hi.y, 0.0f), glm::vec3(hi.x, hi.y, 0.0f), glm::vec3(hi.x, lo.y, 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    std::array<glm::vec3, 4> corners = LocalCorners();
    for (glm::vec3& c : corners) c = TransformPoint(c);
    return corners;
}

} // namespace engine::ui

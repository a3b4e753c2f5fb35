// RectTransform: the placement of an interface element as a rectangle laid
// out inside its parent's rectangle.
//
// The rectangle is set by anchors, a pivot, an anchored position and a size
// delta (all in the parent's units, y up):
//   - AnchorMin/AnchorMax are points of the parent's rectangle in normalised
//     coordinates ((0, 0) its lower-left, (1, 1) its upper-right corner);
//   - the size is the anchors' distance apart in the parent plus SizeDelta,
//     so with equal anchors SizeDelta is the size itself;
//   - Pivot is the point of this rectangle, normalised, that the object's
//     position (and rotation and scale) refer to;
//   - AnchoredPosition is the pivot's offset from the anchor reference point:
//     the anchors' point interpolated by the pivot.
// GetRect() is the rectangle in the object's own space, relative to the
// pivot; a parent that is not a RectTransform counts as a rectangle of size
// 0 at its origin.
//
// The Transform's local position stays the single truth of where the object
// is: its x and y always equal the anchor reference point plus
// AnchoredPosition, and its z is AnchoredPosition3D().z. Moving the object
// by any Transform call (local or world position, tweens) changes
// AnchoredPosition accordingly; resizing or re-anchoring the parent keeps
// AnchoredPosition and moves the object. Moving it under another parent
// keeps AnchoredPosition when its local position is kept, and its world
// position when that is kept (SetParent with worldPositionStays).
//
// In scene files write the rectangle's own fields ("AnchorMin", "AnchorMax",
// "AnchoredPosition", "SizeDelta", "Pivot"); of "position" only z counts
// once the object has a parent rectangle.
//
// Components on the object that implement RectResizeListener are told when
// the rectangle changes size or shape (not when it only moves).
#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/transform.hpp"
#include "engine/ui/rect.hpp"

namespace engine::ui {

// Implemented by components that follow their rectangle's size (layout
// groups, fitters).
class RectResizeListener {
public:
    virtual void OnRectResized() = 0;

protected:
    ~RectResizeListener() = default;
};

class RectTransform final : public Transform {
    ENGINE_OBJECT(RectTransform, Transform)

public:
    [[nodiscard]] glm::vec2 AnchorMin() const noexcept { return anchorMin_; }
    void SetAnchorMin(glm::vec2 value);
    [[nodiscard]] glm::vec2 AnchorMax() const noexcept { return anchorMax_; }
    void SetAnchorMax(glm::vec2 value);
    [[nodiscard]] glm::vec2 Pivot() const noexcept { return pivot_; }
    // Keeps AnchoredPosition, so the rectangle moves around its pivot.
    void SetPivot(glm::vec2 value);
    [[nodiscard]] glm::vec2 SizeDelta() const noexcept { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 value);

    [[nodiscard]] glm::vec2 AnchoredPosition() const noexcept;
    void SetAnchoredPosition(glm::vec2 value);
    [[nodiscard]] glm::vec3 AnchoredPosition3D() const noexcept;
    void SetAnchoredPosition3D(const glm::vec3& value);

    // The lower-left and upper-right corners' offsets from their anchors.
    [[nodiscard]] glm::vec2 MinCornerOffset() const noexcept;
    void SetMinCornerOffset(glm::vec2 value);
    [[nodiscard]] glm::vec2 MaxCornerOffset() const noexcept;
    void SetMaxCornerOffset(glm::vec2 value);

    // The rectangle in local space, relative to the pivot.
    [[nodiscard]] const Rect& GetRect() const noexcept { return rect_; }
    [[nodiscard]] glm::vec2 Size() const noexcept { return rect_.Size(); }

    // Sets the size along one axis, keeping the anchors.
    void SetSizeKeepingAnchors(Axis axis, float size);
    // Anchors the rectangle to one edge of the parent, `inset` away from it,
    // with the given size along that edge's axis. `scale` is the local
    // scale along that axis the inset should allow for (layout groups that
    // place scaled children pass it).
    void PlaceAtParentEdge(RectEdge edge, float inset, float size, float scale = 1.0f);

    // Corners lower-left, upper-left, upper-right, lower-right.
    [[nodiscard]] std::array<glm::vec3, 4> LocalCorners() const noexcept;
    [[nodiscard]] std::array<glm::vec3, 4> WorldCorners() const;

    // The parent's rectangle transform, or null under a plain transform or
    // at a root.
    [[nodiscard]] RectTransform* ParentRect() const noexcept;

    // Changes whenever the rectangle or the world placement changes (its
    // own or a parent's); drawing caches compare it.
    [[nodiscard]] std::uint64_t Version() const noexcept { return version_; }

    // Re-reads the parent's rectangle and updates this one and every
    // rectangle below it, for callers that wrote fields directly.
    void Refresh();

    void OnAfterLoad() override;
    static void Describe(TypeBuilder<RectTransform>& t);

protected:
    void OnPlacementChanged() override;

private:
    // Brings the local position and the rectangle in line with the parent;
    // see the note at the top for which of them wins.
    void Resync();
    void WriteLocalXY(glm::vec2 xy);
    [[nodiscard]] glm::vec2 ReferencePoint(const Rect& parent) const noexcept;
    [[nodiscard]] Rect ComputeRect(const Rect& parent) const noexcept;
    void RectChanged();
    void MarkSubtreeSynced();

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0.0f, 0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    glm::vec2 pivot_{0.5f, 0.5f};

    Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    // The local x, y that anchoredPosition_ was last matched with. A local
    // position that differs from it was moved by someone else.
    glm::vec2 syncedLocal_{0.0f, 0.0f};
    std::uint64_t version_ = 1;
    bool writing_ = false;
};

// The rectangle transform of an object, or null when it has a plain one.
[[nodiscard]] RectTransform* RectOf(const SceneObject& object) noexcept;

} // namespace engine::ui

// Layout groups that line their children up in a row (HorizontalLayoutGroup)
// or a column (VerticalLayoutGroup), in sibling order (reversed with
// ReverseOrder), Spacing apart, inside the Padding.
//
// Along the line, each child gets its minimum size, growing towards its
// preferred size as the group grows, and then a share of what is left in
// proportion to its flexible size. Across the line, each child fills the
// inner space when it is flexible, else takes its preferred size (never
// less than its minimum), placed by ContentAlignment.
//
// SizeChildWidths/SizeChildHeights: the group sets the children's sizes on
// that axis from their layout sizes; when off, it only positions them and
// uses their current sizes. ShareSpareWidth/ShareSpareHeight: every child
// counts as flexible (at least 1) on that axis, so spare room is shared
// out. CountChildScaleX/CountChildScaleY: children take up room at their
// local scale.
#pragma once

#include "engine/ui/layout_group.hpp"

namespace engine::ui {

class BoxLayoutGroup : public LayoutGroup {
    ENGINE_OBJECT(BoxLayoutGroup, LayoutGroup)

public:
    float Spacing = 0.0f;
    bool ShareSpareWidth = true;
    bool ShareSpareHeight = true;
    bool SizeChildWidths = true;
    bool SizeChildHeights = true;
    bool CountChildScaleX = false;
    bool CountChildScaleY = false;
    bool ReverseOrder = false;

    void ComputeSizes(Axis axis) override;
    static void Describe(TypeBuilder<BoxLayoutGroup>& t);

protected:
    [[nodiscard]] virtual bool IsVertical() const noexcept = 0;
    void ArrangeChildren(Axis axis) override;
    void AppendSettings(std::vector<float>& out) const override;

private:
    struct ChildSizes {
        float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
    };
    [[nodiscard]] ChildSizes SizesOf(const RectTransform& child, Axis axis) const;
    [[nodiscard]] float ScaleOf(const RectTransform& child, Axis axis) const;
    // Whether `axis` runs across the line (the vertical axis of a row).
    [[nodiscard]] bool IsAcross(Axis axis) const noexcept { return IsVertical() != (axis == Axis::Vertical); }
    [[nodiscard]] RectTransform& ChildAt(std::size_t index) const;
};

class HorizontalLayoutGroup final : public BoxLayoutGroup {
    ENGINE_OBJECT(HorizontalLayoutGroup, BoxLayoutGroup)

protected:
    [[nodiscard]] bool IsVertical() const noexcept override { return false; }
};

class VerticalLayoutGroup final : public BoxLayoutGroup {
    ENGINE_OBJECT(VerticalLayoutGroup, BoxLayoutGroup)

protected:
    [[nodiscard]] bool IsVertical() const noexcept override { return true; }
};

} // namespace engine::ui

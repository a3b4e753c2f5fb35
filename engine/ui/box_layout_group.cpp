/*
 * Measures and places the children of a row or column, one axis at a time. ComputeSizes folds the
 * children's sizes into the group's own minimum, preferred and flexible totals; ArrangeChildren
 * then reads those totals back to divide the real size, so it needs ComputeSizes to have run for
 * that axis. Both take child sizes from SizesOf and scales from ScaleOf, which keeps the measured
 * and the placed room in agreement.
 */
#include "engine/ui/box_layout_group.hpp"

#include <algorithm>

#include "engine/ui/layout_query.hpp"

namespace engine::ui {

void BoxLayoutGroup::Describe(TypeBuilder<BoxLayoutGroup>& t) {
    t.Field("Spacing", &BoxLayoutGroup::Spacing)
        .Field("ShareSpareWidth", &BoxLayoutGroup::ShareSpareWidth)
        .Field("ShareSpareHeight", &BoxLayoutGroup::ShareSpareHeight)
        .Field("SizeChildWidths", &BoxLayoutGroup::SizeChildWidths)
        .Field("SizeChildHeights", &BoxLayoutGroup::SizeChildHeights)
        .Field("CountChildScaleX", &BoxLayoutGroup::CountChildScaleX)
        .Field("CountChildScaleY", &BoxLayoutGroup::CountChildScaleY)
        .Field("ReverseOrder", &BoxLayoutGroup::ReverseOrder);
}

// Flattens the settings in a fixed order, switches as 0 or 1, with the direction last.
void BoxLayoutGroup::AppendSettings(std::vector<float>& out) const {
    out.insert(out.end(), {Spacing, float(ShareSpareWidth), float(ShareSpareHeight), float(SizeChildWidths),
                           float(SizeChildHeights), float(CountChildScaleX), float(CountChildScaleY),
                           float(ReverseOrder), float(IsVertical())});
}

// The sizes are unscaled; callers multiply by ScaleOf. A child whose size the group does not set
// reports its current size as both minimum and preferred, so its cell can grow only through the
// flexible share.
BoxLayoutGroup::ChildSizes BoxLayoutGroup::SizesOf(const RectTransform& child, Axis axis) const {
    const bool control = axis == Axis::Horizontal ? SizeChildWidths : SizeChildHeights;
    const bool forceExpand = axis == Axis::Horizontal ? ShareSpareWidth : ShareSpareHeight;
    ChildSizes sizes;
    if (control) {
        sizes.min = LayoutMinSize(child, axis);
        sizes.preferred = LayoutPreferredSize(child, axis);
        sizes.flexible = LayoutFlexibleSize(child, axis);
    } else {
        sizes.min = sizes.preferred = child.Size()[Index(axis)];
    }
    // A child that asks for more than 1 keeps its larger share.
    if (forceExpand) sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

float BoxLayoutGroup::ScaleOf(const RectTransform& child, Axis axis) const {
    const bool useScale = axis == Axis::Horizontal ? CountChildScaleX : CountChildScaleY;
    return useScale ? child.LocalScale()[Index(axis)] : 1.0f;
}

// `index` counts in placing order and must be below the child count: with three children and
// ReverseOrder, 0 gives the last one, at 2.
RectTransform& BoxLayoutGroup::ChildAt(std::size_t index) const {
    const auto& children = LayoutChildren();
    return *children[ReverseOrder ? children.size() - 1 - index : index];
}

// Across the line the largest child decides, along it the children add up. The padding is in both
// totals from the start, so an empty group measures exactly its padding.
void BoxLayoutGroup::ComputeSizes(Axis axis) {
    LayoutGroup::ComputeSizes(axis);
    const float padding = axis == Axis::Horizontal ? Padding.Horizontal() : Padding.Vertical();
    const bool across = IsAcross(axis);
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0.0f;
    const auto& children = LayoutChildren();
    for (const RectTransform* child : children) {
        const ChildSizes sizes = SizesOf(*child, axis);
        const float scale = ScaleOf(*child, axis);
        if (across) {
            totalMin = std::max(sizes.min * scale + padding, totalMin);
            totalPreferred = std::max(sizes.preferred * scale + padding, totalPreferred);
            totalFlexible = std::max(sizes.flexible * scale, totalFlexible);
        } else {
            totalMin += sizes.min * scale + Spacing;
            totalPreferred += sizes.preferred * scale + Spacing;
            totalFlexible += sizes.flexible * scale;
        }
    }
    // The loop added Spacing after every child, the last included. Padding 10, two children of 50
    // and Spacing 5 give 10 + 55 + 55 - 5 = 115. An empty group added none, so there is nothing to
    // take back.
    if (!across && !children.empty()) {
        totalMin -= Spacing;
        totalPreferred -= Spacing;
    }
    // A child may prefer less than its minimum; raising the total keeps preferred - minimum from
    // going negative where ArrangeChildren divides by it.
    SetLayoutInput(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

void BoxLayoutGroup::ArrangeChildren(Axis axis) {
    const int i = Index(axis);
    const float size = Rectangle().Size()[i];
    const bool control = axis == Axis::Horizontal ? SizeChildWidths : SizeChildHeights;
    const float alignment = AlignmentAlong(axis);
    const std::size_t count = LayoutChildren().size();

    if (IsAcross(axis)) {
        const float inner = size - (axis == Axis::Horizontal ? Padding.Horizontal() : Padding.Vertical());
        for (std::size_t n = 0; n < count; ++n) {
            RectTransform& child = ChildAt(n);
            const ChildSizes sizes = SizesOf(child, axis);
            const float scale = ScaleOf(child, axis);
            // A flexible child may take the whole size, which the next line cuts to the inner
            // space; another stops at its preferred size. The minimum wins over both, so a child
            // can stick out of a group that is too small.
            const float upper = sizes.flexible > 0.0f ? size : sizes.preferred;
            const float room = std::max(sizes.min, std::min(inner, upper));
            const float start = StartOffset(axis, room * scale);
            if (control) {
                PlaceChild(child, axis, start, room, scale);
            } else {
                // The child keeps its size and is shifted within its cell: a child of 50 in a cell
                // of 80 at alignment 0.5 moves by 15, times its scale.
                const float offsetInCell = (room - child.Size()[i]) * alignment;
                PlaceChild(child, axis, start + offsetInCell * scale, scale);
            }
        }
        return;
    }

    float position = axis == Axis::Horizontal ? Padding.Left : Padding.Top;
    const float totalMin = MinSize(axis);
    const float totalPreferred = PreferredSize(axis);
    const float totalFlexible = FlexibleSize(axis);
    float flexibleMultiplier = 0.0f;
    // Room beyond the preferred total goes to the flexible children: a surplus of 100 over
    // flexible sizes 1 and 3 gives a multiplier of 25, hence 25 and 75 more. With no flexible
    // child there is nothing to divide by, and the whole line is aligned as one block instead.
    const float surplus = size - totalPreferred;
    if (surplus > 0.0f) {
        if (totalFlexible == 0.0f)
            position = StartOffset(axis, totalPreferred - (axis == Axis::Horizontal ? Padding.Horizontal() : Padding.Vertical()));
        else
            flexibleMultiplier = surplus / totalFlexible;
    }
    // Between the minimum and the preferred total, every child grows in step.
    const float towardsPreferred =
        totalMin == totalPreferred ? 0.0f : std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    // With totals of 100 and 200 and a size of 150, towardsPreferred is 0.5, so a child with
    // minimum 20 and preferred 60 gets 40.
    for (std::size_t n = 0; n < count; ++n) {
        RectTransform& child = ChildAt(n);
        const ChildSizes sizes = SizesOf(child, axis);
        const float scale = ScaleOf(child, axis);
        const float childSize = sizes.min + (sizes.preferred - sizes.min) * towardsPreferred + sizes.flexible * flexibleMultiplier;
        if (control) {
            PlaceChild(child, axis, position, childSize, scale);
        } else {
            const float offsetInCell = (childSize - child.Size()[i]) * alignment;
            PlaceChild(child, axis, position + offsetInCell * scale, scale);
        }
        // Advances by the scaled size, as ComputeSizes summed it; otherwise the line would not
        // match its measured total.
        position += childSize * scale + Spacing;
    }
}

} // namespace engine::ui

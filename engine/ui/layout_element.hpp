// The two roles in automatic layout, and the component that states an
// element's sizes by hand.
//
// LayoutSizeSource: a component that says how big its element wants to be
// along each axis: a minimum, a preferred size and a flexible share of the
// space left over. A negative value means "no opinion". When several
// sources on one object have an opinion, the highest LayoutPriority wins,
// and among equals the largest value (see layout_query.hpp). Graphics with
// content (images, labels) are sources of priority 0; layout groups report
// what their children need; a LayoutElement (priority 1 by default)
// overrides them.
//
// LayoutController: a component that sets rectangles: layout groups set
// their children's, fitters their own (ArrangesItself). The layout pass
// (layout_rebuild.hpp) asks every source for its horizontal sizes (children
// before parents), lets every controller arrange horizontally (parents
// before children), and then does the same vertically, so heights may
// depend on the widths just given (wrapped text).
//
// Layout runs when requested (RequestLayoutRebuild) and when a group or
// fitter notices, once per frame, that what it arranges has changed; so
// fields may be written directly.
#pragma once

#include "engine/core/component.hpp"
#include "engine/ui/rect.hpp"

namespace engine::ui {

class LayoutSizeSource {
public:
    // Called before the sizes along `axis` are read; sources that derive
    // their sizes (groups) compute them here.
    virtual void ComputeSizes(Axis) {}

    [[nodiscard]] virtual float MinSize(Axis) const { return 0.0f; }
    [[nodiscard]] virtual float PreferredSize(Axis) const { return 0.0f; }
    [[nodiscard]] virtual float FlexibleSize(Axis) const { return -1.0f; }
    [[nodiscard]] virtual int LayoutPriority() const { return 0; }

protected:
    ~LayoutSizeSource() = default;
};

class LayoutController {
public:
    virtual void Arrange(Axis axis) = 0;
    // Fitters that size their own rectangle; they arrange before the
    // groups on the same object.
    [[nodiscard]] virtual bool ArrangesItself() const { return false; }

protected:
    ~LayoutController() = default;
};

// Sizes stated by hand; -1 leaves a size to the other sources. With
// IgnoreLayout the element is left out of its parent group altogether (the
// group neither places nor counts it).
class LayoutElement final : public Component, public LayoutSizeSource {
    ENGINE_OBJECT(LayoutElement, Component)

public:
    bool IgnoreLayout = false;
    float MinWidth = -1.0f;
    float MinHeight = -1.0f;
    float PreferredWidth = -1.0f;
    float PreferredHeight = -1.0f;
    float FlexibleWidth = -1.0f;
    float FlexibleHeight = -1.0f;
    int Priority = 1;

    [[nodiscard]] float MinSize(Axis axis) const override { return axis == Axis::Horizontal ? MinWidth : MinHeight; }
    [[nodiscard]] float PreferredSize(Axis axis) const override {
        return axis == Axis::Horizontal ? PreferredWidth : PreferredHeight;
    }
    [[nodiscard]] float FlexibleSize(Axis axis) const override {
        return axis == Axis::Horizontal ? FlexibleWidth : FlexibleHeight;
    }
    [[nodiscard]] int LayoutPriority() const override { return Priority; }

    static void Describe(TypeBuilder<LayoutElement>& t);
};

} // namespace engine::ui

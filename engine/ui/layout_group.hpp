// LayoutGroup: the base of the components that lay out their children
// (the active children with a RectTransform that do not ignore layout).
//
// A group is a size source (it reports what its children need, plus its
// padding) and a controller (it places and sizes them). It asks for a
// rebuild when it is enabled or resized, when its children change, and
// whenever, at the end of a frame's updates, anything it lays out (its own
// size and settings, its children's sizes and sources) differs from what it
// last laid out; so settings may be written directly.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

class LayoutGroup : public Component, public LayoutSizeSource, public LayoutController, public RectResizeListener {
    ENGINE_OBJECT(LayoutGroup, Component)

public:
    RectOffset Padding;
    BoxAlignment ContentAlignment = BoxAlignment::UpperLeft;

    [[nodiscard]] float MinSize(Axis axis) const override { return totalMin_[Index(axis)]; }
    [[nodiscard]] float PreferredSize(Axis axis) const override { return totalPreferred_[Index(axis)]; }
    [[nodiscard]] float FlexibleSize(Axis axis) const override { return totalFlexible_[Index(axis)]; }

    // Gathers the children when the horizontal pass starts.
    void ComputeSizes(Axis axis) override;
    void Arrange(Axis axis) final;

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    void OnChildrenChanged() override;
    void OnRectResized() override;
    static void Describe(TypeBuilder<LayoutGroup>& t);

protected:
    [[nodiscard]] static int Index(Axis axis) noexcept { return axis == Axis::Horizontal ? 0 : 1; }
    [[nodiscard]] RectTransform& Rectangle() const;
    [[nodiscard]] const std::vector<RectTransform*>& LayoutChildren() const noexcept { return children_; }
    void SetLayoutInput(Axis axis, float min, float preferred, float flexible);

    // Places and sizes the children along `axis`.
    virtual void ArrangeChildren(Axis axis) = 0;
    // Adds the subclass's own settings to the inputs compared every frame.
    virtual void AppendSettings(std::vector<float>& out) const;

    // Where content of `requiredSpace` (without padding) starts along
    // `axis`, from the left or top edge, following ContentAlignment.
    [[nodiscard]] float StartOffset(Axis axis, float requiredSpace) const;
    [[nodiscard]] float AlignmentAlong(Axis axis) const;
    // Places `child` `position` from the left (or top) inner edge; with a
    // size, sets its size along the axis too.
    static void PlaceChild(RectTransform& child, Axis axis, float position, float scale);
    static void PlaceChild(RectTransform& child, Axis axis, float position, float size, float scale);

private:
    void GatherChildren(std::vector<RectTransform*>& out) const;
    void CollectInputs(std::vector<float>& out);

    std::vector<RectTransform*> children_;
    std::vector<RectTransform*> scratchChildren_;
    glm::vec2 totalMin_{0.0f};
    glm::vec2 totalPreferred_{0.0f};
    glm::vec2 totalFlexible_{0.0f};
    std::vector<float> laidOut_;
    std::vector<float> current_;
};

} // namespace engine::ui

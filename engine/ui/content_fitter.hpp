// ContentSizeFitter: sizes its own rectangle to the layout size of its
// content (the sources on the same object: a label's text, a group's
// children), per axis: not at all, to the minimum, or to the preferred size.
// The anchors are kept; the size changes around the pivot.
//
// It refits when enabled and whenever, at the end of a frame's updates,
// the content's size differs from the one it last fitted.
#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"
#include "engine/ui/layout_element.hpp"

namespace engine::ui {

enum class FitMode : std::int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter final : public Component, public LayoutController {
    ENGINE_OBJECT(ContentSizeFitter, Component)

public:
    FitMode HorizontalFit = FitMode::Unconstrained;
    FitMode VerticalFit = FitMode::Unconstrained;

    void Arrange(Axis axis) override;
    [[nodiscard]] bool ArrangesItself() const override { return true; }

    void OnEnable() override;
    void OnLateUpdate() override;
    static void Describe(TypeBuilder<ContentSizeFitter>& t);

private:
    [[nodiscard]] float Wanted(Axis axis) const;

    glm::vec2 fitted_{-1.0f};
};

} // namespace engine::ui

template <>
struct engine::EnumTraits<engine::ui::FitMode> {
    static constexpr std::array Entries{EnumEntry<ui::FitMode>{"Unconstrained", ui::FitMode::Unconstrained},
                                        EnumEntry<ui::FitMode>{"MinSize", ui::FitMode::MinSize},
                                        EnumEntry<ui::FitMode>{"PreferredSize", ui::FitMode::PreferredSize}};
};

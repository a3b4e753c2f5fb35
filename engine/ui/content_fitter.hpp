// ContentFitter: sizes its own rectangle to the layout size of its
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

enum class FitMode : std::int32_t { None = 0, Minimum = 1, Preferred = 2 };

class ContentFitter final : public Component, public LayoutController {
    ENGINE_OBJECT(ContentFitter, Component)

public:
    FitMode HorizontalFit = FitMode::None;
    FitMode VerticalFit = FitMode::None;

    void Arrange(Axis axis) override;
    [[nodiscard]] bool ArrangesItself() const override { return true; }

    void OnEnable() override;
    void OnLateUpdate() override;
    static void Describe(TypeBuilder<ContentFitter>& t);

private:
    [[nodiscard]] float Wanted(Axis axis) const;

    glm::vec2 fitted_{-1.0f};
};

} // namespace engine::ui

template <>
struct engine::EnumTraits<engine::ui::FitMode> {
    static constexpr std::array Entries{EnumEntry<ui::FitMode>{"None", ui::FitMode::None},
                                        EnumEntry<ui::FitMode>{"Minimum", ui::FitMode::Minimum},
                                        EnumEntry<ui::FitMode>{"Preferred", ui::FitMode::Preferred}};
};

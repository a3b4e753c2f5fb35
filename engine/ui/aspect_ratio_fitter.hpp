// AspectRatioFitter: keeps its own rectangle at AspectRatio (width divided
// by height).
//
//   HeightFromWidth  the height follows the width
//   WidthFromHeight  the width follows the height
//   FitInside        as large as fits inside the parent, centred on the
//                    anchors' stretch of the whole parent
//   CoverParent      as small as covers the parent, likewise
// In the two parent modes it sets the anchors to the whole parent and the
// anchored position to 0.
//
// It refits when enabled, when its rectangle or its parent's changes size,
// and whenever, at the end of a frame's updates, its mode or ratio differ
// from the ones it last fitted with.
#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

enum class AspectMode : std::int32_t {
    None = 0,
    HeightFromWidth = 1,
    WidthFromHeight = 2,
    FitInside = 3,
    CoverParent = 4,
};

class AspectRatioFitter final : public Component, public LayoutController, public RectResizeListener {
    ENGINE_OBJECT(AspectRatioFitter, Component)

public:
    AspectMode Mode = AspectMode::None;
    float AspectRatio = 1.0f;

    void Arrange(Axis axis) override;
    [[nodiscard]] bool ArrangesItself() const override { return true; }

    void OnEnable() override;
    void OnLateUpdate() override;
    void OnParentChanged() override;
    void OnRectResized() override;
    static void Describe(TypeBuilder<AspectRatioFitter>& t);

private:
    void Request();

    AspectMode fittedMode_ = AspectMode::None;
    float fittedRatio_ = -1.0f;
    glm::vec2 fittedParentSize_{-1.0f};
};

} // namespace engine::ui

template <>
struct engine::EnumTraits<engine::ui::AspectMode> {
    static constexpr std::array Entries{
        EnumEntry<ui::AspectMode>{"None", ui::AspectMode::None},
        EnumEntry<ui::AspectMode>{"HeightFromWidth", ui::AspectMode::HeightFromWidth},
        EnumEntry<ui::AspectMode>{"WidthFromHeight", ui::AspectMode::WidthFromHeight},
        EnumEntry<ui::AspectMode>{"FitInside", ui::AspectMode::FitInside},
        EnumEntry<ui::AspectMode>{"CoverParent", ui::AspectMode::CoverParent}};
};

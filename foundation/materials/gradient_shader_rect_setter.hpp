// GradientShaderRectSetter: feeds an interface gradient shader with where
// its element is and how large it is, through two vector material modifiers
// on the element's graphic (applied as temporary values, so the modifiers'
// stored values stay as authored).
//
//   Position  the element's pivot as a point in the enclosing canvas's
//             rectangle space (x, y, 0, 0)
//   Size      the element's rectangle size in interface units (x, y, 0, 0)
//
// Set() runs at first activation and, every frame, when the element's
// transform reports a change (TransformHasChangedResetter clears the flag).
// The canvas is the one given, unless the element is not inside it: then
// the nearest canvas on or above the element.
//
// Finding the point: on a screen-overlay canvas world space is screen
// pixels already, so no camera is needed. On a world-space canvas the
// element is seen through the camera drawing right now, else the main
// camera; without either the position is left alone (the size is still set).
//
// The element must have a rectangle transform; without one Set() does nothing.
#pragma once

#include "engine/core/component.hpp"
#include "engine/ui/canvas.hpp"
#include "foundation/materials/material_modifiers.hpp"

namespace veltrane::uigradient {

class GradientShaderRectSetter final : public engine::Component {
    ENGINE_OBJECT(GradientShaderRectSetter, engine::Component)

public:
    engine::Ref<materialmodifier::MaterialModifierVector> Position;
    engine::Ref<materialmodifier::MaterialModifierVector> Size;

    void Set();

    // The canvas Set() last measured against, or null.
    [[nodiscard]] engine::ui::Canvas* GetCanvas() const noexcept { return canvas.Get(); }

    void OnStart() override;
    void OnUpdate() override;
    static void Describe(engine::TypeBuilder<GradientShaderRectSetter>& t);

private:
    engine::Ref<engine::ui::Canvas> canvas;
};

} // namespace veltrane::uigradient

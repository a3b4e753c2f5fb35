// CanvasScalerEnhanced: the interface scaler of the exhibit's canvases. It
// scales like engine::ui::CanvasScaler, except that the constant physical
// size mode clamps the screen density to DpiClampRange first, so a screen
// that reports an odd density (a projector claiming 400 dpi, a panel
// claiming none) still gets a readable interface.
//
//   ConstantPhysicalSize  density = the screen's, clamped to DpiClampRange;
//                         FallbackScreenDpi when the clamped density is 0;
//                         scale = density / dots per unit x ScaleFactor
//   ScaleWithScreenSize   as the base scaler, times ScaleFactor
//
// So ScaleFactor multiplies the automatic scale in both modes, and the
// console's "CanvasScaler.ScaleFactor 1.5" enlarges the whole interface by
// half on any screen. The engine reports a single screen, so a canvas on
// another display scales to that screen too.
//
// Console (prefix "CanvasScaler"): "CanvasScaler.ScaleFactor",
// "CanvasScaler.OverrideDpi", "CanvasScaler.OverrideDpiValue". Every window
// of the exhibit is a canvas with a scaler of its own, so a setting goes to
// every scaler in the open scenes, inactive ones included, and reading one
// reads the first. The two override settings are kept for staff scripts that
// set them; they do not change the scale. The windows' layouts keep
// everything on the screen at any scale (engine/ui/fit_inside_parent.hpp).
#pragma once

#include <limits>

#include <glm/vec2.hpp>

#include "engine/console/command_set.hpp"
#include "engine/ui/canvas_scaler.hpp"

namespace project::ui {

class CanvasScalerEnhanced final : public engine::ui::CanvasScaler {
    ENGINE_OBJECT(CanvasScalerEnhanced, engine::ui::CanvasScaler)

public:
    // Base of the logarithms in the width-or-height match.
    static constexpr float kLogBase = 2.0f;

    bool OverrideDpi = false;
    float OverrideDpiValue = 0.0f;
    float ExtraScaleFactor = 1.0f;
    // Lower and upper bound of the density used in the physical size mode.
    glm::vec2 DpiClampRange{-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};

    // The base scaler's ScaleFactor; setting it applies at once. Throws
    // ArgumentOutOfRangeError ("value") unless it is above 0 and finite.
    [[nodiscard]] float GetScaleFactor() const noexcept { return ScaleFactor; }
    void SetScaleFactor(float value);

    // The screen density the physical size mode scales with: ScreenDpi()
    // clamped to DpiClampRange (a range whose bounds are the wrong way round
    // gives its lower bound), or FallbackScreenDpi when that is 0.
    [[nodiscard]] float EffectiveDpi() const;

    static void Describe(engine::TypeBuilder<CanvasScalerEnhanced>& t);
    static void DescribeCommands(engine::console::CommandSetBuilder<CanvasScalerEnhanced>& c);

protected:
    void HandlePhysicalSize() override;
};

} // namespace project::ui

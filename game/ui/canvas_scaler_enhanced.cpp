#include "game/ui/canvas_scaler_enhanced.hpp"

#include <algorithm>
#include <cmath>

#include "engine/console/value_text.hpp"
#include "engine/core/errors.hpp"

namespace project::ui {

void CanvasScalerEnhanced::Describe(engine::TypeBuilder<CanvasScalerEnhanced>& t) {
    t.Field("OverrideDpi", &CanvasScalerEnhanced::OverrideDpi)
        .Field("OverrideDpiValue", &CanvasScalerEnhanced::OverrideDpiValue)
        .Field("ExtraScaleFactor", &CanvasScalerEnhanced::ExtraScaleFactor)
        .Field("DpiClampRange", &CanvasScalerEnhanced::DpiClampRange)
        .Method("SetScaleFactor", &CanvasScalerEnhanced::SetScaleFactor);
}

void CanvasScalerEnhanced::DescribeCommands(engine::console::CommandSetBuilder<CanvasScalerEnhanced>& c) {
    // Every window has a canvas of its own: a command reaches them all, so
    // that the whole interface scales together.
    c.Prefix("CanvasScaler")
        .DefaultTarget(engine::console::TargetMode::AllIncludingInactive)
        .Property("ScaleFactor", &CanvasScalerEnhanced::GetScaleFactor, &CanvasScalerEnhanced::SetScaleFactor)
        .Description("Multiplies the interface's automatic scale")
        .Field("OverrideDpi", &CanvasScalerEnhanced::OverrideDpi)
        .Field("OverrideDpiValue", &CanvasScalerEnhanced::OverrideDpiValue);
}

void CanvasScalerEnhanced::SetScaleFactor(float value) {
    // NaN fails the first test and infinity the second; both throw before ScaleFactor changes.
    if (!(value > 0.0f) || !std::isfinite(value))
        throw engine::ArgumentOutOfRangeError("value", engine::console::FormatValue(value),
                                              "The scale factor must be above 0 and finite");
    ScaleFactor = value;
    Apply();
}

float CanvasScalerEnhanced::EffectiveDpi() const {
    // max(min(...)) rather than std::clamp, which is undefined for a reversed range.
    const float dpi = std::max(DpiClampRange.x, std::min(DpiClampRange.y, ScreenDpi()));
    // The zero test follows the clamp: with a range of 96 to 200, a reported 0 becomes 96 and the
    // fallback is not used.
    return dpi == 0.0f ? FallbackScreenDpi : dpi;
}

void CanvasScalerEnhanced::HandlePhysicalSize() {
    const float perUnit = DotsPerUnit(Unit);
    // At density 144, 72 dots per unit and a ScaleFactor of 1.5, the scale is 3.
    SetCanvasScale(EffectiveDpi() / perUnit * ScaleFactor, perUnit * ReferencePixelsPerUnit / DefaultSpriteDpi);
}

} // namespace project::ui

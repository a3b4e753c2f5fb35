/*
 * Works out a canvas's scale factor from the chosen mode and hands it to the Canvas on the same
 * object. Apply picks the mode's calculation, and each one ends in SetCanvasScale. It runs on
 * enabling and on every update, so changes to the fields or the screen are picked up without
 * notification; an unchanged factor costs little, as Canvas::SetScaleFactor returns early.
 */
#include "engine/ui/canvas_scaler.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& t) {
    t.Field("ScaleMode", &CanvasScaler::Mode)
        .Field("ScaleFactor", &CanvasScaler::ScaleFactor)
        .Field("ReferenceResolution", &CanvasScaler::ReferenceResolution)
        .Field("ScreenMatchMode", &CanvasScaler::MatchMode)
        .Field("MatchWidthOrHeight", &CanvasScaler::MatchWeight)
        .Field("PhysicalUnit", &CanvasScaler::Unit)
        .Field("FallbackScreenDpi", &CanvasScaler::FallbackScreenDpi)
        .Field("DefaultSpriteDpi", &CanvasScaler::DefaultSpriteDpi)
        .Field("ReferencePixelsPerUnit", &CanvasScaler::ReferencePixelsPerUnit)
        .Method("Apply", &CanvasScaler::Apply);
}

// How many of the unit make one inch.
float CanvasScaler::DotsPerUnit(PhysicalUnit unit) noexcept {
    switch (unit) {
    case PhysicalUnit::Centimeters: return 2.54f;
    case PhysicalUnit::Millimeters: return 25.4f;
    case PhysicalUnit::Inches: return 1.0f;
    case PhysicalUnit::Points: return 72.0f;
    case PhysicalUnit::Picas: return 6.0f;
    }
    return 1.0f;
}

float CanvasScaler::ScreenDpi() const {
    const UiSystem* system = UiSystem::Of(*this);
    return system ? system->Screen().dpi : ScreenInfo{}.dpi;
}

glm::vec2 CanvasScaler::ScreenSize() const {
    const UiSystem* system = UiSystem::Of(*this);
    const ScreenInfo screen = system ? system->Screen() : ScreenInfo{};
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

// Canvas::SetScaleFactor throws for the factors filtered out here. The reference pixels are passed
// on even when the factor is dropped.
void CanvasScaler::SetCanvasScale(float scaleFactor, float referencePixelsPerUnit) {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) return;
    // A zero or broken scale would collapse the canvas; keep the last good one.
    if (scaleFactor > 0.0f && std::isfinite(scaleFactor)) canvas->SetScaleFactor(scaleFactor);
    canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

void CanvasScaler::HandleScreenSize() {
    const glm::vec2 screen = ScreenSize();
    const float w = screen.x / ReferenceResolution.x;
    const float h = screen.y / ReferenceResolution.y;
    // Stays 0 for a MatchMode outside the enum, which SetCanvasScale then drops.
    float scale = 0.0f;
    switch (MatchMode) {
    // Blends in logarithms, so that doubling and halving cancel out: w = 2 and h = 0.5 at weight
    // 0.5 give 1, where a plain average would give 1.25.
    case ScreenMatchMode::MatchWidthOrHeight: {
        const float t = std::clamp(MatchWeight, 0.0f, 1.0f);
        const float logW = std::log2(w);
        scale = std::exp2(logW + (std::log2(h) - logW) * t);
        break;
    }
    // For a reference of 800 by 600 on a 1600 by 600 screen, w is 2 and h is 1. Expand takes 1,
    // leaving a canvas of 1600 by 600 units; Shrink takes 2, leaving 800 by 300.
    case ScreenMatchMode::Expand: scale = std::min(w, h); break;
    case ScreenMatchMode::Shrink: scale = std::max(w, h); break;
    }
    SetCanvasScale(scale * ScaleFactor, ReferencePixelsPerUnit);
}

void CanvasScaler::HandlePhysicalSize() {
    float dpi = ScreenDpi();
    // A DPI of 0 counts as unknown.
    if (dpi == 0.0f) dpi = FallbackScreenDpi;
    const float perUnit = DotsPerUnit(Unit);
    // At 96 DPI in points, one unit is 96 / 72 = 1.33 pixels; with 100 reference pixels and a
    // sprite DPI of 96, the second value is 72 * 100 / 96 = 75.
    SetCanvasScale(dpi / perUnit * ScaleFactor, perUnit * ReferencePixelsPerUnit / DefaultSpriteDpi);
}

void CanvasScaler::Apply() {
    switch (Mode) {
    case ScaleMode::ConstantPixelSize: SetCanvasScale(ScaleFactor, ReferencePixelsPerUnit); return;
    case ScaleMode::ScaleWithScreenSize: HandleScreenSize(); return;
    case ScaleMode::ConstantPhysicalSize: HandlePhysicalSize(); return;
    }
}

void CanvasScaler::OnEnable() { Apply(); }
void CanvasScaler::OnUpdate() { Apply(); }

} // namespace engine::ui

// CanvasScaler: sets the scale factor of the canvas on its object from the
// screen, every frame, so the interface keeps its size on screens of
// different sizes and densities.
//
//   ConstantPixelSize     scale = ScaleFactor: one unit is one pixel at 1
//   ScaleWithScreenSize   the canvas is laid out for ReferenceResolution;
//                         w = screen width / reference width, h likewise;
//                         MatchWidthOrHeight: 2^lerp(log2 w, log2 h,
//                         MatchWeight), Expand: min(w, h), Shrink:
//                         max(w, h); times ScaleFactor
//   ConstantPhysicalSize  units are PhysicalUnit: scale = screen dpi (or
//                         FallbackScreenDpi when unknown) / dots per unit,
//                         times ScaleFactor
// The reference pixels per unit given to the canvas scale sprites:
// ReferencePixelsPerUnit, and in the physical mode that times the unit's
// dots per inch over DefaultSpriteDpi.
//
// Subclasses may replace the two screen-driven modes (HandleScreenSize,
// HandlePhysicalSize) and write their results with SetCanvasScale.
#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/component.hpp"

namespace engine::ui {

class Canvas;

enum class ScaleMode : std::int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
enum class ScreenMatchMode : std::int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
enum class PhysicalUnit : std::int32_t { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

class CanvasScaler : public Component {
    ENGINE_OBJECT(CanvasScaler, Component)

public:
    ScaleMode Mode = ScaleMode::ConstantPixelSize;
    float ScaleFactor = 1.0f;
    glm::vec2 ReferenceResolution{800.0f, 600.0f};
    ScreenMatchMode MatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float MatchWeight = 0.0f; // 0 matches the width, 1 the height
    PhysicalUnit Unit = PhysicalUnit::Points;
    float FallbackScreenDpi = 96.0f;
    float DefaultSpriteDpi = 96.0f;
    float ReferencePixelsPerUnit = 100.0f;

    // Dots per `unit` (2.54 per centimetre, 72 per point, ...).
    [[nodiscard]] static float DotsPerUnit(PhysicalUnit unit) noexcept;
    // The screen's density as the engine reports it (0 when unknown).
    [[nodiscard]] float ScreenDpi() const;

    // Applies the current settings to the canvas now.
    void Apply();

    void OnEnable() override;
    void OnUpdate() override;
    static void Describe(TypeBuilder<CanvasScaler>& t);

protected:
    virtual void HandleScreenSize();
    virtual void HandlePhysicalSize();
    void SetCanvasScale(float scaleFactor, float referencePixelsPerUnit);
    [[nodiscard]] glm::vec2 ScreenSize() const;
};

} // namespace engine::ui

template <>
struct engine::EnumTraits<engine::ui::ScaleMode> {
    static constexpr std::array Entries{EnumEntry<ui::ScaleMode>{"ConstantPixelSize", ui::ScaleMode::ConstantPixelSize},
                                        EnumEntry<ui::ScaleMode>{"ScaleWithScreenSize", ui::ScaleMode::ScaleWithScreenSize},
                                        EnumEntry<ui::ScaleMode>{"ConstantPhysicalSize", ui::ScaleMode::ConstantPhysicalSize}};
};
template <>
struct engine::EnumTraits<engine::ui::ScreenMatchMode> {
    static constexpr std::array Entries{EnumEntry<ui::ScreenMatchMode>{"MatchWidthOrHeight", ui::ScreenMatchMode::MatchWidthOrHeight},
                                        EnumEntry<ui::ScreenMatchMode>{"Expand", ui::ScreenMatchMode::Expand},
                                        EnumEntry<ui::ScreenMatchMode>{"Shrink", ui::ScreenMatchMode::Shrink}};
};
template <>
struct engine::EnumTraits<engine::ui::PhysicalUnit> {
    static constexpr std::array Entries{EnumEntry<ui::PhysicalUnit>{"Centimeters", ui::PhysicalUnit::Centimeters},
                                        EnumEntry<ui::PhysicalUnit>{"Millimeters", ui::PhysicalUnit::Millimeters},
                                        EnumEntry<ui::PhysicalUnit>{"Inches", ui::PhysicalUnit::Inches},
                                        EnumEntry<ui::PhysicalUnit>{"Points", ui::PhysicalUnit::Points},
                                        EnumEntry<ui::PhysicalUnit>{"Picas", ui::PhysicalUnit::Picas}};
};

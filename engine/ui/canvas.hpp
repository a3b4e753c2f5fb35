// Canvas: the root of a tree of interface elements, and the unit the
// renderer draws them in.
//
// A screen-overlay canvas at the root of the interface covers the screen:
// it drives its own RectTransform so that its rectangle is the screen
// divided by the scale factor, and world space below it is screen pixels
// from the bottom-left corner (y up). It is drawn over everything else.
// A world-space canvas keeps the rectangle it was given and is drawn by the
// cameras like any other object (pointer hits are tested on overlay
// canvases only).
//
// A canvas inside another is a nested canvas: it follows its parent's
// placement and, with OwnSortOrder, sorts on its own SortOrder like a
// root canvas instead of drawing in its parent's hierarchy order.
//
// Canvases with a higher SortOrder draw over, and catch pointers before,
// those with a lower one.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.hpp"

namespace engine::ui {

class RectTransform;

enum class CanvasSpace : std::int32_t { ScreenOverlay = 0, World = 1 };

class Canvas final : public Component {
    ENGINE_OBJECT(Canvas, Component)

public:
    CanvasSpace Space = CanvasSpace::ScreenOverlay;
    int SortOrder = 0;
    bool OwnSortOrder = false;
    // Which display the canvas is shown on (0 is the main one).
    int TargetDisplay = 0;

    // Screen pixels per interface unit: 2 doubles every element's size on
    // screen. The canvas scaler sets it; only root overlay canvases use it.
    // Applies at once. Throws ArgumentOutOfRangeError ("value") unless it is
    // above 0 and finite.
    [[nodiscard]] float ScaleFactor() const noexcept { return scaleFactor_; }
    void SetScaleFactor(float value);
    // Sprite pixels per interface unit at a scale factor of 1 (the scaler sets it).
    [[nodiscard]] float ReferencePixelsPerUnit() const noexcept { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float value) noexcept { referencePixelsPerUnit_ = value; }

    [[nodiscard]] bool IsRootCanvas() const;
    // The outermost canvas of this one's tree (itself for a root).
    [[nodiscard]] const Canvas& RootCanvas() const;
    // Sorts on its own: a root canvas, or a nested one with OwnSortOrder.
    [[nodiscard]] bool SortsOnItsOwn() const;
    // The scale factor of the root canvas, for text rasterised at screen size.
    [[nodiscard]] float EffectiveScaleFactor() const;

    // Makes a root overlay canvas's rectangle match the screen and the scale
    // factor now (it also follows them every frame on its own).
    void FitToScreen();

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    static void Describe(TypeBuilder<Canvas>& t);

private:
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
};

} // namespace engine::ui

template <>
struct engine::EnumTraits<engine::ui::CanvasSpace> {
    static constexpr std::array Entries{
        EnumEntry<ui::CanvasSpace>{"ScreenOverlay", ui::CanvasSpace::ScreenOverlay},
        EnumEntry<ui::CanvasSpace>{"World", ui::CanvasSpace::World}};
};

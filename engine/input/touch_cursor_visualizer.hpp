// TouchCursorVisualizer: draws a ring under every finger on the screen, from
// the window's touch screen and from a TUIO touch frame alike, so staff can
// see where a frame's touches land and calibrate it.
//
// The rings are what the engine's input queue holds down at the end of each
// frame's events (InputQueue::ActivePointers); they are drawn over
// everything, the interface included, as one overlay of the renderer
// (kOverlayOrder), never as part of the interface, so they cannot catch a
// touch. The cursors show while the component's object is active and the
// component enabled; the console's "TouchInput.CursorsEnabled" switches the
// object. Without a Cursor sprite (or before its picture exists) plain
// squares of the colour are drawn.
#pragma once

#include <optional>
#include <vector>

#include "engine/assets/texture.hpp"
#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/render/render_device.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

class TouchCursorVisualizer final : public Component {
    ENGINE_OBJECT(TouchCursorVisualizer, Component)

public:
    // Above the interface pass (order 0) and every other overlay.
    static constexpr int kOverlayOrder = 1000;
    // Cursor sizes are given for a screen this many pixels high and scaled with it.
    static constexpr float kReferenceHeight = 1080.0f;

    Ref<Sprite> Cursor;
    float Size = 72.0f; // pixels across, on a kReferenceHeight screen
    Color Tint{1.0f, 1.0f, 1.0f, 0.85f};

    // Whether rings are being drawn now.
    [[nodiscard]] bool IsDrawing() const noexcept { return overlay_.has_value(); }

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<TouchCursorVisualizer>& t);

private:
    void Draw(OverlayCanvas& canvas);

    RenderSystem* renderer_ = nullptr;
    std::optional<RenderSystem::OverlayId> overlay_;
    std::vector<OverlayVertex> vertices_;
};

} // namespace engine

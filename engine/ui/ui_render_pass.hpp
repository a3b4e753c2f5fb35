// The interface pass: draws an engine's interface (its UiSystem's canvases)
// with that engine's renderer, every frame.
//
// It lives with the interface and leans on the renderer, never the other
// way round: the renderer only offers overlays and scene draw sources
// (render_system.hpp), and the pass registers with both.
//
// Installing it, once both exist (the composition root):
//   engine::ui::InstallUiRenderPass(renderer);
// The pass belongs to the renderer and goes with it. It asks for the
// engine's UiSystem every frame, so it may be installed before the
// interface system exists and outlive it: frames without one draw no
// interface. Installing it again for the same renderer does nothing.
//
// Each frame (RenderSystem::Render):
//   1. before the cameras, the draw list is built (draw_list.hpp); the
//      world-space canvases go to the cameras as scene draws
//      (world_canvas_draws.hpp), sorted with the scene's transparent objects;
//   2. after the cameras, the screen-overlay canvases of display 0 are drawn
//      over the finished scene at full resolution, in the list's order
//      (canvas sort order, then hierarchy), in one overlay of the given
//      order (kUiOverlayOrder by default). Neighbouring items with the same
//      texture and material share one draw; items the canvas groups have
//      faded out entirely are left out.
//   3. glyph pages are uploaded as one-channel textures when they changed,
//      only their changed part (glyph_page_uploads.hpp).
//
// Colours are straight (not premultiplied) alpha throughout, blended as
// source alpha over one minus source alpha; vertices carry their graphic's
// tint (cross-fade colour, canvas-group opacity), and every glyph lands on
// whole pixels, see overlay_quads.hpp.
// A graphic with a material of its own is drawn with that material's shader
// (the graphic's picture, or its glyph page as a picture, in "BaseMap").
#pragma once

#include <string>
#include <vector>

#include "engine/render/render_device.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/glyph_page_uploads.hpp"
#include "engine/ui/world_canvas_draws.hpp"

namespace engine::ui {

// Other overlays (touch cursors, statistics) pick orders around this one.
inline constexpr int kUiOverlayOrder = 0;

class UiRenderPass;
class UiSystem;

// Installs the pass for `renderer` (see the note at the top) and returns it;
// `overlayOrder` places the overlay canvases among the renderer's overlays.
UiRenderPass& InstallUiRenderPass(RenderSystem& renderer, int overlayOrder = kUiOverlayOrder);
// The pass installed for `renderer`, or null.
[[nodiscard]] UiRenderPass* FindUiRenderPass(const RenderSystem& renderer) noexcept;

class UiRenderPass {
public:
    ~UiRenderPass();
    UiRenderPass(const UiRenderPass&) = delete;
    UiRenderPass& operator=(const UiRenderPass&) = delete;

private:
    friend UiRenderPass& InstallUiRenderPass(RenderSystem& renderer, int overlayOrder);
    explicit UiRenderPass(RenderSystem& renderer) : renderer_(&renderer) {}

    void Prepare(std::vector<SceneDraw>& draws);
    void DrawOverlays(OverlayCanvas& canvas);
    void Flush(OverlayCanvas& canvas);

    RenderSystem* renderer_;
    UiSystem* system_ = nullptr; // this frame's, found in Prepare
    UiDrawList list_;
    bool listReady_ = false;
    std::string lastError_;
    GlyphPageUploads glyphs_;
    WorldCanvasDraws world_;

    // The run of overlay items being gathered into one draw.
    std::vector<OverlayVertex> vertices_;
    const UiDrawItem* runItem_ = nullptr;
    MaterialPropertyBlock block_;
};

} // namespace engine::ui

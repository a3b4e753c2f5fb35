// Interface draw items as overlay vertices: what the interface pass hands
// the renderer's overlay for screen-space canvases.
//
// Conventions (see ui_mesh.hpp and render_device.hpp):
//   positions   screen pixels from the bottom-left, as the canvas gives them
//   colours     each vertex's own colour times the item's tint, so canvas
//               groups and cross-fades reach the pixels; straight alpha
//   texture v   the interface counts v from a texture's first (top) row; the
//               renderer uploads pictures and render textures bottom row
//               first, so their v is turned over (1 - v). Glyph pages drawn
//               as coverage keep theirs (their rows go up top first).
//   glyphs      each glyph quad moves by less than half a pixel so that its
//               corners sit on whole pixels: a glyph bitmap drawn one texel
//               to a pixel stays sharp, and the label's origin lands on the
//               pixel grid with it. Rotated quads are left where they are.
#pragma once

#include <vector>

#include "engine/render/render_device.hpp"
#include "engine/ui/draw_list.hpp"

namespace engine::ui {

enum class OverlayUv {
    FromTopRow,    // coverage pages: v as the interface gives it
    FromBottomRow, // pictures and render textures: v turned over
};

// Appends `item`'s quads to `out`, converted as described above.
void AppendOverlayQuads(const UiDrawItem& item, OverlayUv uv, std::vector<OverlayVertex>& out);

} // namespace engine::ui

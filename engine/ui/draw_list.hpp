// What the renderer reads to draw the interface: one call per frame (after
// the layout pass, in the Render phase) gives every piece of every graphic
// in drawing order (see draw_order.hpp), grouped by canvas.
//
//   engine::ui::UiDrawList list;                // kept by the renderer
//   engine::ui::BuildDrawList(ui, list);
//   for (const auto& batch : list.batches)      // world-space batches come first
//       for (item in list.items[batch.firstItem .. + batch.itemCount])
//           draw item.vertexCount vertices from item.vertices (quads, see
//           ui_mesh.hpp) with item.texture and item.material, each vertex's
//           colour multiplied by item.tint;
//
// Overlay batches are drawn over the scene in screen pixels (vertices are
// already there); world-space batches with the cameras, like any object.
// The vertex pointers stay valid until the next BuildDrawList or until a
// graphic is changed or destroyed. Items whose tint alpha is 0 are listed
// too; a renderer may skip them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace engine {
class Material;
}

namespace engine::ui {

class Graphic;
class UiSystem;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    const UiVertex* vertices = nullptr;
    std::uint32_t vertexCount = 0;
    UiTexture texture;
    Color tint;                   // cross-fade colour, alpha times the canvas groups' opacity
    Material* material = nullptr; // null: the default interface material
};

struct UiCanvasBatch {
    Canvas* canvas = nullptr;
    CanvasSpace space = CanvasSpace::ScreenOverlay;
    int sortOrder = 0;
    int targetDisplay = 0;
    std::uint32_t firstItem = 0;
    std::uint32_t itemCount = 0;
};

struct UiDrawList {
    std::vector<UiCanvasBatch> batches;
    std::vector<UiDrawItem> items;
};

// Replaces the contents of `list`; keeps its storage, so a list reused
// every frame stops allocating once it is large enough.
void BuildDrawList(UiSystem& system, UiDrawList& list);

} // namespace engine::ui

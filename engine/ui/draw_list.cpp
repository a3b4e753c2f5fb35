/*
 * Flattens the interface into two arrays: a batch for each canvas that sorts on its own, and an
 * item for each non-empty mesh piece. The items of one batch lie next to each other, in the order
 * the graphics are visited.
 */
#include "engine/ui/draw_list.hpp"

#include "engine/ui/draw_order.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

void BuildDrawList(UiSystem& system, UiDrawList& list) {
    list.batches.clear();
    list.items.clear();
    for (Canvas* canvas : system.CanvasBatchesInDrawOrder()) {
        UiCanvasBatch batch;
        batch.canvas = canvas;
        batch.space = canvas->RootCanvas().Space;
        batch.sortOrder = canvas->SortOrder;
        batch.targetDisplay = canvas->RootCanvas().TargetDisplay;
        // An index rather than a pointer, because items may reallocate as it grows. If earlier
        // canvases gave 5 items and this one gives 3, firstItem is 5 and itemCount 8 - 5 = 3.
        batch.firstItem = static_cast<std::uint32_t>(list.items.size());
        VisitBatchGraphics(*canvas, [&](Graphic& graphic) {
            const UiMesh& mesh = graphic.Mesh();
            if (mesh.Vertices().empty()) return;
            const Color tint = graphic.DrawTint();
            Material* material = graphic.MaterialForDrawing();
            for (const UiMeshPiece& piece : mesh.Pieces()) {
                if (piece.vertexCount == 0) continue;
                list.items.push_back({&graphic, mesh.Vertices().data() + piece.firstVertex, piece.vertexCount, piece.texture,
                                      tint, material});
            }
        });
        batch.itemCount = static_cast<std::uint32_t>(list.items.size()) - batch.firstItem;
        list.batches.push_back(batch);
    }
}

} // namespace engine::ui

// World-space canvases as scene draws: the interface pass hands them to the
// renderer, whose cameras draw them like any other object (culled by the
// canvas's layer and bounds, sorted with the scene's transparent objects).
//
// Each run of neighbouring items with the same texture and material becomes
// one mesh (world positions, colours times the item's tint, v turned over
// as pictures are uploaded bottom row first); every run of one canvas
// shares the canvas's bounds and sorting order, so the renderer keeps them
// in hierarchy order. Glyph pages are sampled through their RGBA pictures
// (GlyphPageUploads). The picture goes to the material's "BaseMap" through
// a property block.
//
// Without a material of its own a graphic draws with WorldInterfaceMaterial():
// BaseColor x BaseMap x vertex colour, blended over the scene with straight
// alpha, no depth writes, both faces, queue 3000. A graphic's own material
// draws with its shader's render state, as any object's would.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/material_property_block.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/glyph_page_uploads.hpp"

namespace engine::ui {

[[nodiscard]] Material& WorldInterfaceMaterial();

class WorldCanvasDraws {
public:
    // Appends the draws of `list`'s world-space batches to `out`; the meshes
    // and blocks they point at stay as they are until the next call.
    void Build(const UiDrawList& list, GlyphPageUploads& glyphs, std::vector<SceneDraw>& out);

private:
    struct Run {
        Mesh mesh;
        MaterialPropertyBlock block;
        MeshData data; // handed back and forth with the mesh, so its lists keep their memory
    };

    [[nodiscard]] Run& NextRun();

    std::vector<std::unique_ptr<Run>> runs_;
    std::size_t used_ = 0;
};

} // namespace engine::ui

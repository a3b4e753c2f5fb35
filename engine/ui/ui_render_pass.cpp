/*
 * Draws an engine's interface through two callbacks registered with its renderer. Prepare runs
 * first: it rebuilds the draw list and hands the world-space canvases over as scene draws.
 * DrawOverlays then walks the same list for the screen-overlay canvases, gathering neighbouring
 * items into runs that Flush turns into draws. The two share list_, system_ and listReady_, so the
 * overlays depend on Prepare having succeeded in that frame.
 */
#include "engine/ui/ui_render_pass.hpp"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/overlay_quads.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

namespace {

struct Installation {
    const RenderSystem* renderer;
    UiRenderPass* pass;
};

// One entry per renderer with a pass; main thread only.
std::vector<Installation>& Installations() {
    static std::vector<Installation> all;
    return all;
}

const ShaderPropertyId kBaseMap = ShaderPropertyToId("BaseMap");

// Decides which neighbouring items may share a draw; tint plays no part, as it does not split a
// run.
bool SameRun(const UiDrawItem& a, const UiDrawItem& b) noexcept {
    return a.texture == b.texture && a.material == b.material;
}

} // namespace

UiRenderPass& InstallUiRenderPass(RenderSystem& renderer, int overlayOrder) {
    // A second call returns the existing pass and ignores its overlayOrder, so the first order
    // stays in force.
    if (UiRenderPass* existing = FindUiRenderPass(renderer)) return *existing;
    // Shared by the renderer's two callbacks, so it lives exactly as long as they do.
    std::shared_ptr<UiRenderPass> pass(new UiRenderPass(renderer));
    Installations().push_back({&renderer, pass.get()});
    renderer.AddSceneDrawSource([pass](std::vector<SceneDraw>& draws) { pass->Prepare(draws); });
    renderer.AddOverlay([pass](OverlayCanvas& canvas) { pass->DrawOverlays(canvas); }, overlayOrder);
    return *pass;
}

UiRenderPass* FindUiRenderPass(const RenderSystem& renderer) noexcept {
    for (const Installation& i : Installations())
        if (i.renderer == &renderer) return i.pass;
    return nullptr;
}

// Runs while the renderer is being destroyed: it must not call back into it.
UiRenderPass::~UiRenderPass() {
    // The registry holds plain pointers, so the entry must go before the pass does, or
    // FindUiRenderPass would return a dead one.
    std::erase_if(Installations(), [this](const Installation& i) { return i.pass == this; });
}

void UiRenderPass::Prepare(std::vector<SceneDraw>& draws) {
    // Cleared first and set again only after both builds succeed, so an early return or an
    // exception leaves DrawOverlays with nothing to draw.
    listReady_ = false;
    list_.batches.clear();
    list_.items.clear();
    system_ = UiSystem::For(&renderer_->GetEngine());
    if (!system_) return;
    // Draws already in the vector belong to other sources; on failure only those appended after
    // this point are cut off.
    const std::size_t before = draws.size();
    try {
        BuildDrawList(*system_, list_);
        world_.Build(list_, glyphs_, draws);
        listReady_ = true;
        lastError_.clear();
    } catch (const std::exception& e) {
        // Nothing of the interface is drawn this frame, rather than part of
        // it; the same failure every frame (fonts missing, say) is told once.
        draws.resize(before);
        // A successful frame clears lastError_, so the same message is logged again if the failure
        // returns later.
        if (lastError_ != e.what()) {
            lastError_ = e.what();
            Log::Error(fmt::format("[UiRenderPass] The interface could not be drawn: {}", e.what()));
        }
    }
}

void UiRenderPass::DrawOverlays(OverlayCanvas& canvas) {
    vertices_.clear();
    // runItem_ points into list_.items, which Prepare refills, so no run may carry over from an
    // earlier frame.
    runItem_ = nullptr;
    if (!listReady_ || !system_) return;
    for (const UiCanvasBatch& batch : list_.batches) {
        if (batch.space != CanvasSpace::ScreenOverlay || batch.targetDisplay != 0) continue;
        for (std::uint32_t i = 0; i < batch.itemCount; ++i) {
            const UiDrawItem& item = list_.items[batch.firstItem + i];
            // Skipped items do not end a run: textures A, B, A with B fully transparent become one
            // draw.
            if (item.tint.a <= 0.0f || item.vertexCount < 4) continue;
            // Only neighbours are merged, to keep the drawing order: textures A, A, B, A make
            // three draws.
            if (runItem_ && !SameRun(*runItem_, item)) Flush(canvas);
            if (!runItem_) runItem_ = &item;
            // Glyphs with a material of their own are bound as a picture in Flush, not as
            // coverage, and so take the other row order.
            const bool coverage = item.texture.IsGlyphPage() && !item.material;
            AppendOverlayQuads(item, coverage ? OverlayUv::FromTopRow : OverlayUv::FromBottomRow, vertices_);
        }
    }
    Flush(canvas);
    // Comes after the last Flush, because Flush still asks glyphs_ for pages.
    glyphs_.FinishFrame(system_->Atlas());
}

void UiRenderPass::Flush(OverlayCanvas& canvas) {
    const UiDrawItem* item = std::exchange(runItem_, nullptr);
    if (!item || vertices_.empty()) return;
    const UiTexture& texture = item->texture;
    if (item->material) {
        // Without this an item that has neither glyph page nor texture would keep the BaseMap of
        // the previous material draw.
        block_.Clear();
        if (texture.IsGlyphPage())
            block_.SetTexture(kBaseMap, &glyphs_.Picture(*texture.atlas, texture.atlasPage));
        else if (texture.texture)
            block_.SetTexture(kBaseMap, texture.texture);
        canvas.DrawMaterialQuads(vertices_, *item->material, &block_);
    } else if (texture.IsGlyphPage()) {
        canvas.DrawCoverageQuads(vertices_, glyphs_.Coverage(*texture.atlas, texture.atlasPage));
    } else {
        canvas.DrawQuads(vertices_, texture.texture);
    }
    vertices_.clear();
}

} // namespace engine::ui

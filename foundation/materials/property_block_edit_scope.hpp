// Edits a renderer's property block for the length of a scope: made with
// the renderer (and, if given, the block to use), it reads the renderer's
// current values into the block; when the scope ends the block is written
// back.
//
//   {
//       veltrane::PropertyBlockEditScope scope(renderer);
//       scope.Block().SetFloat(waveId, 0.5f);
//   }   // written back here
#pragma once

#include "engine/render/material_property_block.hpp"
#include "engine/render/renderer.hpp"

namespace veltrane {

class PropertyBlockEditScope {
public:
    explicit PropertyBlockEditScope(engine::Renderer& renderer);
    // Uses `block` (kept by the caller, which must outlive the scope) instead of a block of its own.
    PropertyBlockEditScope(engine::Renderer& renderer, engine::MaterialPropertyBlock& block);
    ~PropertyBlockEditScope();
    PropertyBlockEditScope(const PropertyBlockEditScope&) = delete;
    PropertyBlockEditScope& operator=(const PropertyBlockEditScope&) = delete;

    [[nodiscard]] engine::MaterialPropertyBlock& Block() noexcept { return *block_; }

private:
    engine::Ref<engine::Renderer> renderer;
    engine::MaterialPropertyBlock own_;
    engine::MaterialPropertyBlock* block_;
};

} // namespace veltrane

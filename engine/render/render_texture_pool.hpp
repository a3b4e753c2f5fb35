// Temporary render textures: targets lent out for a while (a camera's
// screen-sized target until the screen changes) and given back, so the
// memory of one is reused for the next with the same description.
//
// A texture given back stays in the pool, unused, and is destroyed once it
// has not been lent out again for `keepFrames` frames; every reference to it
// then reads as none. Textures still lent out when the pool dies die with
// it. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/render_texture.hpp"

namespace engine {

class RenderTexturePool {
public:
    explicit RenderTexturePool(int keepFrames = 15) noexcept : keepFrames_(keepFrames) {}
    ~RenderTexturePool();
    RenderTexturePool(const RenderTexturePool&) = delete;
    RenderTexturePool& operator=(const RenderTexturePool&) = delete;

    // A created texture of exactly that description: a free one if the pool
    // has it, else a new one. Throws as ValidateRenderTextureDesc does.
    [[nodiscard]] RenderTexture& GetTemporary(const RenderTextureDesc& desc);
    // Gives a texture back. Returns false (and does nothing) for null or for
    // a texture already given back; throws ArgumentError ("texture") for one
    // the pool did not lend.
    bool ReleaseTemporary(RenderTexture* texture);

    // Called once per frame by the renderer: destroys textures unused for
    // longer than `keepFrames` frames.
    void EndFrame(std::int64_t frame);
    // Destroys every free texture now.
    void ReleaseUnused() noexcept;

    [[nodiscard]] std::size_t LentCount() const noexcept;
    [[nodiscard]] std::size_t FreeCount() const noexcept;

private:
    struct Slot {
        std::unique_ptr<RenderTexture> texture;
        bool lent = false;
        std::int64_t freedFrame = 0;
    };

    std::vector<Slot> slots_;
    int keepFrames_;
    std::int64_t frame_ = 0;
    std::uint64_t made_ = 0;
};

} // namespace engine

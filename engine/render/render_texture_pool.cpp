/*
 * Lends textures by exact description and keeps returned ones for reuse until EndFrame finds them
 * idle for too long. Each slot owns its texture through a pointer, so a lent reference survives
 * growth of the list and removal of other slots.
 */
#include "engine/render/render_texture_pool.hpp"

#include <algorithm>
#include <string>

#include "engine/core/errors.hpp"

namespace engine {

RenderTexturePool::~RenderTexturePool() = default;

RenderTexture& RenderTexturePool::GetTemporary(const RenderTextureDesc& desc) {
    ValidateRenderTextureDesc(desc);
    for (Slot& s : slots_)
        if (!s.lent && s.texture->Descriptor() == desc) {
            s.lent = true;
            s.texture->Create();
            return *s.texture;
        }
    auto texture = std::make_unique<RenderTexture>(desc);
    texture->SetName("TempBuffer " + std::to_string(++made_) + " " + std::to_string(desc.width) + "x" + std::to_string(desc.height));
    texture->Create();
    slots_.push_back({std::move(texture), true, 0});
    return *slots_.back().texture;
}

bool RenderTexturePool::ReleaseTemporary(RenderTexture* texture) {
    if (!texture) return false;
    // Found by address. The pointer must refer to a live texture, since a failed search reads its
    // name.
    const auto it = std::find_if(slots_.begin(), slots_.end(), [texture](const Slot& s) { return s.texture.get() == texture; });
    if (it == slots_.end())
        throw ArgumentError("'" + texture->GetName() + "' is not a temporary texture of this renderer.", "texture");
    if (!it->lent) return false;
    it->lent = false;
    it->freedFrame = frame_;
    return true;
}

void RenderTexturePool::EndFrame(std::int64_t frame) {
    frame_ = frame;
    // With 15 frames to keep, a texture stamped 100 survives frame 115 and goes at 116.
    std::erase_if(slots_, [&](const Slot& s) { return !s.lent && frame - s.freedFrame > keepFrames_; });
}

void RenderTexturePool::ReleaseUnused() noexcept {
    std::erase_if(slots_, [](const Slot& s) { return !s.lent; });
}

std::size_t RenderTexturePool::LentCount() const noexcept {
    return static_cast<std::size_t>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.lent; }));
}

std::size_t RenderTexturePool::FreeCount() const noexcept { return slots_.size() - LentCount(); }

} // namespace engine

/*
 * Checks texture descriptions and moves them between the description struct and the texture's
 * public fields. The constructor goes through SetDescriptor, which validates before it writes, so
 * a refused description changes nothing. Fields set directly bypass that check.
 */
#include "engine/render/render_texture.hpp"

#include <string>

#include "engine/core/errors.hpp"

namespace engine {

// A default-made description is refused, because its width is 0.
void ValidateRenderTextureDesc(const RenderTextureDesc& desc) {
    constexpr int kLargest = 16384;
    if (desc.width < 1 || desc.width > kLargest) throw ArgumentOutOfRangeError("width", std::to_string(desc.width));
    if (desc.height < 1 || desc.height > kLargest) throw ArgumentOutOfRangeError("height", std::to_string(desc.height));
    if (desc.depthBits != 0 && desc.depthBits != 16 && desc.depthBits != 24 && desc.depthBits != 32)
        throw ArgumentOutOfRangeError("depthBits", std::to_string(desc.depthBits));
}

RenderTexture::RenderTexture(const RenderTextureDesc& desc) { SetDescriptor(desc); }

RenderTextureDesc RenderTexture::Descriptor() const noexcept {
    // Filled by position, so the order must follow RenderTextureDesc; swapping two of the integers
    // would still compile.
    return {Width, Height, DepthBits, Format, UseDynamicScale, Filter, Wrap};
}

void RenderTexture::SetDescriptor(const RenderTextureDesc& desc) {
    // The created flag is left alone, so a texture in use stays marked as created.
    ValidateRenderTextureDesc(desc);
    Width = desc.width;
    Height = desc.height;
    DepthBits = desc.depthBits;
    Format = desc.format;
    UseDynamicScale = desc.useDynamicScale;
    Filter = desc.filter;
    Wrap = desc.wrap;
}

void RenderTexture::Describe(TypeBuilder<RenderTexture>& t) {
    t.Field("Width", &RenderTexture::Width)
        .Field("Height", &RenderTexture::Height)
        .Field("DepthBits", &RenderTexture::DepthBits)
        .Field("Format", &RenderTexture::Format)
        .Field("UseDynamicScale", &RenderTexture::UseDynamicScale)
        .Field("Filter", &RenderTexture::Filter)
        .Field("Wrap", &RenderTexture::Wrap);
}

} // namespace engine

// A texture a shader can sample: a picture (Texture, CPU pixels uploaded on
// use) or a render texture (drawn by a camera). Held as a safe reference: a
// texture that dies reads as none, and none samples as white.
//
// As a described field: a picture's name or GUID ("sand", {"asset": ...}),
// or {"renderTexture": name or GUID}; null for none.
#pragma once

#include <cstddef>
#include <functional>

#include "engine/assets/texture.hpp"
#include "engine/core/type_info.hpp"
#include "engine/render/render_texture.hpp"

namespace engine {

class TextureRef {
public:
    TextureRef() noexcept = default;
    TextureRef(std::nullptr_t) noexcept {}
    TextureRef(Texture* texture) noexcept : texture_(texture) {}
    TextureRef(Texture& texture) noexcept : texture_(&texture) {}
    TextureRef(RenderTexture* texture) noexcept : renderTexture_(texture) {}
    TextureRef(RenderTexture& texture) noexcept : renderTexture_(&texture) {}

    // The picture or render texture, or null (none set, or it died).
    [[nodiscard]] Texture* AsTexture() const noexcept { return texture_.Get(); }
    [[nodiscard]] RenderTexture* AsRenderTexture() const noexcept { return renderTexture_.Get(); }
    [[nodiscard]] Object* Get() const noexcept;
    explicit operator bool() const noexcept { return Get() != nullptr; }

    // Size in pixels; 0 x 0 for none.
    [[nodiscard]] int Width() const noexcept;
    [[nodiscard]] int Height() const noexcept;

    friend bool operator==(const TextureRef& a, const TextureRef& b) noexcept { return a.Get() == b.Get(); }

private:
    Ref<Texture> texture_;
    Ref<RenderTexture> renderTexture_;
};

// Reads either form of texture reference; `assign` gets it once the load resolves it.
void ReadTextureReference(const Json& j, ReadContext& ctx, std::function<void(const TextureRef&)> assign);

template <>
struct FieldTraits<TextureRef> {
    static std::string Name() { return "texture"; }
    static void Read(TextureRef& v, const Json& j, ReadContext& ctx);
    static Json Write(const TextureRef& v);
    static void Copy(TextureRef& dst, const TextureRef& src, const CloneContext& ctx);
};

} // namespace engine

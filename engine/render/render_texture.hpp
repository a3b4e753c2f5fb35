// Render textures: pictures the GPU draws into (a camera's target), as data.
//
// A RenderTexture is the description of the target (size, colour format,
// depth buffer, sampling) plus a "created" flag. The GPU storage is made by
// the render device the first time the texture is drawn into or sampled,
// and remade when the description changes; headless there is none, and
// everything else works the same. Sizes are in pixels.
//
// Dynamic scale: a texture with UseDynamicScale keeps its size, but cameras
// drawing into it draw the scene at the renderer's current resolution scale
// and stretch the result over the texture (see DynamicResolution).
#pragma once

#include <array>
#include <cstdint>

#include "engine/assets/asset.hpp"

namespace engine {

enum class RenderTextureFormat : std::int32_t {
    RGBA8 = 0,    // 8 bits a channel
    RGBAHalf = 1, // 16-bit floats a channel
    R8 = 2,       // one 8-bit channel
};

enum class TextureFilter : std::int32_t { Point = 0, Bilinear = 1 };
enum class TextureWrap : std::int32_t { Clamp = 0, Repeat = 1 };

struct RenderTextureDesc {
    int width = 0;
    int height = 0;
    int depthBits = 24; // 0 (none), 16 or 24; 32 is taken as 24 with 8 stencil bits
    RenderTextureFormat format = RenderTextureFormat::RGBA8;
    bool useDynamicScale = false;
    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;

    friend bool operator==(const RenderTextureDesc&, const RenderTextureDesc&) = default;
};

class RenderTexture final : public Asset {
    ENGINE_OBJECT(RenderTexture, Asset)

public:
    RenderTexture() = default;
    // Throws ArgumentOutOfRangeError naming "width" or "height" outside
    // 1..16384, or "depthBits" for a value other than 0, 16, 24 or 32.
    explicit RenderTexture(const RenderTextureDesc& desc);

    // Settings, as authored (a template for temporary textures, say).
    int Width = 256;
    int Height = 256;
    int DepthBits = 24;
    RenderTextureFormat Format = RenderTextureFormat::RGBA8;
    bool UseDynamicScale = false;
    TextureFilter Filter = TextureFilter::Bilinear;
    TextureWrap Wrap = TextureWrap::Clamp;

    [[nodiscard]] RenderTextureDesc Descriptor() const noexcept;
    void SetDescriptor(const RenderTextureDesc& desc);

    // Whether the texture is in use as a target. Temporary textures are
    // created while lent out; Release frees the GPU storage (if any) and is
    // undone by the next Create.
    [[nodiscard]] bool IsCreated() const noexcept { return created_; }
    void Create() noexcept { created_ = true; }
    void Release() noexcept { created_ = false; }

    static void Describe(TypeBuilder<RenderTexture>& t);

private:
    bool created_ = false;
};

// Throws as the RenderTexture constructor does.
void ValidateRenderTextureDesc(const RenderTextureDesc& desc);

} // namespace engine

template <>
struct engine::EnumTraits<engine::RenderTextureFormat> {
    static constexpr std::array Entries{
        EnumEntry<RenderTextureFormat>{"RGBA8", RenderTextureFormat::RGBA8},
        EnumEntry<RenderTextureFormat>{"RGBAHalf", RenderTextureFormat::RGBAHalf},
        EnumEntry<RenderTextureFormat>{"R8", RenderTextureFormat::R8},
    };
};
template <>
struct engine::EnumTraits<engine::TextureFilter> {
    static constexpr std::array Entries{EnumEntry<TextureFilter>{"Point", TextureFilter::Point},
                                        EnumEntry<TextureFilter>{"Bilinear", TextureFilter::Bilinear}};
};
template <>
struct engine::EnumTraits<engine::TextureWrap> {
    static constexpr std::array Entries{EnumEntry<TextureWrap>{"Clamp", TextureWrap::Clamp},
                                        EnumEntry<TextureWrap>{"Repeat", TextureWrap::Repeat}};
};

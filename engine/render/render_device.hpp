// The GPU side of the renderer, behind one small interface: the OpenGL
// device (gl/gl_device.hpp) draws; the null device, headless, does nothing
// and reports no GPU time. The RenderSystem works out what to draw (cameras,
// visible renderers in order, lights, fog) and hands each camera's pass to
// the device, then the overlay (interface) drawing, then ends the frame.
//
// The device owns every GPU object. It makes them on first use from the
// CPU-side objects (meshes, pictures, render textures, shaders), remakes
// them when their Version or description changes, and frees those whose
// object has died (CollectGarbage) and all of them when it is destroyed,
// while the window's context still exists.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/graphics_api.hpp"
#include "engine/render/material.hpp"
#include "engine/render/material_property_block.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/texture_ref.hpp"

namespace engine {

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    const MaterialPropertyBlock* block = nullptr; // null: none
    glm::mat4 objectToWorld{1.0f};
};

struct CameraPass {
    RenderTexture* target = nullptr; // null: the screen
    glm::ivec2 targetSize{0};        // pixels at full resolution
    glm::ivec4 viewport{0};          // in the target, full resolution
    bool scaled = false;             // draw at the dynamic-resolution factors, into
    glm::ivec4 scaledViewport{0};    // this part of a buffer the target's full size, then stretch
    CameraClear clear = CameraClear::SolidColor;
    Color clearColor;
    glm::mat4 worldToView{1.0f};
    glm::mat4 viewToClip{1.0f};
    glm::vec3 cameraPosition{0.0f};
    std::vector<DrawItem> draws; // in drawing order
};

struct FrameEnvironment {
    RenderSettings settings;
    bool hasLight = false;
    glm::vec3 towardsLight{0.0f, 1.0f, 0.0f};
    Color lightColor = Color::White();
    float lightIntensity = 0.0f;
    TextureRef cookie;
    glm::vec4 cookieParams{0.0f}; // on, 1 / size, drift, strength
    float time = 0.0f;
    float deltaTime = 0.0f;
};

struct FrameBegin {
    glm::ivec2 screenSize{0};
    glm::ivec2 sceneSize{0}; // the part of the screen's scene buffer drawn this frame (dynamic resolution)
    int antiAliasing = 1;
    std::int64_t frameIndex = 0;
};

// Interface drawing, in screen pixels from the bottom-left corner, after
// every camera and at full resolution. Quads are four vertices each (drawn
// as the triangles 0-1-2 and 0-2-3), blended over what is there.
struct OverlayVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    Color color = Color::White();
};

// A one-channel picture (a glyph atlas page): `key` names it across frames,
// `version` moves on when its pixels change. Rows top first, v = 0 at the top.
//
// `dirty` (x, y, width, height from the top-left) holds every pixel changed
// since `dirtySince`: a device whose copy is of exactly that version uploads
// only the rectangle; any other copy is replaced whole.
struct CoverageImage {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t key = 0;
    std::uint64_t version = 0;
    glm::ivec4 dirty{0};
    std::uint64_t dirtySince = 0;
};

class OverlayCanvas {
public:
    virtual ~OverlayCanvas() = default;
    [[nodiscard]] virtual glm::ivec2 Size() const = 0;
    // Limits drawing to a rectangle (x, y, width, height) in pixels; none: everywhere.
    virtual void SetClipRect(const std::optional<glm::ivec4>& rect) = 0;
    // `vertices.size()` must be a multiple of 4 (ArgumentError "vertices").
    virtual void DrawQuads(std::span<const OverlayVertex> vertices, const TextureRef& texture) = 0;
    virtual void DrawCoverageQuads(std::span<const OverlayVertex> vertices, const CoverageImage& image) = 0;
    // Quads drawn with a material's shader instead of the overlay's own. The
    // shader gets positions in screen pixels (engine_WorldToClip maps them
    // onto the screen), no light and no fog; its properties come from
    // `block` (may be null), then the material. Blending, depth and culling
    // are the overlay's, whatever the shader says. The default, for canvases
    // that run no shaders, draws plain quads with the block's "BaseMap".
    virtual void DrawMaterialQuads(std::span<const OverlayVertex> vertices, const Material& material,
                                   const MaterialPropertyBlock* block) {
        (void)material;
        DrawQuads(vertices, block ? block->GetTexture(ShaderPropertyToId("BaseMap")) : TextureRef());
    }
};

// A finished frame read back: RGBA, 8 bits a channel, rows top first.
struct CapturedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // The pixel at (x, y) from the top-left; throws RangeError outside.
    [[nodiscard]] Color PixelAt(int x, int y) const;
};

struct GpuTimeSample {
    std::int64_t frameIndex = 0;
    double milliseconds = 0.0;
};

// What a device holds on the GPU, for diagnostics and tests.
struct GpuResidency {
    std::size_t meshes = 0;
    std::size_t textures = 0;     // pictures
    std::size_t textureBytes = 0; // their pixels with mipmaps, as uploaded
    std::size_t renderTextures = 0;
    std::size_t glyphPages = 0;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    [[nodiscard]] virtual const GraphicsApiInfo& ApiInfo() const noexcept = 0;
    [[nodiscard]] bool HasGpu() const noexcept { return ApiInfo().api != GraphicsApi::Null; }

    virtual void BeginFrame(const FrameBegin& frame) = 0;
    virtual void RenderCamera(const CameraPass& pass, const FrameEnvironment& environment) = 0;
    // Every camera has drawn: the screen's scene buffer is stretched over the screen.
    virtual void FinishCameras() = 0;
    // Interface drawing over the finished scene (after FinishCameras).
    [[nodiscard]] virtual OverlayCanvas& Overlay() = 0;
    // Puts the finished frame in the window's framebuffer (the backend swaps).
    virtual void EndFrame() = 0;

    // GPU times of finished frames that can be read without waiting; appends to `out`.
    virtual void ReadGpuTimes(std::vector<GpuTimeSample>& out) = 0;
    // The last finished frame. Throws NotSupportedError without a GPU.
    [[nodiscard]] virtual CapturedImage CaptureScreen() = 0;
    // Frees the GPU copies of objects that have died, and of pictures and
    // glyph pages left undrawn for a while (a later draw uploads them again).
    virtual void CollectGarbage() = 0;
    // Builds a shader's GPU program now rather than at its first draw, so a
    // shader the driver refuses is logged (naming its file) at start-up.
    // Nothing to build without a GPU.
    virtual void PrepareShader(const Shader& shader) { (void)shader; }
    // Nothing, for a device that draws nothing.
    [[nodiscard]] virtual GpuResidency Residency() const { return {}; }
};

// Headless: accepts everything, draws nothing.
[[nodiscard]] std::unique_ptr<RenderDevice> CreateNullRenderDevice();

} // namespace engine

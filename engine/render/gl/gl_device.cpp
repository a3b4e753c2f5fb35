#include "engine/render/gl/gl_device.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/errors.hpp"
#include "engine/log/log.hpp"
#include "engine/render/builtin_shaders.hpp"
#include "engine/render/gl/gl_objects.hpp"
#include "engine/render/gl/gl_program.hpp"
#include "engine/render/gl/gl_timer.hpp"
#include "engine/render/shader_globals.hpp"
#include "engine/render/shader_inputs.hpp"

namespace engine::gl {

namespace {

// Interleaved vertex: position, normal, uv, colour (12 floats).
constexpr GLsizei kVertexFloats = 12;

// Packs the generation above the index, so two handles with the same index but different
// generations never share a cache entry. Generation 2, index 5 gives 0x0000000200000005.
std::uint64_t Key(ObjectHandle h) noexcept { return (static_cast<std::uint64_t>(h.generation) << 32) | h.index; }

// glGetString returns null on an error, and building a std::string from null is undefined, so that
// case becomes an empty string.
std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? std::string(text) : std::string();
}

// An off-screen colour + depth target made of renderbuffers (scene buffers)
// or a colour texture (render textures, the composite).
struct Target {
    // Stays zero until MakeTarget runs. Screen sizes are at least 1x1, so the size comparison in
    // BeginFrame finds a mismatch on the first frame and builds the target.
    glm::ivec2 size{0};
    int samples = 1;
    bool depth = false;
    FramebufferName fbo;
    RenderbufferName colorBuffer;
    TextureName colorTexture;
    RenderbufferName depthBuffer;
};

// The buffers and attribute layout of one mesh. MeshFor refills them when `version` differs from
// the mesh's, and `uploads` counts the refills to pick the usage hint.
struct GpuMesh {
    VertexArrayName vao;
    BufferName vertices;
    BufferName indices;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    int uploads = 0;
};

struct GpuTexture {
    TextureName texture;
    std::uint64_t version = 0;
    std::size_t bytes = 0; // with its mipmaps
    std::int64_t lastUsed = 0;
    glm::ivec2 size{0};
    bool streamed = false;
};

// GPU copies of pictures and glyph pages not drawn for this many frames
// (about ten seconds) are freed: a card's picture shows while its dialog is
// open, and an exhibit that runs for weeks must not keep every one it ever
// showed.
constexpr std::int64_t kUnusedFramesKept = 600;

// Keeps the description the target was built from, so RenderTextureFor can compare it with the
// current one and rebuild after a change.
struct GpuRenderTexture {
    RenderTextureDesc desc;
    Target target;
};

// `version` records the last build attempted, not the last that worked, so a broken shader is
// compiled and logged once per version instead of on every draw.
struct GpuProgram {
    std::uint64_t version = 0;
    Program program;
    bool failed = false;
};

// Coverage images are known by a key and not by an object handle, so they can't be checked for
// life. `lastUsed` holds the frame index of the last request, and CollectGarbage drops entries by
// age.
struct GpuCoverage {
    TextureName texture;
    std::uint64_t version = 0;
    glm::ivec2 size{0};
    std::int64_t lastUsed = 0;
};

// The weak pointer keeps this cache from prolonging the source's life, and shows when the address
// the entry is filed under has passed to another buffer.
struct GpuBlock {
    std::weak_ptr<const ShaderBuffer> source;
    std::uint64_t version = 0;
    BufferName buffer;
};

GLenum ColorFormat(RenderTextureFormat format) {
    switch (format) {
    case RenderTextureFormat::RGBAHalf: return GL_RGBA16F;
    case RenderTextureFormat::R8: return GL_R8;
    case RenderTextureFormat::RGBA8: break;
    }
    return GL_RGBA8;
}

// Throws away whatever `t` held and builds it anew. Multisampling applies to renderbuffers only,
// so a target with a colour texture has to be asked for with 1 sample. Size and samples are stored
// even if the framebuffer turns out incomplete, so the error is logged per build and not per
// frame. Framebuffer 0 is bound on return, and callers must bind their own afterwards.
void MakeTarget(Target& t, glm::ivec2 size, int samples, bool depth, bool colorAsTexture, GLenum colorFormat, int depthBits,
                TextureFilter filter = TextureFilter::Bilinear, TextureWrap wrap = TextureWrap::Clamp) {
    t = Target{};
    t.size = size;
    t.samples = samples;
    t.depth = depth;
    t.fbo = MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo.Get());
    if (colorAsTexture) {
        t.colorTexture = MakeTexture();
        glBindTexture(GL_TEXTURE_2D, t.colorTexture.Get());
        const GLenum pixelFormat = colorFormat == GL_R8 ? GL_RED : GL_RGBA;
        const GLenum pixelType = colorFormat == GL_RGBA16F ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colorFormat), size.x, size.y, 0, pixelFormat, pixelType, nullptr);
        const GLint f = filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
        const GLint w = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        // Only level 0 exists. GL's default minifying filter reads mipmaps, and with it the
        // texture would count as incomplete when sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colorTexture.Get(), 0);
    } else {
        t.colorBuffer = MakeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, t.colorBuffer.Get());
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colorFormat, size.x, size.y);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, colorFormat, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colorBuffer.Get());
    }
    if (depth) {
        t.depthBuffer = MakeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, t.depthBuffer.Get());
        // 16 bits means depth alone; any other count gets 24-bit depth packed with 8-bit stencil,
        // which goes to the combined attachment point. Colour and depth renderbuffers use the same
        // sample count, since a framebuffer that mixes counts is incomplete.
        const GLenum depthFormat = depthBits == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8;
        const GLenum attachment = depthBits == 16 ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT;
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, depthFormat, size.x, size.y);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, t.depthBuffer.Get());
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        Log::Error(fmt::format("[Render] An off-screen target of {}x{} ({} samples) is incomplete (status 0x{:X}).", size.x,
                               size.y, samples, status));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The most samples the screen's scene buffer (RGBA8 colour, 24-bit depth
// with stencil) can have: what the driver states, checked by making one,
// since a driver may refuse a count it lists. 1 when it makes none.
int MostSamplesOffered() {
    GLint stated = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &stated);
    for (int samples = std::min(8, static_cast<int>(stated)); samples > 1; samples /= 2) {
        while (glGetError() != GL_NO_ERROR) {}
        const FramebufferName fbo = MakeFramebuffer();
        const RenderbufferName colour = MakeRenderbuffer();
        const RenderbufferName depth = MakeRenderbuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, fbo.Get());
        glBindRenderbuffer(GL_RENDERBUFFER, colour.Get());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, 16, 16);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour.Get());
        glBindRenderbuffer(GL_RENDERBUFFER, depth.Get());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, 16, 16);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.Get());
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && glGetError() == GL_NO_ERROR;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        if (complete) return samples;
    }
    return 1;
}

// The widest or tallest texture, render buffer and viewport the driver takes.
int LargestTarget() {
    GLint texture = 0, renderbuffer = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    return std::min({texture, renderbuffer, viewport[0], viewport[1]});
}

// Copies colour only, between rectangles given as x, y, width, height; glBlitFramebuffer takes
// corner points, hence the sums. Filtering applies just when the sizes differ: 960x540 to
// 1920x1080 is smoothed, an equal-size copy is pixel for pixel. Both framebuffer bindings are
// changed.
void Blit(GLuint from, const glm::ivec4& src, GLuint to, const glm::ivec4& dst, bool linear) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    const bool sameSize = src.z == dst.z && src.w == dst.w;
    glBlitFramebuffer(src.x, src.y, src.x + src.z, src.y + src.w, dst.x, dst.y, dst.x + dst.z, dst.y + dst.w, GL_COLOR_BUFFER_BIT,
                      linear && !sameSize ? GL_LINEAR : GL_NEAREST);
}

class GlDevice;

// Draws quads in pixel coordinates over the composite. Begin names the framebuffer and size, the
// public draw methods choose a program and texture, and all of them end in Submit, which uploads
// and draws at once. Nothing is batched, so quads land in call order.
class GlOverlay final : public OverlayCanvas {
public:
    explicit GlOverlay(GlDevice& device) : device_(device) {}
    void Init();
    void Begin(GLuint fbo, glm::ivec2 size);

    [[nodiscard]] glm::ivec2 Size() const override { return size_; }
    void SetClipRect(const std::optional<glm::ivec4>& rect) override;
    void DrawQuads(std::span<const OverlayVertex> vertices, const TextureRef& texture) override;
    void DrawCoverageQuads(std::span<const OverlayVertex> vertices, const CoverageImage& image) override;
    void DrawMaterialQuads(std::span<const OverlayVertex> vertices, const Material& material,
                           const MaterialPropertyBlock* block) override;

private:
    void Draw(std::span<const OverlayVertex> vertices, GLuint texture, bool coverage);
    // Draws the quads with the program in use, in the overlay's state.
    void Submit(std::span<const OverlayVertex> vertices);

    GlDevice& device_;
    Program program_;
    VertexArrayName vao_;
    BufferName vertices_;
    BufferName indices_;
    std::size_t indexQuads_ = 0;
    GLuint fbo_ = 0;
    glm::ivec2 size_{0};
};

class GlDevice final : public RenderDevice {
public:
    GlDevice();
    ~GlDevice() override = default;

    [[nodiscard]] const GraphicsApiInfo& ApiInfo() const noexcept override { return info_; }
    void BeginFrame(const FrameBegin& frame) override;
    void RenderCamera(const CameraPass& pass, const FrameEnvironment& environment) override;
    void FinishCameras() override;
    [[nodiscard]] OverlayCanvas& Overlay() override { return overlay_; }
    void EndFrame() override;
    void ReadGpuTimes(std::vector<GpuTimeSample>& out) override { timer_.Read(out); }
    [[nodiscard]] CapturedImage CaptureScreen() override;
    void CollectGarbage() override;
    void PrepareShader(const Shader& shader) override { (void)ProgramFor(shader); }
    [[nodiscard]] GpuResidency Residency() const override;

    // For the overlay.
    [[nodiscard]] GLuint TextureFor(const TextureRef& ref);
    [[nodiscard]] GLuint WhiteTexture() const noexcept { return white_.Get(); }
    [[nodiscard]] GLuint CoverageTexture(const CoverageImage& image);
    // Puts a material's program in use for overlay quads `size` pixels wide
    // and high; false when it has none that builds.
    [[nodiscard]] bool UseOverlayMaterial(const Material& material, const MaterialPropertyBlock* block, glm::ivec2 size);

private:
    void Draw(const DrawItem& item, const CameraPass& pass, const FrameEnvironment& env);
    void SetEngineUniforms(const Program& p, const DrawItem& item, const CameraPass& pass, const FrameEnvironment& env,
                           glm::ivec2 targetSize);
    void BindProperties(const Program& p, const Shader& shader, const DrawItem& item);
    void ApplyState(const Shader& shader);
    struct BoundProgram {
        const Program* program = nullptr;
        const Shader* shader = nullptr; // the shader built: the fallback when the asked one fails
    };
    [[nodiscard]] BoundProgram ProgramFor(const Shader& shader);
    [[nodiscard]] GpuMesh* MeshFor(const Mesh& mesh);
    [[nodiscard]] GpuRenderTexture* RenderTextureFor(RenderTexture& texture);
    [[nodiscard]] GLuint DefaultTexture(std::string_view name) const;

    GraphicsApiInfo info_;
    FrameTimer timer_;
    // Only stores the reference, as the device is still being constructed; the constructor body
    // calls Init once the GL version has been checked.
    GlOverlay overlay_{*this};
    TextureName white_, black_, grey_;

    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    // Rows of a streamed picture turned upside down for upload; kept, so
    // that a video frame costs no allocation.
    std::vector<std::uint8_t> uploadRows_;
    std::unordered_map<std::uint64_t, GpuRenderTexture> renderTextures_;
    std::unordered_map<std::uint64_t, GpuProgram> programs_;
    std::unordered_map<std::uint64_t, GpuCoverage> coverage_;
    std::unordered_map<const ShaderBuffer*, GpuBlock> blocks_;
    // The handles behind each key, to tell which objects have died.
    std::unordered_map<std::uint64_t, ObjectHandle> handles_;

    Target scene_;       // screen cameras draw here
    Target sceneResolve_; // multisampled scene resolved here
    Target composite_;   // the finished frame
    Target scratch_;     // scaled texture cameras draw here
    FrameBegin frame_;
    // False until the first screen camera of the frame has cleared the scene; FinishCameras uses
    // it to tell whether the scene holds a picture of this frame.
    bool sceneUsed_ = false;
    float time_ = 0.0f, deltaTime_ = 0.0f; // of the frame's cameras, for overlay materials
};

GLuint MakeSolidTexture(TextureName& name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    name = MakeTexture();
    const std::uint8_t pixel[4] = {r, g, b, 255};
    glBindTexture(GL_TEXTURE_2D, name.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return name.Get();
}

GlDevice::GlDevice() {
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major < 3 || (major == 3 && minor < 3))
        throw NotSupportedError(fmt::format("The renderer needs OpenGL 3.3; the context offers {}.{} ({}).", major, minor,
                                            GlString(GL_VERSION)));
    info_.api = GraphicsApi::OpenGLCore;
    info_.version = "OpenGL 3.3 core (driver: " + GlString(GL_VERSION) + ")";
    info_.renderer = GlString(GL_RENDERER);
    info_.vendor = GlString(GL_VENDOR);
    info_.shadingLanguage = GlString(GL_SHADING_LANGUAGE_VERSION);
    info_.timerQueries = true; // timer queries are core from 3.3 on
    info_.maxSamples = MostSamplesOffered();
    info_.maxTextureSize = LargestTarget();
    MakeSolidTexture(white_, 255, 255, 255);
    MakeSolidTexture(black_, 0, 0, 0);
    MakeSolidTexture(grey_, 128, 128, 128);
    overlay_.Init();
    glFrontFace(GL_CW); // fronts run clockwise on screen (see mesh.hpp)
    glDepthFunc(GL_LEQUAL);
}

// Names other than the black and grey ones, unknown ones included, give white, so the caller
// always gets a texture.
GLuint GlDevice::DefaultTexture(std::string_view name) const {
    if (name == "black") return black_.Get();
    if (name == "grey" || name == "gray") return grey_.Get();
    return white_.Get();
}

// Clamps the sizes, rebuilds the targets that no longer fit the screen size or sample count, and
// starts the GPU timer that EndFrame stops. A 0x0 screen becomes 1x1, since zero-sized attachments
// make a framebuffer incomplete.
void GlDevice::BeginFrame(const FrameBegin& frame) {
    frame_ = frame;
    frame_.screenSize = glm::max(frame.screenSize, glm::ivec2(1));
    // The scene lies in the lower-left corner of a target of full screen size, so it may not
    // exceed the screen. Changing the scale between frames then needs no reallocation: at 0.5, a
    // 1920x1080 target is used up to 960x540.
    frame_.sceneSize = glm::clamp(frame.sceneSize, glm::ivec2(1), frame_.screenSize);
    if (scene_.size != frame_.screenSize || scene_.samples != frame_.antiAliasing) {
        MakeTarget(scene_, frame_.screenSize, frame_.antiAliasing, true, false, GL_RGBA8, 24);
        // A multisampled buffer can't be stretched by a blit, so FinishCameras needs a
        // single-sample copy in between. Without multisampling the copy is dropped.
        if (frame_.antiAliasing > 1)
            MakeTarget(sceneResolve_, frame_.screenSize, 1, false, false, GL_RGBA8, 0);
        else
            sceneResolve_ = Target{};
    }
    if (composite_.size != frame_.screenSize) MakeTarget(composite_, frame_.screenSize, 1, false, false, GL_RGBA8, 0);
    sceneUsed_ = false;
    timer_.Begin(frame.frameIndex);
}

// Returns the GPU side of a render texture, building it on first use or after its description
// changed, or null if the description is invalid. Validation comes before the map lookup, so a bad
// description creates no entry. A rebuild loses the earlier picture.
GpuRenderTexture* GlDevice::RenderTextureFor(RenderTexture& texture) {
    const RenderTextureDesc desc = texture.Descriptor();
    try {
        ValidateRenderTextureDesc(desc);
    } catch (const Error& e) {
        Log::Error(fmt::format("[Render] Render texture '{}' cannot be made: {}", texture.GetName(), e.what()), &texture);
        return nullptr;
    }
    const std::uint64_t key = Key(texture.Handle());
    GpuRenderTexture& gpu = renderTextures_[key];
    handles_[key] = texture.Handle();
    if (!gpu.target.fbo || !(gpu.desc == desc)) {
        gpu.desc = desc;
        MakeTarget(gpu.target, {desc.width, desc.height}, 1, desc.depthBits > 0, true, ColorFormat(desc.format), desc.depthBits,
                   desc.filter, desc.wrap);
    }
    texture.Create();
    return &gpu;
}

GLuint GlDevice::TextureFor(const TextureRef& ref) {
    if (RenderTexture* rt = ref.AsRenderTexture()) {
        GpuRenderTexture* gpu = RenderTextureFor(*rt);
        return gpu ? gpu->target.colorTexture.Get() : white_.Get();
    }
    Texture* texture = ref.AsTexture();
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return 0;
    const std::uint64_t key = Key(texture->Handle());
    GpuTexture& gpu = textures_[key];
    handles_[key] = texture->Handle();
    gpu.lastUsed = frame_.frameIndex;
    if (!gpu.texture || gpu.version != texture->Version()) {
        const std::vector<std::uint8_t>& pixels = texture->Pixels();
        const int w = texture->Width(), h = texture->Height();
        if (pixels.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return 0;
        const bool streamed = texture->IsStreamed();
        // Rows arrive top first; GL's first row is v = 0, the bottom (mesh.hpp), so upload them reversed.
        // Streamed pictures share one kept buffer; others use one of their own, freed after.
        std::vector<std::uint8_t> ownRows;
        std::vector<std::uint8_t>& rows = streamed ? uploadRows_ : ownRows;
        rows.resize(pixels.size());
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::memcpy(&rows[static_cast<std::size_t>(h - 1 - y) * row], &pixels[static_cast<std::size_t>(y) * row], row);
        const glm::ivec2 size(w, h);
        const bool inPlace = gpu.texture && streamed && gpu.streamed && gpu.size == size;
        if (!gpu.texture) gpu.texture = MakeTexture();
        glBindTexture(GL_TEXTURE_2D, gpu.texture.Get());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (inPlace) {
            // A video frame: the same storage, new pixels, no mipmaps to rebuild.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
            if (!streamed) glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, streamed ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, streamed ? GL_CLAMP_TO_EDGE : GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, streamed ? GL_CLAMP_TO_EDGE : GL_REPEAT);
        }
        gpu.size = size;
        gpu.streamed = streamed;
        gpu.version = texture->Version();
        gpu.bytes = pixels.size() * 4 / 3;
        // The GPU has the picture now; its file gives it again should this copy be freed.
        texture->ReleasePixels();
    }
    return gpu.texture.Get();
}

// Returns a one-channel texture for the image, uploading as little as possible: nothing if the
// version matches, only the changed rectangle if the texture is at the version the rectangle
// starts from, everything otherwise. An image without pixels gives white.
GLuint GlDevice::CoverageTexture(const CoverageImage& image) {
    if (!image.pixels || image.width <= 0 || image.height <= 0) return white_.Get();
    GpuCoverage& gpu = coverage_[image.key];
    // Noted before the early return below, so an image that is drawn but doesn't change isn't
    // dropped for age.
    gpu.lastUsed = frame_.frameIndex;
    const glm::ivec2 size(image.width, image.height);
    const bool sameTexture = gpu.texture && gpu.size == size;
    if (sameTexture && gpu.version == image.version) return gpu.texture.Get();
    const glm::ivec4& d = image.dirty;
    // A rectangle that is empty or sticks out of the image would read or write out of bounds; it
    // leads to a full upload instead.
    const bool dirtyInside = d.z > 0 && d.w > 0 && d.x >= 0 && d.y >= 0 && d.x + d.z <= size.x && d.y + d.w <= size.y;
    if (!gpu.texture) gpu.texture = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, gpu.texture.Get());
    // Rows are one byte per pixel and tightly packed. At GL's default alignment of 4, an image 5
    // wide would be read as 8 bytes per row and come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // If the texture still holds version 3 while the rectangle covers changes since 4, copying
    // only the rectangle would leave the step from 3 to 4 out.
    if (sameTexture && gpu.version == image.dirtySince && dirtyInside) {
        // Rows stay top first (v = 0 at the top), so the rectangle goes where it is in the picture.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, image.width);
        // The pointer stays at the start of the whole picture and these skips find the rectangle:
        // at x 8, y 2 in an image 64 wide, GL begins reading at byte 2 * 64 + 8 = 136.
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, d.x);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, d.y);
        glTexSubImage2D(GL_TEXTURE_2D, 0, d.x, d.y, d.z, d.w, GL_RED, GL_UNSIGNED_BYTE, image.pixels);
        // Unpack settings are global; left in place they would shift the next upload, which
        // expects tightly packed rows from the start of its data.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE, image.pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    gpu.version = image.version;
    gpu.size = size;
    return gpu.texture.Get();
}

GlDevice::BoundProgram GlDevice::ProgramFor(const Shader& shader) {
    const std::uint64_t key = Key(shader.Handle());
    GpuProgram& gpu = programs_[key];
    handles_[key] = shader.Handle();
    if (gpu.version != shader.Version()) {
        gpu.version = shader.Version();
        gpu.failed = false;
        std::string error;
        if (shader.VertexSource.empty() || shader.FragmentSource.empty()) {
            error = "it has no source";
        } else {
            const std::string vs = std::string(ShaderPrelude(true)) + shader.VertexSource;
            const std::string fs = std::string(ShaderPrelude(false)) + shader.FragmentSource;
            gpu.program = Program::Build(vs, fs, error);
        }
        if (!gpu.program.IsValid()) {
            gpu.failed = true;
            Log::Error(fmt::format("[Render] Shader '{}'{} does not build, drawn with the fallback: {}", shader.GetName(),
                                   shader.SourceFile().empty() ? "" : " (" + shader.SourceFile() + ")", error),
                       &shader);
        }
    }
    if (gpu.failed) return &shader == &Shader::Fallback() ? BoundProgram{} : ProgramFor(Shader::Fallback());
    return {&gpu.program, &shader};
}

// Interleaves the mesh's separate arrays into one vertex buffer and uploads it when the mesh is
// new or its version changed. The pointer stays good until the mesh's cache entry is erased.
GpuMesh* GlDevice::MeshFor(const Mesh& mesh) {
    const std::uint64_t key = Key(mesh.Handle());
    GpuMesh& gpu = meshes_[key];
    handles_[key] = mesh.Handle();
    if (!gpu.vao || gpu.version != mesh.Version()) {
        const MeshData& d = mesh.Data();
        std::vector<float> interleaved(d.positions.size() * kVertexFloats);
        for (std::size_t i = 0; i < d.positions.size(); ++i) {
            float* v = &interleaved[i * kVertexFloats];
            // Absent streams get neutral values: an upward normal, uv (0, 0) and white. A stream
            // that is present is read at every position's index, so it must be at least as long as
            // the positions.
            const glm::vec3 n = d.normals.empty() ? glm::vec3(0.0f, 1.0f, 0.0f) : d.normals[i];
            const glm::vec2 uv = d.uvs.empty() ? glm::vec2(0.0f) : d.uvs[i];
            const glm::vec4 c = d.colors.empty() ? glm::vec4(1.0f) : d.colors[i];
            const float values[kVertexFloats] = {d.positions[i].x, d.positions[i].y, d.positions[i].z, n.x, n.y, n.z,
                                                 uv.x, uv.y, c.x, c.y, c.z, c.w};
            std::memcpy(v, values, sizeof values);
        }
        // The attribute layout and the index buffer binding are recorded in the vertex array, so
        // they are set up once. Position, normal, uv and colour start at floats 0, 3, 6 and 8 of a
        // vertex, which is bytes 0, 12, 24 and 32 with a stride of 48.
        if (!gpu.vao) {
            gpu.vao = MakeVertexArray();
            gpu.vertices = MakeBuffer();
            gpu.indices = MakeBuffer();
            glBindVertexArray(gpu.vao.Get());
            glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Get());
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.Get());
            const GLsizei stride = kVertexFloats * sizeof(float);
            const auto offset = [](int floats) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(floats * sizeof(float))); };
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(3));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offset(6));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, offset(8));
        } else {
            // Binding the vertex array brings its index buffer back, but GL_ARRAY_BUFFER isn't
            // part of it and must be bound again, or the upload would go into whichever buffer was
            // bound last.
            glBindVertexArray(gpu.vao.Get());
            glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Get());
        }
        // A mesh rebuilt every frame (particles) is a stream; the rest stay put.
        const GLenum usage = ++gpu.uploads > 2 ? GL_STREAM_DRAW : GL_STATIC_DRAW;
        // The first two uploads are hinted static, later ones stream. glBufferData replaces the
        // whole storage, so the mesh may grow or shrink between versions.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)), d.indices.data(),
                     usage);
        gpu.indexCount = static_cast<GLsizei>(d.indices.size());
        gpu.version = mesh.Version();
    }
    return &gpu;
}

// Sets blending, depth and culling in full on each draw, so nothing of the previous shader's state
// remains. With the depth test off GL writes no depth either, whatever DepthWrite says.
void GlDevice::ApplyState(const Shader& shader) {
    switch (shader.Blend) {
    case BlendMode::Opaque: glDisable(GL_BLEND); break;
    case BlendMode::AlphaBlend:
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5
        // = 0.75. Weighting it by source alpha like the colour would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        // Colour is weighted by source alpha and added; the factors zero and one leave the
        // target's alpha untouched.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
    if (shader.DepthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(shader.DepthWrite ? GL_TRUE : GL_FALSE);
    if (shader.Cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(shader.Cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
}

// Fills the uniforms the engine provides. The program must already be in use, because glUniform
// calls write to the current one. Uniforms the program doesn't have report a negative location and
// are skipped. Matrices go over without transposing, since glm stores columns first, as GL does.
void GlDevice::SetEngineUniforms(const Program& p, const DrawItem& item, const CameraPass& pass, const FrameEnvironment& env,
                                 glm::ivec2 targetSize) {
    const auto mat4 = [&p](EngineUniform u, const glm::mat4& m) {
        if (const GLint l = p.Location(u); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
    };
    const auto vec4 = [&p](EngineUniform u, const glm::vec4& v) {
        if (const GLint l = p.Location(u); l >= 0) glUniform4fv(l, 1, glm::value_ptr(v));
    };
    mat4(EngineUniform::ObjectToWorld, item.objectToWorld);
    // Normals need the inverse transpose to stay perpendicular under uneven scaling: stretching x
    // by 2 scales a normal's x by 0.5. It is worked out only for programs that read it, to spare
    // an inverse per draw.
    if (const GLint l = p.Location(EngineUniform::NormalToWorld); l >= 0) {
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.objectToWorld)));
        glUniformMatrix3fv(l, 1, GL_FALSE, glm::value_ptr(normal));
    }
    mat4(EngineUniform::WorldToView, pass.worldToView);
    mat4(EngineUniform::ViewToClip, pass.viewToClip);
    mat4(EngineUniform::WorldToClip, pass.viewToClip * pass.worldToView);
    vec4(EngineUniform::CameraPosition, glm::vec4(pass.cameraPosition, 1.0f));
    vec4(EngineUniform::Time, {env.time, env.deltaTime, std::sin(env.time), std::cos(env.time)});
    const glm::vec2 size(targetSize);
    vec4(EngineUniform::ScreenSize, {size.x, size.y, 1.0f / size.x, 1.0f / size.y});
    vec4(EngineUniform::MainLightDirection, glm::vec4(env.towardsLight, env.hasLight ? env.lightIntensity : 0.0f));
    vec4(EngineUniform::MainLightColor, ToVector(env.lightColor));
    vec4(EngineUniform::AmbientSky, ToVector(env.settings.AmbientSky));
    vec4(EngineUniform::AmbientGround, ToVector(env.settings.AmbientGround));
    vec4(EngineUniform::FogColor, ToVector(env.settings.FogColor));
    // The first component is the fog mode's number, or 0 with fog off, so one value says both
    // whether and how to apply it.
    vec4(EngineUniform::FogParams, {env.settings.Fog ? static_cast<float>(env.settings.Mode) : 0.0f, env.settings.FogDensity,
                                    env.settings.FogStartDistance, env.settings.FogEndDistance});
    vec4(EngineUniform::LightCookieParams, env.cookieParams);
    if (const GLint unit = p.Unit(EngineUniform::LightCookie); unit >= 0) {
        // The texture is fetched before its unit is selected, and an upload may bind it on another
        // unit; the bind below puts it in place either way. Without a cookie white is bound, so
        // the sampler still has a texture.
        GLuint texture = env.cookie ? TextureFor(env.cookie) : 0;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, texture ? texture : white_.Get());
    }
}

// Uploads the shader's own uniforms, looking for values in the item's property block, the material
// and the shared globals. Single values that none of them supplies take the declared default or a
// fixed one. They are written on every draw even so, because uniforms stay in the program and
// would otherwise keep the previous material's value.
void GlDevice::BindProperties(const Program& p, const Shader& shader, const DrawItem& item) {
    const ShaderInputSources sources{item.block ? &item.block->Sheet() : nullptr, &item.material->Values(),
                                     &ShaderGlobals::Shared().Sheet()};
    const auto find = [&sources](ShaderPropertyId id, ShaderValueKind kind) { return FindShaderInput(sources, id, kind); };
    for (const PropertyUniform& u : p.Properties()) {
        const ShaderPropertyDecl* decl = shader.FindProperty(u.id);
        if (u.isArray) {
            if (u.type == GL_FLOAT) {
                if (const ShaderValue* v = find(u.id, ShaderValueKind::FloatArray)) {
                    const auto& a = std::get<std::vector<float>>(*v);
                    // The smaller count wins: 20 values for an array of 8 send 8, and 3 values
                    // send 3. The vector and matrix arrays below follow the same rule, and there
                    // the empty check also guards a[0].
                    if (!a.empty())
                        glUniform1fv(u.location, std::min<GLsizei>(u.arraySize, static_cast<GLsizei>(a.size())), a.data());
                }
            } else if (u.type == GL_FLOAT_VEC4) {
                if (const ShaderValue* v = find(u.id, ShaderValueKind::VectorArray)) {
                    const auto& a = std::get<std::vector<glm::vec4>>(*v);
                    if (!a.empty())
                        glUniform4fv(u.location, std::min<GLsizei>(u.arraySize, static_cast<GLsizei>(a.size())), glm::value_ptr(a[0]));
                }
            } else if (u.type == GL_FLOAT_MAT4) {
                if (const ShaderValue* v = find(u.id, ShaderValueKind::MatrixArray)) {
                    const auto& a = std::get<std::vector<glm::mat4>>(*v);
                    if (!a.empty())
                        glUniformMatrix4fv(u.location, std::min<GLsizei>(u.arraySize, static_cast<GLsizei>(a.size())), GL_FALSE,
                                       glm::value_ptr(a[0]));
                }
            }
            continue;
        }
        switch (u.type) {
        case GL_FLOAT: {
            // Defaults are stored as a vec4 and a scalar takes its x. If the property is declared
            // as a vector, uniform and declaration disagree and 0 is used.
            const float fallback = decl && KindOf(decl->Type) != ShaderValueKind::Vector ? decl->Default.x : 0.0f;
            glUniform1f(u.location, FindFloatInput(sources, u.id).value_or(fallback));
            break;
        }
        case GL_INT:
        case GL_BOOL: {
            const std::int32_t fallback = decl ? TruncateToInt(decl->Default.x) : 0;
            glUniform1i(u.location, FindIntInput(sources, u.id).value_or(fallback));
            break;
        }
        case GL_FLOAT_VEC2:
        case GL_FLOAT_VEC3:
        case GL_FLOAT_VEC4: {
            glm::vec4 value = decl && KindOf(decl->Type) == ShaderValueKind::Vector ? decl->Default : glm::vec4(0.0f);
            if (const ShaderValue* v = find(u.id, ShaderValueKind::Vector)) value = std::get<glm::vec4>(*v);
            if (u.type == GL_FLOAT_VEC2)
                glUniform2fv(u.location, 1, glm::value_ptr(value));
            else if (u.type == GL_FLOAT_VEC3)
                glUniform3fv(u.location, 1, glm::value_ptr(value));
            else
                glUniform4fv(u.location, 1, glm::value_ptr(value));
            break;
        }
        case GL_FLOAT_MAT4: {
            glm::mat4 value(1.0f);
            if (const ShaderValue* v = find(u.id, ShaderValueKind::Matrix)) value = std::get<glm::mat4>(*v);
            glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(value));
            break;
        }
        case GL_SAMPLER_2D: {
            // The unit first: a texture uploaded on first use is bound where it goes, not over an earlier unit.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.textureUnit));
            GLuint texture = 0;
            if (const ShaderValue* v = find(u.id, ShaderValueKind::Texture)) texture = TextureFor(std::get<TextureRef>(*v));
            // Covers a property that isn't set as well as one whose texture has no usable pixels.
            // The declaration names the default; an undeclared sampler gets white.
            if (!texture) texture = DefaultTexture(decl ? std::string_view(decl->DefaultTexture) : std::string_view("white"));
            glBindTexture(GL_TEXTURE_2D, texture);
            break;
        }
        default: break;
        }
    }
    for (const UniformBlock& b : p.Blocks()) {
        const ShaderValue* v = find(b.id, ShaderValueKind::Buffer);
        const auto* source = v ? std::get_if<std::shared_ptr<const ShaderBuffer>>(v) : nullptr;
        if (!source || !*source) continue;
        GpuBlock& gpu = blocks_[source->get()];
        // A freed buffer's address can be given to a new one, whose version number might match
        // too. Comparing owners catches that: an expired weak pointer locks to null, which differs
        // from the live source, so the entry starts over.
        if (gpu.source.lock() != *source || !gpu.buffer) {
            gpu = GpuBlock{};
            gpu.source = *source;
            gpu.buffer = MakeBuffer();
        }
        glBindBuffer(GL_UNIFORM_BUFFER, gpu.buffer.Get());
        if (gpu.version != (*source)->Version()) {
            const auto bytes = (*source)->Bytes();
            glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_DYNAMIC_DRAW);
            gpu.version = (*source)->Version();
        }
        glBindBufferBase(GL_UNIFORM_BUFFER, b.binding, gpu.buffer.Get());
    }
}

// Draws one item, or nothing if neither its shader nor the fallback builds or the mesh has no
// indices. State and property declarations come from the shader that was built, so a fallback
// draws with its own blending. The program must be in use before uniforms are written, and the
// vertex array is bound explicitly because MeshFor binds it only when it uploads.
void GlDevice::Draw(const DrawItem& item, const CameraPass& pass, const FrameEnvironment& env) {
    const BoundProgram bound = ProgramFor(item.material->GetShader());
    if (!bound.program) return;
    GpuMesh* mesh = MeshFor(*item.mesh);
    if (mesh->indexCount == 0) return;
    ApplyState(*bound.shader);
    glUseProgram(bound.program->Get());
    SetEngineUniforms(*bound.program, item, pass, env, pass.targetSize);
    BindProperties(*bound.program, *bound.shader, item);
    glBindVertexArray(mesh->vao.Get());
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
}

// Draws one camera into the scene or into its render texture. `pass.scaled` selects the smaller
// viewport: the scene is stretched later by FinishCameras for its cameras together, while a
// texture camera draws into scratch_ and is stretched at the end of this method. The time is kept
// for overlay materials, which therefore see the last camera's.
void GlDevice::RenderCamera(const CameraPass& pass, const FrameEnvironment& env) {
    time_ = env.time;
    deltaTime_ = env.deltaTime;
    GLuint fbo = 0;
    glm::ivec4 viewport = pass.viewport;
    GpuRenderTexture* texture = nullptr;
    const bool screen = pass.target == nullptr;
    if (screen) {
        fbo = scene_.fbo.Get();
        viewport = pass.scaled ? pass.scaledViewport : pass.viewport;
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (!sceneUsed_) {
            // Parts of the screen no camera covers are black, not last frame's
            // leftovers; only the part drawn at this frame's scale is cleared.
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, frame_.sceneSize.x, frame_.sceneSize.y);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // glClear obeys the write masks. Overlay drawing leaves depth writes off, so without
            // this the first clear of the next frame would miss the depth buffer.
            glDepthMask(GL_TRUE);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClearDepth(1.0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            sceneUsed_ = true;
        }
    } else {
        texture = RenderTextureFor(*pass.target);
        if (!texture) return;
        if (pass.scaled) {
            if (scratch_.size != pass.targetSize || scratch_.depth != (texture->desc.depthBits > 0))
                MakeTarget(scratch_, pass.targetSize, 1, texture->desc.depthBits > 0, false, ColorFormat(texture->desc.format),
                           texture->desc.depthBits);
            fbo = scratch_.fbo.Get();
            viewport = pass.scaledViewport;
        } else {
            fbo = texture->target.fbo.Get();
        }
        // Bound after the targets have been looked up, since building one leaves framebuffer 0
        // bound.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    }
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    // The viewport doesn't limit glClear but the scissor does, so a camera covering half the
    // screen clears only its half.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
    // Nothing keeps the colour and depth already there, and SolidColor clears both. Otherwise
    // depth alone is cleared, which puts this camera's picture over the earlier one.
    if (pass.clear != CameraClear::Nothing) {
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        if (pass.clear == CameraClear::SolidColor) {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            const Color& c = pass.clearColor;
            glClearColor(c.r, c.g, c.b, screen ? 1.0f : c.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glClear(bits);
    }
    // The screen keeps alpha at 1 so pictures of it are opaque; textures keep
    // what the shaders write, for whoever samples them.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, screen ? GL_FALSE : GL_TRUE);
    for (const DrawItem& item : pass.draws) Draw(item, pass, env);
    // Scissor and masks go back to their open state: the blit below would be cut by the scissor,
    // and later clears by the masks.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    if (texture && pass.scaled)
        Blit(scratch_.fbo.Get(), pass.scaledViewport, texture->target.fbo.Get(), pass.viewport, true);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Turns the scene into the full-size composite and points the overlay at it. It must follow the
// last screen camera and precede overlay drawing, which this blit would cover. With no screen
// camera the composite is cleared to black instead.
void GlDevice::FinishCameras() {
    overlay_.Begin(composite_.fbo.Get(), frame_.screenSize);
    // An overlay clip rectangle from the last frame may still be active, and both the clear and
    // the blits obey the scissor.
    glDisable(GL_SCISSOR_TEST);
    const glm::ivec4 full(0, 0, frame_.screenSize.x, frame_.screenSize.y);
    if (!sceneUsed_) {
        glBindFramebuffer(GL_FRAMEBUFFER, composite_.fbo.Get());
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const glm::ivec4 drawn(0, 0, frame_.sceneSize.x, frame_.sceneSize.y);
    GLuint source = scene_.fbo.Get();
    if (scene_.samples > 1) {
        // GL allows a blit from a multisampled buffer only between rectangles of equal size, so
        // the samples are merged first and the stretch follows: 960x540 multisampled, to 960x540
        // single, to 1920x1080.
        Blit(source, drawn, sceneResolve_.fbo.Get(), drawn, false);
        source = sceneResolve_.fbo.Get();
    }
    Blit(source, drawn, composite_.fbo.Get(), full, true);
}

// Copies the composite to framebuffer 0 at the same size. The composite keeps the picture, which
// lets CaptureScreen read it afterwards. The timer stops after the copy, so the copy is counted.
void GlDevice::EndFrame() {
    const glm::ivec4 full(0, 0, frame_.screenSize.x, frame_.screenSize.y);
    Blit(composite_.fbo.Get(), full, 0, full, false);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    timer_.End();
}

// Reads the composite back as RGBA bytes, top row first. GL delivers the bottom row first, so the
// rows are copied in reverse order. The call waits until the GPU has finished the drawing it
// reads. Before the first BeginFrame the composite's size is still zero, which raises the
// exception.
CapturedImage GlDevice::CaptureScreen() {
    CapturedImage image;
    image.width = composite_.size.x;
    image.height = composite_.size.y;
    if (image.width <= 0 || image.height <= 0) throw InvalidOperationError("No frame has been drawn yet.");
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, composite_.fbo.Get());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    image.rgba.resize(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&image.rgba[static_cast<std::size_t>(y) * row], &bottomUp[static_cast<std::size_t>(image.height - 1 - y) * row], row);
    return image;
}

void GlDevice::CollectGarbage() {
    std::vector<std::uint64_t> dead;
    for (const auto& [key, handle] : handles_)
        if (!Object::IsAlive(handle)) dead.push_back(key);
    for (const std::uint64_t key : dead) {
        meshes_.erase(key);
        textures_.erase(key);
        renderTextures_.erase(key);
        programs_.erase(key);
        handles_.erase(key);
    }
    const auto unused = [this](const auto& entry) { return frame_.frameIndex - entry.second.lastUsed > kUnusedFramesKept; };
    std::erase_if(textures_, unused);
    std::erase_if(coverage_, unused);
    std::erase_if(blocks_, [](const auto& entry) { return entry.second.source.expired(); });
}

GpuResidency GlDevice::Residency() const {
    GpuResidency r;
    r.meshes = meshes_.size();
    r.textures = textures_.size();
    for (const auto& [key, gpu] : textures_) r.textureBytes += gpu.bytes;
    r.renderTextures = renderTextures_.size();
    r.glyphPages = coverage_.size();
    return r;
}

// Sets up a material so that quads given in pixels can go through an ordinary shader: the object
// matrix is the identity, and the projection maps (0, 0) to the lower-left corner and `size` to
// the upper-right. The program is left in use for Submit. The draw item has no mesh, which works
// because neither uniform helper reads it.
bool GlDevice::UseOverlayMaterial(const Material& material, const MaterialPropertyBlock* block, glm::ivec2 size) {
    const BoundProgram bound = ProgramFor(material.GetShader());
    if (!bound.program) return false;
    glUseProgram(bound.program->Get());
    CameraPass screen;
    screen.targetSize = size;
    screen.viewToClip = glm::ortho(0.0f, static_cast<float>(size.x), 0.0f, static_cast<float>(size.y), -1.0f, 1.0f);
    FrameEnvironment env; // no light, no fog: an overlay is not in the water
    env.time = time_;
    env.deltaTime = deltaTime_;
    const DrawItem item{nullptr, &material, block, glm::mat4(1.0f)};
    SetEngineUniforms(*bound.program, item, screen, env, size);
    BindProperties(*bound.program, *bound.shader, item);
    return true;
}

// --- overlay ---------------------------------------------------------------------

void GlOverlay::Init() {
    // Runs once, from the device's constructor. This program has no fallback, so a failed build
    // throws instead of being logged.
    std::string error;
    program_ = Program::Build(OverlayVertexSource(), OverlayFragmentSource(), error);
    if (!program_.IsValid()) throw NotSupportedError("The overlay shader does not build: " + error);
    vao_ = MakeVertexArray();
    vertices_ = MakeBuffer();
    indices_ = MakeBuffer();
    glBindVertexArray(vao_.Get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.Get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.Get());
    const auto stride = static_cast<GLsizei>(sizeof(OverlayVertex));
    // Attribute numbers match the mesh layout (0 position, 2 uv, 3 colour), so material shaders
    // can draw either. Number 1, the normal, stays disabled and reads as a constant. Positions
    // have two floats, and GL fills in z = 0.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);
}

// The rectangle stays in force for later quads until the next call, as Submit doesn't touch the
// scissor. Negative sizes are raised to 0, since glScissor rejects them; a zero size hides
// everything.
void GlOverlay::SetClipRect(const std::optional<glm::ivec4>& rect) {
    if (rect) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect->x, rect->y, std::max(rect->z, 0), std::max(rect->w, 0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

// Only notes where to draw. Submit binds the framebuffer, and `size` becomes both the viewport and
// the pixel space of the quads.
void GlOverlay::Begin(GLuint fbo, glm::ivec2 size) {
    fbo_ = fbo;
    size_ = size;
}

void GlOverlay::DrawQuads(std::span<const OverlayVertex> vertices, const TextureRef& texture) {
    GLuint name = texture ? device_.TextureFor(texture) : 0;
    Draw(vertices, name, false);
}

void GlOverlay::DrawCoverageQuads(std::span<const OverlayVertex> vertices, const CoverageImage& image) {
    Draw(vertices, device_.CoverageTexture(image), true);
}

// The index pattern in Submit assumes groups of four: 8 vertices pass as two quads, 6 throw, and
// an empty span passes.
void CheckQuads(std::span<const OverlayVertex> vertices) {
    if (vertices.size() % 4 != 0)
        throw ArgumentError("Quads take four vertices each; got " + std::to_string(vertices.size()) + ".", "vertices");
}

void GlOverlay::DrawMaterialQuads(std::span<const OverlayVertex> vertices, const Material& material,
                                  const MaterialPropertyBlock* block) {
    CheckQuads(vertices);
    if (vertices.empty() || !device_.UseOverlayMaterial(material, block, size_)) return;
    Submit(vertices);
}

// Draws with the overlay's own program. `coverage` tells the shader that the texture is a
// one-channel coverage picture and not a coloured one. A texture name of 0 is replaced by white.
void GlOverlay::Draw(std::span<const OverlayVertex> vertices, GLuint texture, bool coverage) {
    CheckQuads(vertices);
    if (vertices.empty()) return;
    glUseProgram(program_.Get());
    const glm::vec2 size(size_);
    glUniform4f(program_.Location(EngineUniform::ScreenSize), size.x, size.y, 1.0f / size.x, 1.0f / size.y);
    glUniform1f(program_.Location(EngineUniform::OverlayCoverage), coverage ? 1.0f : 0.0f);
    // A sampler the program doesn't have reports a negative unit; raising it to 0 keeps the sum
    // from naming a unit below GL_TEXTURE0.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(std::max(program_.Unit(EngineUniform::OverlayTexture), 0)));
    glBindTexture(GL_TEXTURE_2D, texture ? texture : device_.WhiteTexture());
    Submit(vertices);
}

void GlOverlay::Submit(std::span<const OverlayVertex> vertices) {
    const std::size_t quads = vertices.size() / 4;
    glBindVertexArray(vao_.Get());
    // The index pattern doesn't depend on the vertices, so it is rebuilt only when a call has more
    // quads than any before. Quad 1 gives 4, 5, 6 and 4, 6, 7. The vertex array must be bound
    // first, because the index buffer binding belongs to it.
    if (quads > indexQuads_) {
        std::vector<std::uint32_t> indices;
        indices.reserve(quads * 6);
        for (std::uint32_t q = 0; q < quads; ++q)
            indices.insert(indices.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        indexQuads_ = quads;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
    // Bound here, after the texture lookups, because making a render texture leaves framebuffer 0
    // bound.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_.x, size_.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Alpha isn't written, so the composite keeps the value it had and translucent quads don't
    // make captured pictures see-through.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
}

} // namespace

// The GL context must be current on the calling thread. Throws NotSupportedError if it is older
// than 3.3 or the overlay shader doesn't build.
std::unique_ptr<RenderDevice> CreateGlRenderDevice() { return std::make_unique<GlDevice>(); }

} // namespace engine::gl

#include "engine/render/render_system.hpp"

#include <algorithm>
#include <chrono>
#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/window/headless_display.hpp"
#include "engine/render/light.hpp"
#include "engine/render/renderer.hpp"
#include "engine/window/window_backend.hpp"

namespace engine {

namespace {

struct InstalledRenderer {
    const Engine* engine;
    RenderSystem* renderer;
};

std::vector<InstalledRenderer>& Registry() {
    static std::vector<InstalledRenderer> installed;
    return installed;
}

// The steady clock never steps back, so a difference of two readings cannot be negative. A single
// reading has no meaning of its own.
double NowMilliseconds() noexcept {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// A GPU time that has not arrived after this many frames never will (the
// query was skipped); the record is published without it.
constexpr int kLongestGpuWait = 8;

// The fallback for a renderer without a material: the magenta error shader,
// so the gap is visible on screen rather than silently empty.
const Material& MissingMaterial() {
    // Made once and never deleted, so the address put into draw items holds even during static
    // destruction.
    static Material* material = [] {
        auto* m = new Material(Shader::Fallback()); // lives for the whole run
        m->SetName("Missing Material");
        return m;
    }();
    return *material;
}

// The six clip planes, normals inwards, taken from the matrix that leads to clip space. The clip
// rule -w <= x <= w becomes dot(row3 + row0, p) >= 0 and dot(row3 - row0, p) >= 0, and likewise
// for y and z. With the identity matrix planes[0] is (1, 0, 0, 1), which keeps x >= -1.
struct FrustumPlanes {
    glm::vec4 planes[6];

    explicit FrustumPlanes(const glm::mat4& m) {
        // glm indexes by column first, so a row takes one element from each column.
        const auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        planes[0] = row(3) + row(0);
        planes[1] = row(3) - row(0);
        planes[2] = row(3) + row(1);
        planes[3] = row(3) - row(1);
        planes[4] = row(3) + row(2);
        planes[5] = row(3) - row(2);
    }

    // Tests the corner of the box that lies furthest along each normal. For the plane (1, 0, 0,
    // 1), a centre at x = -3 with extent 1 gives -3 + 1 + 1 = -1 and is out, while -1.5 gives 0.5
    // and stays. The planes need no normalising because only the sign counts. A box outside the
    // frustum but behind no single plane still passes, so the answer is "may".
    [[nodiscard]] bool MayContain(const Bounds& b) const noexcept {
        for (const glm::vec4& p : planes) {
            const glm::vec3 n(p);
            const float reach = glm::dot(b.extents, glm::abs(n));
            if (glm::dot(n, b.center) + p.w + reach < 0.0f) return false;
        }
        return true;
    }
};

} // namespace

struct RenderSystem::SortedDraw {
    DrawItem item;
    int queue;
    int order;
    float depth; // ascending draws first: distance for opaque, minus distance for transparent
};

RenderSystem::RenderSystem(Engine& engine, RenderSystemDef def)
    : engine_(&engine), pool_(def.temporaryKeepFrames) {
    if (Of(engine)) throw InvalidOperationError("This engine already has a RenderSystem.");
    if (auto* window = dynamic_cast<WindowBackend*>(&engine.GetBackend())) {
        display_ = window;
        input_ = &window->Input();
        device_ = window->CreateRenderDevice();
    } else {
        headlessDisplay_ = std::make_unique<HeadlessDisplay>();
        display_ = headlessDisplay_.get();
        ownInput_ = std::make_unique<InputQueue>();
        input_ = ownInput_.get();
        device_ = def.device ? std::move(def.device) : CreateNullRenderDevice();
    }
    SetAntiAliasing(def.antiAliasing); // after the device: it knows what the GPU offers
    Registry().push_back({&engine, this});
    FrameLoop& loop = engine.Loop();
    hooks_.push_back(loop.AddHook(FramePhase::FrameStart, [this] { BeginFrameTiming(); }, HookPlacement::BeforeComponents, -2000));
    // Right after the backend has read the window's events (order -1000).
    hooks_.push_back(loop.AddHook(FramePhase::FrameStart, [this] { input_->BeginFrame(); }, HookPlacement::BeforeComponents, -950));
    // Before the backend shows the frame (order 1000).
    hooks_.push_back(loop.AddHook(FramePhase::Render, [this] { Render(); }, HookPlacement::AfterComponents, 0));
}

RenderSystem::~RenderSystem() {
    for (std::uint32_t id : hooks_) engine_->Loop().RemoveHook(id);
    std::erase_if(Registry(), [this](const InstalledRenderer& i) { return i.renderer == this; });
    // GPU objects go while the window's context is still there.
    device_.reset();
}

RenderSystem* RenderSystem::Of(const Engine& engine) noexcept {
    for (const InstalledRenderer& i : Registry())
        if (i.engine == &engine) return i.renderer;
    return nullptr;
}

void RenderSystem::SetAntiAliasing(int samples) {
    if (samples == 0) samples = 1;
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
        throw ArgumentOutOfRangeError("samples", std::to_string(samples), "Anti-aliasing takes 1, 2, 4 or 8 samples.");
    int offered = 1;
    while (offered * 2 <= std::min(samples, device_->ApiInfo().maxSamples)) offered *= 2;
    if (offered < samples)
        Log::Warning(fmt::format("[Render] Anti-aliasing of {} samples is more than the GPU offers; using {}.", samples, offered));
    antiAliasing_ = offered;
}

RenderSystem::OverlayId RenderSystem::AddOverlay(OverlayDraw draw, int order) {
    const OverlayId id = nextOverlay_++;
    // Finds the first overlay with a higher order, so equal orders keep the order they were added
    // in: a new 5 among 0, 5, 9 goes just before the 9.
    const auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                                     [](int o, const Overlay& overlay) { return o < overlay.order; });
    overlays_.insert(at, {id, order, std::move(draw)});
    return id;
}

void RenderSystem::RemoveOverlay(OverlayId id) {
    // An unknown id removes nothing.
    std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

CapturedImage RenderSystem::CaptureScreen() { return device_->CaptureScreen(); }

RenderSystem::SceneDrawSourceId RenderSystem::AddSceneDrawSource(SceneDrawSource source) {
    const SceneDrawSourceId id = nextSceneDrawSource_++;
    sceneDrawSources_.push_back({id, std::move(source)});
    return id;
}

void RenderSystem::RemoveSceneDrawSource(SceneDrawSourceId id) {
    std::erase_if(sceneDrawSources_, [id](const SceneDrawEntry& e) { return e.id == id; });
}

void RenderSystem::GatherSceneDraws() {
    sceneDraws_.clear();
    for (std::size_t i = 0; i < sceneDrawSources_.size(); ++i) {
        // If 3 draws are present and a source adds 2 before throwing, the list is cut back to 3
        // and the next source still gets its turn.
        const std::size_t before = sceneDraws_.size();
        try {
            sceneDrawSources_[i].source(sceneDraws_);
        } catch (const std::exception& e) {
            // A source that fails part-way adds nothing, rather than half a picture.
            sceneDraws_.resize(before);
            Log::Error(fmt::format("[RenderSystem] A scene draw source failed: {}", e.what()));
        }
    }
}

void RenderSystem::BeginFrameTiming() noexcept { frameStart_ = NowMilliseconds(); }

// Built once per frame and shared by every camera. Without a main light the light fields keep
// their defaults and hasLight tells the device so.
FrameEnvironment RenderSystem::BuildEnvironment() const {
    FrameEnvironment env;
    env.settings = settings_;
    const Time& time = engine_->GetTime();
    env.time = static_cast<float>(time.UnscaledTime());
    env.deltaTime = time.UnscaledDeltaTime();
    if (const Light* light = Light::Main(*engine_)) {
        env.hasLight = true;
        env.towardsLight = light->TowardsLight();
        env.lightColor = light->LightColor;
        env.lightIntensity = std::max(light->Intensity, 0.0f);
        env.cookie = light->EffectiveCookie();
        if (env.cookie) {
            // The floor keeps the division below finite: a size of 10 gives a factor of 0.1, while
            // zero or a negative size gives 1000.
            const float size = light->CookieSize > 1e-3f ? light->CookieSize : 1e-3f;
            env.cookieParams = {1.0f, 1.0f / size, env.time * light->CookieSpeed, light->CookieStrength};
        }
    }
    return env;
}

// Fills the shared pass for one camera and adds to the frame's counters. It reads sceneDraws_, so
// GatherSceneDraws must have run first.
void RenderSystem::BuildPass(const Camera& camera, const std::vector<Renderer*>& renderers, CameraPass& pass) {
    RenderTexture* target = camera.TargetTexture.Get();
    pass.target = target;
    pass.targetSize = camera.TargetSize();
    pass.viewport = camera.PixelRect();
    pass.clear = camera.ClearFlags;
    pass.clearColor = camera.BackgroundColor;
    // Screen cameras share one scene buffer, so they all follow the scale. A
    // scaled texture camera draws into a buffer of its own and stretches it
    // over the texture; keeping what the texture held before would need it
    // copied down first, so only cameras that clear their texture are scaled.
    pass.scaled = resolution_.IsScaled() &&
                  (!target || (camera.AllowDynamicResolution && target->UseDynamicScale &&
                               camera.ClearFlags == CameraClear::SolidColor));
    pass.scaledViewport = pass.scaled ? resolution_.ScaledRect(pass.viewport) : pass.viewport;
    pass.worldToView = camera.WorldToCameraMatrix();
    pass.viewToClip = camera.ProjectionMatrix(camera.Aspect());
    const Transform& eye = camera.GetTransform();
    pass.cameraPosition = eye.Position();
    const glm::vec3 forward = eye.Forward();

    // The product goes from world to clip space, so the planes are in world space and bounds can
    // be tested untransformed.
    const FrustumPlanes frustum(pass.viewToClip * pass.worldToView);
    std::vector<SortedDraw>& sorted = sorted_;
    sorted.clear();
    const auto seen = [&camera](int layer, const Mesh* mesh) {
        // The range check comes first to keep the shift valid; layer 3 tests mask bit 8. The null
        // test likewise guards the triangle count.
        return layer >= 0 && layer <= 31 && (camera.CullingMask & (1 << layer)) != 0 && mesh && mesh->TriangleCount() > 0;
    };
    const auto consider = [&](DrawItem item, const Bounds& bounds, int sortingOrder) {
        if (!frustum.MayContain(bounds)) {
            // Counted per camera, so one object out of view of two cameras adds 2. Draws dropped
            // by layer or for lack of a mesh never get here.
            ++stats_.culled;
            return;
        }
        if (!item.material) item.material = &MissingMaterial();
        const int queue = item.material->RenderQueue();
        // Depth along the view direction, not straight-line distance, measured at the centre of
        // the bounds.
        const float distance = glm::dot(bounds.center - pass.cameraPosition, forward);
        stats_.triangles += item.mesh->TriangleCount();
        // Negation lets one ascending sort serve both kinds: transparent draws at 5 and 20 get -5
        // and -20, so the one at 20 draws first.
        sorted.push_back({item, queue, sortingOrder, queue >= kTransparentQueue ? -distance : distance});
    };
    for (Renderer* r : renderers) {
        const Mesh* mesh = r->MeshToDraw();
        if (!seen(r->GetSceneObject().Layer(), mesh)) continue;
        consider({mesh, r->SharedMaterial.Get(), r->PropertyBlockOrNull(), r->DrawMatrix()}, r->WorldBounds(), r->SortingOrder);
    }
    for (const SceneDraw& d : sceneDraws_)
        if (seen(d.layer, d.item.mesh)) consider(d.item, d.bounds, d.sortingOrder);
    // Stable, so full ties keep their input order, with renderers ahead of handed-in draws.
    std::stable_sort(sorted.begin(), sorted.end(), [](const SortedDraw& a, const SortedDraw& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        return a.depth < b.depth;
    });
    pass.draws.clear();
    for (const SortedDraw& s : sorted) pass.draws.push_back(s.item);
    stats_.draws += static_cast<int>(pass.draws.size());
}

void RenderSystem::Render() {
    stats_ = {};
    const std::int64_t frame = engine_->GetTime().FrameCount();
    if (frame % 60 == 0) device_->CollectGarbage();

    renderers_.clear();
    for (Renderer* r : Renderer::AllEnabled())
        if (r->GetEngine() == engine_) renderers_.push_back(r);
    cameras_.clear();
    for (Camera* c : Camera::AllEnabled())
        if (c->GetEngine() == engine_) cameras_.push_back(c);
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->Depth < b->Depth; });

    FrameBegin begin;
    begin.screenSize = {display_->Width(), display_->Height()};
    begin.antiAliasing = antiAliasing_;
    begin.frameIndex = frame;
    begin.sceneSize = resolution_.ScaledSize(begin.screenSize);
    device_->BeginFrame(begin);
    // Shaders loaded since the last frame are built before anything draws with them.
    if (Shader::LoadCount() != shadersPrepared_)
        for (Shader* shader : Shader::LoadedSince(shadersPrepared_)) device_->PrepareShader(*shader);

    // Renderers that build their mesh late do it once, for every camera.
    for (Renderer* r : renderers_) {
        try {
            r->PrepareForDraw();
        } catch (const std::exception& e) {
            Log::Error(fmt::format("[RenderSystem] '{}' could not prepare its drawing: {}", r->GetName(), e.what()), r);
        }
    }
    GatherSceneDraws();
    const FrameEnvironment environment = BuildEnvironment();
    for (Camera* camera : cameras_) {
        const RenderTexture* target = camera->TargetTexture.Get();
        if (target && (target->Width < 1 || target->Height < 1)) continue;
        BuildPass(*camera, renderers_, pass_);
        if (pass_.viewport.z <= 0 || pass_.viewport.w <= 0) continue;
        Camera::SetCurrent(camera);
        device_->RenderCamera(pass_, environment);
        ++stats_.cameras;
    }
    Camera::SetCurrent(nullptr);
    device_->FinishCameras();

    OverlayCanvas& canvas = device_->Overlay();
    for (std::size_t i = 0; i < overlays_.size(); ++i) {
        canvas.SetClipRect(std::nullopt);
        try {
            overlays_[i].draw(canvas);
        } catch (const std::exception& e) {
            Log::Error(fmt::format("[RenderSystem] An overlay failed to draw: {}", e.what()));
        }
    }
    canvas.SetClipRect(std::nullopt);
    device_->EndFrame();

    FinishFrameTiming(NowMilliseconds() - frameStart_);
    pool_.EndFrame(frame);
}

void RenderSystem::FinishFrameTiming(double cpuMilliseconds) {
    FrameTiming timing;
    timing.frameIndex = engine_->GetTime().FrameCount();
    timing.cpuFrameTime = cpuMilliseconds;
    timing.widthScale = resolution_.WidthScaleFactor();
    timing.heightScale = resolution_.HeightScaleFactor();
    // No GPU time will come, so the record is published at once.
    if (!device_->ApiInfo().timerQueries) {
        timings_.Add(timing);
        return;
    }
    pendingTimings_.push_back({timing, 0});
    gpuSamples_.clear();
    device_->ReadGpuTimes(gpuSamples_);
    // Matched by frame index, since results arrive frames later. A sample whose record has already
    // been published finds no match and is dropped.
    for (const GpuTimeSample& sample : gpuSamples_)
        for (PendingTiming& p : pendingTimings_)
            if (p.timing.frameIndex == sample.frameIndex) {
                p.timing.gpuFrameTime = sample.milliseconds;
                p.timing.hasGpuTime = true;
            }
    // Publish in frame order: a record waits for the ones before it.
    for (PendingTiming& p : pendingTimings_) ++p.framesWaited;
    std::size_t published = 0;
    for (const PendingTiming& p : pendingTimings_) {
        // The count is already 1 in the call that adds a record, so one without a GPU time goes
        // out 8 calls later, when it reaches 9. If frame 10 still waits, frames 11 and 12 wait
        // behind it even with their times in.
        if (!p.timing.hasGpuTime && p.framesWaited <= kLongestGpuWait) break;
        timings_.Add(p.timing);
        ++published;
    }
    pendingTimings_.erase(pendingTimings_.begin(), pendingTimings_.begin() + static_cast<std::ptrdiff_t>(published));
}

} // namespace engine

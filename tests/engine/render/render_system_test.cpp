// The renderer's CPU side, headless: which cameras draw what, in which
// order, at which scale, what the overlays get, the screen questions of
// cameras, and the frame timings without a GPU. A recording device stands
// in for the GPU and keeps every pass it is handed.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/render/camera.hpp"
#include "engine/window/headless_display.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_shapes.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"

namespace {

using engine::Camera;
using engine::CameraPass;

struct RecordedPasses {
    std::vector<CameraPass> passes;
    std::vector<engine::FrameEnvironment> environments;
    engine::FrameBegin begin;
    int overlayQuads = 0;
    int finished = 0;
};

class RecordingDevice final : public engine::RenderDevice {
public:
    explicit RecordingDevice(RecordedPasses& out) : out_(out) { overlay_.out = &out; }
    [[nodiscard]] const engine::GraphicsApiInfo& ApiInfo() const noexcept override { return info_; }
    void BeginFrame(const engine::FrameBegin& frame) override {
        out_.passes.clear();
        out_.environments.clear();
        out_.begin = frame;
        overlay_.size = frame.screenSize;
    }
    void RenderCamera(const CameraPass& pass, const engine::FrameEnvironment& env) override {
        out_.passes.push_back(pass);
        out_.environments.push_back(env);
    }
    void FinishCameras() override {}
    [[nodiscard]] engine::OverlayCanvas& Overlay() override { return overlay_; }
    void EndFrame() override { ++out_.finished; }
    void ReadGpuTimes(std::vector<engine::GpuTimeSample>&) override {}
    [[nodiscard]] engine::CapturedImage CaptureScreen() override { throw engine::NotSupportedError("recording only"); }
    void CollectGarbage() override {}

private:
    struct Canvas final : engine::OverlayCanvas {
        RecordedPasses* out = nullptr;
        glm::ivec2 size{0};
        [[nodiscard]] glm::ivec2 Size() const override { return size; }
        void SetClipRect(const std::optional<glm::ivec4>&) override {}
        void DrawQuads(std::span<const engine::OverlayVertex> v, const engine::TextureRef&) override {
            // Four vertices make a quad, so the count is in quads rather than vertices.
            out->overlayQuads += static_cast<int>(v.size() / 4);
        }
        void DrawCoverageQuads(std::span<const engine::OverlayVertex>, const engine::CoverageImage&) override {}
    };
    RecordedPasses& out_;
    engine::GraphicsApiInfo info_;
    Canvas overlay_;
};

class RenderSystemTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so box can be filled here although it is declared
    // further down.
    RenderSystemTest() { box.SetData(engine::MakeBox({1.0f, 1.0f, 1.0f})); }

    static engine::RenderSystemDef Recording(RecordedPasses& out) {
        engine::RenderSystemDef def = engine::DefaultRenderSystemDef();
        def.device = std::make_unique<RecordingDevice>(out);
        return def;
    }

    Camera& AddCamera(const char* name, glm::vec3 position, float depth = 0.0f) {
        engine::SceneObject& o = scene.CreateRoot(name);
        o.GetTransform().SetPosition(position);
        auto* c = o.AddComponent<Camera>();
        c->Depth = depth;
        return *c;
    }
    // A null material means the opaque one here, so a test that wants a renderer without a
    // material has to clear it after this call.
    engine::MeshRenderer& AddBox(const char* name, glm::vec3 position, engine::Material* material = nullptr) {
        engine::SceneObject& o = scene.CreateRoot(name);
        o.GetTransform().SetPosition(position);
        auto* r = o.AddComponent<engine::MeshRenderer>();
        r->SharedMesh = &box;
        r->SharedMaterial = material ? material : &opaque;
        return *r;
    }
    const engine::Mesh* Drawn(std::size_t pass, std::size_t draw) const { return recorded.passes.at(pass).draws.at(draw).mesh; }
    // The fourth column of the matrix holds the translation, which tells the boxes apart by where
    // they stand. The at() calls throw on a missing pass or draw instead of reading past the end.
    glm::vec3 DrawnAt(std::size_t pass, std::size_t draw) const {
        return glm::vec3(recorded.passes.at(pass).draws.at(draw).objectToWorld[3]);
    }

    RecordedPasses recorded;
    engine::Engine engine;
    engine::RenderSystem renderer{engine, Recording(recorded)};
    engine::Scene& scene = engine.Scenes().CreateScene("reef");
    engine::Mesh box;
    engine::Material opaque{*engine::Shader::Find("Standard/Lit")};
    // The tests count on this shader being sorted as transparent and on the one above being sorted
    // as opaque.
    engine::Material clear{*engine::Shader::Find("Standard/Particle")};
};

TEST_F(RenderSystemTest, OneRendererPerEngineAndItsScreenIsTheHeadlessDisplay) {
    EXPECT_EQ(engine::RenderSystem::Of(engine), &renderer);
    // The engine already has the fixture's renderer, so a second one must fail in its constructor.
    EXPECT_THROW(engine::RenderSystem second(engine), engine::InvalidOperationError);
    EXPECT_NE(renderer.GetHeadlessDisplay(), nullptr);
    EXPECT_EQ(renderer.GetDisplay().Width(), 1920);
    EXPECT_FALSE(renderer.HasGpu());
    EXPECT_EQ(renderer.ApiInfo().api, engine::GraphicsApi::Null);
    // The lookup goes by engine, so one without a renderer gives null even while another has one.
    engine::Engine other;
    EXPECT_EQ(engine::RenderSystem::Of(other), nullptr);
}

TEST_F(RenderSystemTest, CamerasDrawInDepthOrderAndOnlyTheirLayers) {
    // Created first but given the greater depth, so creation order alone would put the passes the
    // wrong way round.
    Camera& late = AddCamera("Late", {0, 0, -10}, 5.0f);
    Camera& early = AddCamera("Early", {0, 0, -10}, -1.0f);
    // One bit per layer: bit 3 lets through layer 3 and nothing else.
    early.CullingMask = 1 << 3;
    engine::MeshRenderer& onThree = AddBox("OnThree", {0, 0, 0});
    onThree.GetSceneObject().SetLayer(3);
    AddBox("OnZero", {1, 0, 0});
    engine.RunFrame();
    ASSERT_EQ(recorded.passes.size(), 2u);
    ASSERT_EQ(recorded.passes[0].draws.size(), 1u) << "the early camera sees layer 3 only";
    EXPECT_EQ(DrawnAt(0, 0), glm::vec3(0, 0, 0));
    // The late camera keeps its default mask and sees both boxes, so the frame totals 1 + 2 = 3
    // draws.
    EXPECT_EQ(recorded.passes[1].draws.size(), 2u);
    EXPECT_EQ(renderer.LastFrameStats().cameras, 2);
    EXPECT_EQ(renderer.LastFrameStats().draws, 3);
    EXPECT_EQ(recorded.finished, 1);

    // Only the early camera is left, hence a single pass in the second frame.
    late.SetEnabled(false);
    engine.RunFrame();
    EXPECT_EQ(recorded.passes.size(), 1u) << "a disabled camera draws nothing";
}

TEST_F(RenderSystemTest, OpaqueFrontToBackThenTransparentBackToFront) {
    AddCamera("Eye", {0, 0, -10});
    // From the eye at z = -10 the boxes are 30, 12, 10 and 25 units away in the order they are
    // added. The solids must come out as 10, 30 and the glass after them as 25, 12, so neither the
    // order of adding nor one common sort by distance would pass.
    AddBox("FarSolid", {0, 0, 20});
    AddBox("NearGlass", {0, 0, 2}, &clear);
    AddBox("NearSolid", {0, 0, 0});
    AddBox("FarGlass", {0, 0, 15}, &clear);
    engine.RunFrame();
    ASSERT_EQ(recorded.passes.size(), 1u);
    const auto& draws = recorded.passes[0].draws;
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(DrawnAt(0, 0).z, 0.0f);
    EXPECT_EQ(DrawnAt(0, 1).z, 20.0f);
    EXPECT_EQ(DrawnAt(0, 2).z, 15.0f);
    EXPECT_EQ(DrawnAt(0, 3).z, 2.0f);
    EXPECT_EQ(draws[2].material, &clear);
}

TEST_F(RenderSystemTest, WhatIsOutOfViewOrEmptyIsNotDrawnAndAMissingMaterialShows) {
    AddCamera("Eye", {0, 0, -10});
    // The camera at z = -10 looks along +z, so this box lies behind it, and the next one far
    // outside its left edge.
    AddBox("Behind", {0, 0, -20});
    AddBox("FarLeft", {-500, 0, 0});
    engine::MeshRenderer& plain = AddBox("Plain", {0, 0, 0});
    // Cleared after AddBox, which would have replaced a null argument with the opaque material.
    plain.SharedMaterial = nullptr;
    engine::MeshRenderer& empty = AddBox("Empty", {0, 0, 1});
    empty.SharedMesh = nullptr;
    engine.RunFrame();
    ASSERT_EQ(recorded.passes[0].draws.size(), 1u);
    EXPECT_EQ(recorded.passes[0].draws[0].material->GetShader().GetName(), "Hidden/Error") << "missing material: magenta";
    // Counts the two boxes out of view; the renderer without a mesh is not counted as culled.
    EXPECT_EQ(renderer.LastFrameStats().culled, 2);
}

TEST_F(RenderSystemTest, PropertyBlocksAndMatricesReachTheDraw) {
    AddCamera("Eye", {0, 0, -10});
    engine::MeshRenderer& r = AddBox("Tinted", {1, 2, 3});
    // A scale besides the position makes the comparison below cover more of the matrix than its
    // translation.
    r.GetTransform().SetLocalScale({2, 2, 2});
    engine::MaterialPropertyBlock block;
    block.SetColor("BaseColor", engine::Color(1, 0, 0));
    r.SetPropertyBlock(block);
    engine.RunFrame();
    // The draw item is read right after the frame, while the renderer whose block it points to
    // still exists.
    const engine::DrawItem& d = recorded.passes[0].draws.at(0);
    ASSERT_NE(d.block, nullptr);
    EXPECT_EQ(d.block->GetColor(engine::ShaderPropertyToId("BaseColor")), engine::Color(1, 0, 0));
    EXPECT_EQ(d.objectToWorld, r.GetTransform().LocalToWorldMatrix());
}

TEST_F(RenderSystemTest, ScreenCamerasFollowTheScaleTexturesOnlyWhenTheyAskForIt) {
    Camera& screen = AddCamera("Screen", {0, 0, -10});
    // The right half of the screen: x starts at 0.5 * 1920 = 960, and the width is 960 as well.
    screen.Rect = {0.5f, 0.0f, 0.5f, 1.0f};
    engine::RenderTexture plain(engine::RenderTextureDesc{256, 128});
    engine::RenderTextureDesc scalable{256, 128};
    // The one setting in which the two textures differ, so it alone explains why one is scaled and
    // the other is not.
    scalable.useDynamicScale = true;
    engine::RenderTexture dynamic(scalable);
    // Depths 0, 1 and 2 fix the order of the passes, which the indices below depend on.
    AddCamera("IntoPlain", {0, 0, -10}, 1.0f).TargetTexture = &plain;
    AddCamera("IntoDynamic", {0, 0, -10}, 2.0f).TargetTexture = &dynamic;
    // Set before the frame is run, so that frame already uses half the width and height: 1920 x
    // 1080 becomes 960 x 540.
    renderer.Resolution().ResizeBuffers(0.5f, 0.5f);
    engine.RunFrame();
    ASSERT_EQ(recorded.passes.size(), 3u);
    EXPECT_EQ(recorded.begin.sceneSize, glm::ivec2(960, 540));
    const CameraPass& s = recorded.passes[0];
    EXPECT_EQ(s.target, nullptr);
    EXPECT_EQ(s.viewport, glm::ivec4(960, 0, 960, 1080));
    EXPECT_TRUE(s.scaled);
    // Offset and size are both halved: 960 becomes 480, and 1080 becomes 540.
    EXPECT_EQ(s.scaledViewport, glm::ivec4(480, 0, 480, 540));
    EXPECT_FALSE(recorded.passes[1].scaled) << "a plain texture keeps full size";
    EXPECT_EQ(recorded.passes[1].viewport, glm::ivec4(0, 0, 256, 128));
    EXPECT_TRUE(recorded.passes[2].scaled);
    EXPECT_EQ(recorded.passes[2].scaledViewport, glm::ivec4(0, 0, 128, 64));
    // In a perspective matrix the y scale divided by the x scale is the aspect ratio, here 256 /
    // 128 = 2.
    EXPECT_FLOAT_EQ(recorded.passes[1].viewToClip[1][1] / recorded.passes[1].viewToClip[0][0], 2.0f) << "aspect of the texture";
}

TEST_F(RenderSystemTest, TheMainLightAndSettingsReachEveryPass) {
    AddCamera("Eye", {0, 0, -10});
    engine::SceneObject& sun = scene.CreateRoot("Sun");
    sun.GetTransform().SetEulerAngles({90, 0, 0}); // forward points down
    auto* light = sun.AddComponent<engine::Light>();
    light->Intensity = 0.8f;
    light->CausticsCookie = true;
    light->CookieSize = 4.0f;
    renderer.Settings().Fog = true;
    engine.RunFrame();
    const engine::FrameEnvironment& env = recorded.environments.at(0);
    EXPECT_TRUE(env.hasLight);
    // The light shines along its forward axis, so the direction handed to shaders is the opposite
    // of it.
    EXPECT_NEAR(env.towardsLight.y, 1.0f, 1e-5f) << "shaders get the way to the light: up";
    EXPECT_FLOAT_EQ(env.lightIntensity, 0.8f);
    // No cookie texture was assigned; the caustics flag alone has to provide one.
    ASSERT_TRUE(env.cookie);
    // The reciprocal of the cookie size: 1 / 4 = 0.25.
    EXPECT_FLOAT_EQ(env.cookieParams.y, 0.25f);
    EXPECT_TRUE(env.settings.Fog);
}

TEST_F(RenderSystemTest, OverlaysDrawInOrderAndAFailingOneIsLogged) {
    std::vector<int> order;
    // Added first but with a higher order than the next one, so the order of adding would give 2
    // before 1.
    renderer.AddOverlay([&](engine::OverlayCanvas&) { order.push_back(2); }, 10);
    const auto id = renderer.AddOverlay([&](engine::OverlayCanvas&) { order.push_back(1); }, -1);
    // Overlays with a higher order must still run after this one throws, as the 2 and 3 in the
    // list show.
    renderer.AddOverlay([](engine::OverlayCanvas&) { throw std::runtime_error("glyphs gone"); });
    renderer.AddOverlay([&](engine::OverlayCanvas& c) {
        // Four vertices, which the recording canvas counts as one quad.
        const engine::OverlayVertex quad[4] = {};
        c.DrawQuads(quad, {});
        order.push_back(3);
    }, 20);
    // Has to exist before the frame runs, or the error would be logged with nobody listening.
    engine::LogCapture log;
    engine.RunFrame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    // Checked after the first frame only, because the counter adds up over frames.
    EXPECT_EQ(recorded.overlayQuads, 1);
    EXPECT_TRUE(log->Contains("glyphs gone", engine::LogLevel::Error));
    renderer.RemoveOverlay(id);
    order.clear();
    engine.RunFrame();
    // The throwing overlay is still registered and fails again in this frame without stopping the
    // other two.
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
}

TEST_F(RenderSystemTest, HeadlessFrameTimingsCarryCpuTimeOnly) {
    for (int i = 0; i < 3; ++i) engine.RunFrame();
    renderer.FrameTimings().CaptureFrameTimings();
    // Room for more than the three frames run, so the count shows what was available and not the
    // size of the array.
    engine::FrameTiming latest[8];
    const std::uint32_t count = renderer.FrameTimings().GetLatestTimings(latest);
    ASSERT_EQ(count, 3u) << "available at once without a GPU to wait for";
    EXPECT_FALSE(latest[0].hasGpuTime);
    EXPECT_EQ(latest[0].gpuFrameTime, 0.0);
    EXPECT_GE(latest[0].cpuFrameTime, 0.0);
    // The newest timing comes first: entry 0 carries the current frame number.
    EXPECT_EQ(latest[0].frameIndex, engine.GetTime().FrameCount());
    // Not caught on the way: the recording device throws this, and it reaches the caller.
    EXPECT_THROW((void)renderer.CaptureScreen(), engine::NotSupportedError);
}

TEST_F(RenderSystemTest, CameraScreenPointsRoundTripThroughTheWorld) {
    Camera& eye = AddCamera("Eye", {2, 1, -10});
    eye.GetTransform().SetEulerAngles({10, 20, 0});
    // A point straight ahead must land on the middle of the 1920 x 1080 screen, whatever the
    // position and rotation. Its z is the distance along the view, 7.
    const glm::vec3 ahead = eye.GetTransform().Position() + eye.GetTransform().Forward() * 7.0f;
    const glm::vec3 centre = eye.WorldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 960.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 540.0f, 1e-2f);
    EXPECT_NEAR(centre.z, 7.0f, 1e-4f);
    for (const glm::vec3 point : {glm::vec3(4, 3, 5), glm::vec3(-3, 0, 12), glm::vec3(1, -2, 30)}) {
        const glm::vec3 screen = eye.WorldToScreenPoint(point);
        // The z that came out of the first conversion is passed back in, since without a depth a
        // screen point would only fix a ray.
        const glm::vec3 back = eye.ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::distance(back, point), 0.0f, 1e-3f);
        const engine::Ray ray = eye.ScreenPointToRay(glm::vec2(screen));
        // Projects the point onto the ray. The dot product is a distance along it only because the
        // direction has unit length.
        const float along = glm::dot(point - ray.origin, ray.direction);
        EXPECT_NEAR(glm::distance(ray.GetPoint(along), point), 0.0f, 1e-3f) << "the ray passes through the point";
    }
    // The top edge of a 60 degree view at distance d is d * tan(30).
    Camera& level = AddCamera("Level", {0, 0, 0});
    // At distance 10 that height is about 5.77, which must map to y = 1080: screen y counts
    // upwards from the bottom.
    EXPECT_NEAR(level.WorldToScreenPoint({0.0f, 10.0f * std::tan(glm::radians(30.0f)), 10.0f}).y, 1080.0f, 1e-2f);
    level.Orthographic = true;
    // Half the height of the view, so y = -5 is the bottom edge and maps to 0 at any distance.
    level.OrthographicSize = 5.0f;
    EXPECT_NEAR(level.WorldToScreenPoint({0.0f, -5.0f, 3.0f}).y, 0.0f, 1e-3f);
    // No frame is run in between, so the camera has to ask the display for its size on each call;
    // the middle moves to 1080 / 2 = 540.
    renderer.GetHeadlessDisplay()->SetSize(1080, 1920);
    EXPECT_NEAR(level.WorldToScreenPoint({0.0f, 0.0f, 3.0f}).x, 540.0f, 1e-3f) << "a rotated screen reads at once";
}

TEST(Camera, ScreenQuestionsWithoutARendererSayWhy) {
    engine::Engine engine;
    auto* camera = engine.Scenes().CreateScene("bare").CreateRoot("Eye").AddComponent<Camera>();
    // This engine has no renderer and so no screen to measure against; the camera throws instead
    // of returning an empty rectangle.
    EXPECT_THROW((void)camera->PixelRect(), engine::InvalidOperationError);
    engine::RenderTexture target(engine::RenderTextureDesc{64, 32});
    camera->TargetTexture = &target;
    EXPECT_EQ(camera->PixelRect(), glm::ivec4(0, 0, 64, 32)) << "a texture target needs no screen";
    // 64 / 32, taken from the texture alone.
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
}

TEST(HeadlessDisplay, OrientationFollowsTheSizeUnlessSet) {
    engine::HeadlessDisplay display;
    EXPECT_EQ(display.Orientation(), engine::ScreenOrientation::LandscapeLeft);
    display.SetSize(1080, 1920);
    EXPECT_EQ(display.Orientation(), engine::ScreenOrientation::Portrait);
    // An orientation that was set wins over the size, which is still upright here.
    display.SetOrientation(engine::ScreenOrientation::LandscapeRight);
    EXPECT_EQ(display.Orientation(), engine::ScreenOrientation::LandscapeRight);
    // Unknown withdraws the set orientation, and the answer follows the size again.
    display.SetOrientation(engine::ScreenOrientation::Unknown);
    EXPECT_EQ(display.Orientation(), engine::ScreenOrientation::Portrait);
    display.SetResolution(960, 540, engine::FullScreenMode::FullScreenWindow, 0.0);
    EXPECT_EQ(display.CurrentResolution(), (engine::Resolution{960, 540, 60.0})) << "refresh rate 0 keeps the current one";
    EXPECT_TRUE(display.IsFullScreen());
    EXPECT_EQ(display.SafeArea(), glm::vec4(0, 0, 960, 540));
    // A refused call throws; so does a width of zero in the next line.
    EXPECT_THROW(display.SetVSyncCount(5), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(display.SetResolution(0, 10, engine::FullScreenMode::Windowed, 60.0), engine::ArgumentOutOfRangeError);
    // The list still ends with 1920 x 1080 although the current size was changed twice above.
    EXPECT_EQ(display.Resolutions().back(), (engine::Resolution{1920, 1080, 60.0})) << "native last";
}

} // namespace

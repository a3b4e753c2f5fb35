// Drawing a representative reef frame at 1920 x 1080: the scene at full
// render scale (the baseline) against the same scene at half scale, both in
// one run. Each iteration is one whole frame, timed on the wall clock up to
// glFinish (so the GPU's work is inside the time); the timer queries' GPU
// time is reported beside it, and the half-scale run reports its time as a
// fraction of the full-scale one.
//
// Needs a display server; without one both are skipped with the reason. On a
// machine without a screen: xvfb-run -s "-screen 0 1920x1080x24" ./coralind_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include <epoxy/gl.h> // glFinish only: the renderer itself owns every GL call

#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_shapes.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/shader.hpp"
#include "engine/window/window_backend.hpp"

namespace {

// The reef of the exhibit in miniature: a rolling sand floor under drifting
// caustics, rocks and coral heads, bubbles and plankton, in fog.
class Reef {
public:
    static Reef* Get(std::string& error) {
        static std::unique_ptr<Reef> reef;
        static std::string why;
        if (!reef && why.empty()) {
            try {
                reef = std::make_unique<Reef>();
            } catch (const engine::Error& e) {
                why = e.what();
            }
        }
        error = why;
        return reef.get();
    }

    Reef() : engine_(MakeOptions()), renderer_(engine_) {
        engine::RenderSettings& s = renderer_.Settings();
        s.Fog = true;
        s.FogDensity = 0.035f;
        engine::Scene& scene = engine_.Scenes().CreateScene("reef");
        engine::SceneObject& eye = scene.CreateRoot("Eye");
        eye.GetTransform().SetPosition({0.0f, 3.0f, -12.0f});
        eye.GetTransform().SetEulerAngles({12.0f, 0.0f, 0.0f});
        eye.AddComponent<engine::Camera>()->BackgroundColor = s.FogColor;
        engine::SceneObject& sun = scene.CreateRoot("Sun");
        sun.GetTransform().SetEulerAngles({70.0f, 25.0f, 0.0f});
        auto* light = sun.AddComponent<engine::Light>();
        light->CausticsCookie = true;
        light->Intensity = 0.9f;

        floor_.SetData(engine::MakeGrid({60.0f, 60.0f}, {128, 128}, 1.5f, 3));
        rock_.SetData(engine::MakeSphere(1.0f, 32, 16));
        block_.SetData(engine::MakeBox({1.0f, 1.0f, 1.0f}));
        sand_.SetColor("BaseColor", {0.75f, 0.68f, 0.52f, 1.0f});
        sand_.SetVector("Tiling", {6.0f, 6.0f, 0.0f, 0.0f});
        coral_.SetColor("BaseColor", {0.9f, 0.42f, 0.45f, 1.0f});
        coral_.SetFloat("Glossiness", 0.4f);
        bubbles_.SetFloat("Rim", 1.0f);
        bubbles_.SetColor("BaseColor", {0.8f, 0.95f, 1.0f, 0.8f});
        plankton_.SetColor("BaseColor", {0.9f, 1.0f, 0.8f, 0.5f});

        Add(scene, floor_, sand_, {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
        for (int i = 0; i < 40; ++i) {
            const float x = static_cast<float>((i * 37) % 23) - 11.0f;
            const float z = static_cast<float>((i * 53) % 19) - 4.0f;
            const float size = 0.4f + static_cast<float>(i % 5) * 0.25f;
            const float y = engine::GridReliefHeight(x, z, 1.5f, 3);
            Add(scene, i % 3 ? rock_ : block_, coral_, {x, y + size * 0.5f, z}, glm::vec3(size));
        }
        AddParticles(scene, bubbles_, {0.0f, 0.5f, 2.0f}, 40.0f, {0.05f, 0.2f}, 0.0f);
        AddParticles(scene, plankton_, {0.0f, 2.0f, 4.0f}, 60.0f, {0.02f, 0.05f}, 0.6f);
        for (int i = 0; i < 120; ++i) engine_.RunFrame(); // the particles fill the water
        glFinish();
    }

    // One frame at `scale`; returns its wall time in seconds up to glFinish.
    double Frame(float scale) {
        renderer_.Resolution().ResizeBuffers(scale, scale);
        const auto start = std::chrono::steady_clock::now();
        engine_.RunFrame();
        glFinish();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // The mean timer-query GPU time of the latest records drawn at `scale`.
    double GpuMilliseconds(float scale) {
        engine::FrameTimingStats& timings = renderer_.FrameTimings();
        timings.CaptureFrameTimings();
        engine::FrameTiming latest[engine::FrameTimingStats::kHistory];
        const std::uint32_t n = timings.GetLatestTimings(latest);
        double total = 0.0;
        int counted = 0;
        for (std::uint32_t i = 0; i < n; ++i)
            if (latest[i].hasGpuTime && latest[i].widthScale == scale) {
                total += latest[i].gpuFrameTime;
                ++counted;
            }
        return counted ? total / counted : 0.0;
    }

private:
    static engine::EngineOptions MakeOptions() {
        engine::WindowDef def = engine::DefaultWindowDef();
        def.width = 1920;
        def.height = 1080;
        def.hidden = true;
        def.resizable = false;
        def.vSyncCount = 0;
        engine::EngineOptions options;
        options.backend = engine::CreateWindowBackend(def);
        return options;
    }

    void Add(engine::Scene& scene, engine::Mesh& mesh, engine::Material& material, glm::vec3 position, glm::vec3 scale) {
        engine::SceneObject& o = scene.CreateRoot("Prop");
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetLocalScale(scale);
        auto* r = o.AddComponent<engine::MeshRenderer>();
        r->SharedMesh = &mesh;
        r->SharedMaterial = &material;
    }

    void AddParticles(engine::Scene& scene, engine::Material& material, glm::vec3 position, float rate, glm::vec2 size,
                      float drift) {
        engine::SceneObject& o = scene.CreateRoot("Particles");
        o.GetTransform().SetPosition(position);
        auto* p = o.AddComponent<engine::ParticleSystem>();
        p->SharedMaterial = &material;
        p->RateOverTime = rate;
        p->StartSize = size;
        p->ShapeSize = {4.0f, 1.0f, 4.0f};
        p->NoiseStrength = drift;
        p->MaxParticles = 600;
    }

    engine::Engine engine_;
    engine::RenderSystem renderer_;
    engine::Mesh floor_, rock_, block_;
    engine::Material sand_{*engine::Shader::Find("Standard/Lit")};
    engine::Material coral_{*engine::Shader::Find("Standard/Lit")};
    engine::Material bubbles_{*engine::Shader::Find("Standard/Particle")};
    engine::Material plankton_{*engine::Shader::Find("Standard/Particle")};
};

double fullScaleSeconds = 0.0; // the baseline's mean frame, for the half-scale ratio

void BM_ReefFrame1080p(benchmark::State& state) {
    std::string why;
    Reef* reef = Reef::Get(why);
    if (!reef) {
        state.SkipWithError(("no window to draw in: " + why).c_str());
        return;
    }
    const float scale = static_cast<float>(state.range(0)) / 100.0f;
    double total = 0.0;
    for (auto _ : state) {
        const double seconds = reef->Frame(scale);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double mean = total / static_cast<double>(state.iterations());
    if (state.range(0) == 100) fullScaleSeconds = mean;
    state.counters["gpu_ms"] = reef->GpuMilliseconds(scale);
    if (state.range(0) != 100 && fullScaleSeconds > 0.0) state.counters["vs_full_scale"] = mean / fullScaleSeconds;
}
// Full scale first: it is the baseline the half-scale run is compared with.
BENCHMARK(BM_ReefFrame1080p)->Arg(100)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

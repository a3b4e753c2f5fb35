#include "icon_studio.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/window/window_backend.hpp"
#include "game/presentation/models/model_idle_motion.hpp"
#include "game/presentation/models/procedural_model.hpp"
#include "icon_image.hpp"

namespace coralind::icons {

namespace {

using project::presentation::ModelKind;

constexpr float kFieldOfView = 28.0f;
// Pictures are close-ups: models are built this many times finer than in
// the reef, so outlines stay round and markings crisp.
constexpr float kPictureDetail = 3.0f;

// From the subject towards the camera: fish from the side, the dolphin
// from above so its flukes, flippers and beak show, eels and the catshark
// from higher up so their curves show, crabs from the front and above (the
// lobster, the prawn and the hermit crab more from the side), shells lower,
// the octopus nearly face on.
glm::vec3 ViewFor(const engine::SceneObject& subject) {
    const auto* model = subject.GetComponentInChildren<project::presentation::ProceduralModel>(true);
    switch (model ? model->Kind : ModelKind::Rock) {
    case ModelKind::Shanny:
    case ModelKind::Grouper: return glm::normalize(glm::vec3(1.0f, 0.32f, 0.42f));
    case ModelKind::Dolphin: return glm::normalize(glm::vec3(0.55f, 0.9f, 0.55f));
    case ModelKind::Conger:
    case ModelKind::Moray: return glm::normalize(glm::vec3(0.55f, 0.85f, 0.65f));
    case ModelKind::Catshark: return glm::normalize(glm::vec3(0.8f, 0.75f, 0.5f));
    case ModelKind::Lobster:
    case ModelKind::Prawn:
    case ModelKind::HermitCrab: return glm::normalize(glm::vec3(0.95f, 0.6f, 0.7f));
    case ModelKind::QueenScallop: return glm::normalize(glm::vec3(0.3f, 1.0f, 0.75f));
    case ModelKind::Mussels: return glm::normalize(glm::vec3(0.35f, 0.5f, 1.0f));
    case ModelKind::Octopus: return glm::normalize(glm::vec3(0.3f, 0.42f, 1.0f));
    default: return glm::normalize(glm::vec3(0.45f, 0.8f, 1.0f));
    }
}

// Every vertex the subject draws, in the world.
std::vector<glm::vec3> DrawnPoints(const engine::SceneObject& root) {
    std::vector<glm::vec3> points;
    for (const engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Mesh* mesh = r->MeshToDraw();
        // A renderer with nothing to draw adds no points.
        if (!mesh) continue;
        const glm::mat4 m = r->DrawMatrix();
        const auto& positions = mesh->Data().positions;
        for (std::size_t i = 0; i < positions.size(); i += 3) points.push_back(glm::vec3(m * glm::vec4(positions[i], 1.0f)));
    }
    return points;
}

// Places `eye` so that every point fits the square view with a margin,
// looking along -`towardsCamera` at the points' middle.
void Frame(engine::Transform& eye, const std::vector<glm::vec3>& points, const glm::vec3& towardsCamera) {
    // The box starts inside out, so the first point sets both corners. With no points the two
    // extremes cancel: the target is the origin and the distance stays at its floor of 0.1.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec3 target = (lo + hi) * 0.5f;
    const glm::vec3 forward = -towardsCamera;
    // This fails for a view straight up or down, where the cross product is zero; the directions
    // from ViewFor all lean to the side.
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward));
    const glm::vec3 up = glm::cross(forward, right);
    // Half the view's width at distance 1, cut to 86 percent for the margin: tan(14 degrees) *
    // 0.86 is about 0.214.
    const float reach = std::tan(glm::radians(kFieldOfView * 0.5f)) * 0.86f;
    float distance = 1.0f;
    // Distance and centre depend on each other, since moving the target changes how far back the
    // camera must stand, so both are refined in turn.
    for (int pass = 0; pass < 3; ++pass) {
        // The nearest distance at which every point is inside the view.
        float needed = 0.1f;
        for (const glm::vec3& p : points) {
            const glm::vec3 d = p - target;
            const float x = std::abs(glm::dot(d, right)), y = std::abs(glm::dot(d, up)), z = glm::dot(d, forward);
            // A point is inside when x <= reach * (distance + z), which gives distance >= x /
            // reach - z. A point 1 to the side and 0.5 nearer than the target (z = -0.5) needs
            // about 4.66 + 0.5 = 5.16.
            needed = std::max({needed, x / reach - z, y / reach - z});
        }
        distance = needed;
        // Re-centre on the points as the camera sees them.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const glm::vec3& p : points) {
            const glm::vec3 d = p - target;
            const float z = glm::dot(d, forward) + distance;
            // Dividing by the depth gives the offset as it appears in perspective, where near
            // parts spread wider than far ones.
            const float x = glm::dot(d, right) / z, y = glm::dot(d, up) / z;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        // The middle of the seen extent is an offset at depth 1, so it is scaled by the distance.
        // Seen from -0.1 to 0.2 at distance 5, the target moves 0.05 * 5 = 0.25 to the right.
        target += (right * (minX + maxX) * 0.5f + up * (minY + maxY) * 0.5f) * distance;
    }
    eye.SetPosition(target - forward * distance);
    eye.LookAt(target);
}

} // namespace

// One placed subject. It holds references only, and its destructor closes the scene on every way
// out, exceptions included. A Shot must therefore end before the engine does, and `subject` must
// not be used after it.
struct IconStudio::Shot {
    engine::Engine& engine;
    engine::Scene& scene;
    engine::SceneObject& subject;
    ~Shot() { engine.Scenes().CloseScene(scene); }
};

IconStudio::IconStudio(int size, int supersample) : size_(size), supersample_(supersample) {
    engine::WindowDef def = engine::DefaultWindowDef();
    def.title = "Coralind icons";
    // Drawn larger by the factor that Shrink later takes out: size 512 with supersample 2 gives a
    // window of 1024 x 1024.
    def.width = def.height = size * supersample;
    def.hidden = true;
    def.resizable = false;
    def.vSyncCount = 0;
    engine::EngineOptions options;
    options.backend = engine::CreateWindowBackend(def);
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    renderer_ = std::make_unique<engine::RenderSystem>(*engine_);
    renderer_->SetAntiAliasing(4);
}

IconStudio::~IconStudio() {
    // The renderer was built on *engine_, so it has to go first.
    renderer_.reset();
    engine_.reset();
}

std::unique_ptr<IconStudio::Shot> IconStudio::Place(const engine::SceneObject& subject) {
    engine::Scene& scene = engine_->Scenes().CreateScene("icon");
    engine_->Scenes().SetActiveScene(scene);
    engine::SceneObject& copy = scene.AdoptRoot(engine::CloneDetached(subject));
    // Still, so every render of one picture shows the same pose.
    for (auto* motion : copy.GetComponentsInChildren<project::presentation::ModelIdleMotion>(true)) motion->SetEnabled(false);
    for (auto* model : copy.GetComponentsInChildren<project::presentation::ProceduralModel>(true)) {
        model->Detail *= kPictureDetail;
        model->Build();
    }
    return std::make_unique<Shot>(*engine_, scene, copy);
}

engine::CapturedImage IconStudio::CutOut(const engine::SceneObject& subject) {
    const std::unique_ptr<Shot> shot = Place(subject);
    engine::RenderSettings& look = renderer_->Settings();
    // `look` refers to the renderer's own settings, so this clears whatever an earlier shot left
    // there before the studio values go in.
    look = engine::RenderSettings{};
    look.Fog = false;
    look.AmbientSky = {0.5f, 0.6f, 0.64f, 1.0f};
    look.AmbientGround = {0.2f, 0.23f, 0.27f, 1.0f};

    engine::SceneObject& sun = shot->scene.CreateRoot("Key light");
    sun.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
    sun.GetTransform().LookAt({3.5f, 0.0f, -5.0f});
    auto* light = sun.AddComponent<engine::Light>();
    light->LightColor = {1.0f, 0.97f, 0.9f, 1.0f};
    light->Intensity = 0.95f;
    light->CausticsCookie = true;
    light->CookieSize = 2.5f;
    light->CookieSpeed = 0.0f; // the two renders of a cut-out must light it the same
    light->CookieStrength = 0.35f;

    engine::SceneObject& eye = shot->scene.CreateRoot("Studio camera");
    auto* camera = eye.AddComponent<engine::Camera>();
    camera->FieldOfView = kFieldOfView;
    camera->NearClipPlane = 0.05f;
    camera->BackgroundColor = engine::Color::Black();
    engine_->RunFrame(); // builds the models
    // The points come from the copy in the scene, whose models were built by the frame above. The
    // direction depends only on the model's kind, so the template serves for that.
    Frame(eye.GetTransform(), DrawnPoints(shot->subject), ViewFor(subject));
    // Measured from the world's origin. The far plane is at least 100 and moves out with the
    // camera: at 40 away it is 160.
    const float distance = glm::length(eye.GetTransform().Position());
    camera->FarClipPlane = std::max(100.0f, distance * 4.0f);

    // Only the background may change between the two captures, because CutOut reads any other
    // difference as transparency.
    engine_->RunFrame();
    const engine::CapturedImage overBlack = renderer_->CaptureScreen();
    camera->BackgroundColor = engine::Color::White();
    engine_->RunFrame();
    const engine::CapturedImage overWhite = renderer_->CaptureScreen();
    // Alpha is recovered at full size so that shrinking can average it along the edges. The shadow
    // comes last because its drop and blur are measured in final pixels. The `icons::` is needed
    // to reach the free function, which this method's own name hides.
    return WithSoftShadow(Shrink(icons::CutOut(overBlack, overWhite), supersample_), 0.3f);
}

engine::CapturedImage IconStudio::Picture(const engine::SceneObject& scene) {
    // Before the scene is placed: its RenderEnvironment sets the look as it is enabled.
    renderer_->Settings() = engine::RenderSettings{};
    const std::unique_ptr<Shot> shot = Place(scene);
    engine_->RunFrame();
    // Let the water fill with its drifting particles before the picture.
    for (auto* particles : shot->subject.GetComponentsInChildren<engine::ParticleSystem>())
        for (int i = 0; i < 150; ++i) particles->Simulate(1.0f / 30.0f);
    engine_->RunFrame();
    return WithRoundedFrame(Shrink(renderer_->CaptureScreen(), supersample_));
}

} // namespace coralind::icons

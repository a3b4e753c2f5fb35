// ProceduralModel and ModelIdleMotion in a live scene: the mesh is built at
// creation and handed to the object's renderer, the sea floor gets its sand
// picture, idle motion poses moving kinds with their markings kept in place,
// copies build their own meshes, and a model that cannot be built is empty
// and says why.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/render/renderer.hpp"
#include "game/presentation/models/generated_textures.hpp"
#include "game/presentation/models/model_idle_motion.hpp"
#include "game/presentation/models/procedural_model.hpp"
#include "game/presentation/register_presentation_types.hpp"

namespace {

using project::presentation::ModelIdleMotion;
using project::presentation::ModelKind;
using project::presentation::ProceduralModel;

// Puts model components into a live but windowless scene and checks the meshes they produce. The
// fixture registers the component types, then objects come to life in two steps: Detached
// assembles one outside any scene with its kind already set, and Live adopts it, which is the
// moment the mesh is built. Settings that must shape the first build are therefore made before
// adoption, and later changes need another Build. Tests compare mesh pointers to tell who owns
// which mesh, and versions or vertex data to tell whether a mesh was rewritten.
class ProceduralModelTest : public ::testing::Test {
protected:
    ProceduralModelTest() {
        engine::RegisterEngineTypes();
        project::RegisterPresentationTypes();
    }

    // A detached object with a renderer and a model of `kind`.
    static std::unique_ptr<engine::SceneObject> Detached(ModelKind kind, bool withRenderer = true) {
        // The name matters: the failed-build test looks for it in quotes in the logged error.
        auto object = std::make_unique<engine::SceneObject>("Model");
        if (withRenderer) object->AddComponent<engine::MeshRenderer>();
        object->AddComponent<ProceduralModel>()->Kind = kind;
        return object;
    }
    // Adoption triggers the build, so the mesh can be read as soon as this returns. The scene owns
    // the object, and the tests only hold a reference.
    engine::SceneObject& Live(ModelKind kind, bool withRenderer = true) { return scene.AdoptRoot(Detached(kind, withRenderer)); }

    engine::Engine engine;
    // Refers to a scene held by the engine, so it must stay declared after it; members are
    // initialised in declaration order.
    engine::Scene& scene = engine.Scenes().CreateScene("reef");
};

TEST_F(ProceduralModelTest, BuildsAtCreationAndHandsTheMeshToItsRenderer) {
    auto detached = Detached(ModelKind::ShoreCrab);
    EXPECT_EQ(detached->GetComponent<ProceduralModel>()->GetMesh(), nullptr) << "templates are never built";
    engine::SceneObject& crab = scene.AdoptRoot(std::move(detached));
    const auto* model = crab.GetComponent<ProceduralModel>();
    ASSERT_NE(model->GetMesh(), nullptr);
    EXPECT_GT(model->GetMesh()->TriangleCount(), 100u);
    // Compares pointers, not contents: the renderer must draw the model's own mesh, so later
    // changes to that mesh show without another handover.
    EXPECT_EQ(crab.GetComponent<engine::MeshRenderer>()->SharedMesh.Get(), model->GetMesh());

    engine::SceneObject& bare = Live(ModelKind::Rock, false);
    const auto* added = bare.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(added, nullptr) << "a renderer is added when the object has none";
    EXPECT_EQ(added->SharedMesh.Get(), bare.GetComponent<ProceduralModel>()->GetMesh());
}

TEST_F(ProceduralModelTest, TheSeaFloorIsDrawnWithTheSandPicture) {
    const auto* floor = Live(ModelKind::SeaFloor).GetComponent<engine::MeshRenderer>();
    engine::MaterialPropertyBlock block;
    floor->GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture(engine::ShaderPropertyToId("BaseMap")).AsTexture(), &project::presentation::SharedSandTexture());
    // The rock is the counterexample: a kind without a picture must leave its renderer with no
    // property block at all.
    const auto* rock = Live(ModelKind::Rock).GetComponent<engine::MeshRenderer>();
    EXPECT_FALSE(rock->HasPropertyBlock());
}

TEST_F(ProceduralModelTest, IdleMotionPosesMovingKindsAndKeepsTheirMarkingsInPlace) {
    engine::SceneObject& octopus = Live(ModelKind::Octopus);
    auto* motion = octopus.AddComponent<ModelIdleMotion>();
    // Set before the first Advance, because the motion's clock takes its starting value from the
    // phase.
    motion->Phase = 2.0f;
    const engine::Mesh& mesh = *octopus.GetComponent<ProceduralModel>()->GetMesh();
    const std::uint64_t version = mesh.Version();
    // A full copy, since posing rewrites the same mesh in place and a reference would end up
    // compared with itself.
    const engine::MeshData rest = mesh.Data();
    for (int i = 0; i < 5; ++i) engine.RunFrame();
    EXPECT_EQ(mesh.Version(), version) << "a headless engine draws nothing, so nothing is posed";
    // Advance is called directly because the headless frames above pose nothing. Thirty steps of
    // 1/60 pass in half a second, enough to carry the clock beyond 2.0.
    for (int i = 0; i < 30; ++i) motion->Advance(1.0f / 60.0f);
    EXPECT_GT(motion->PoseTime(), 2.0f) << "its own clock starts at the phase";
    EXPECT_NE(mesh.Data().positions, rest.positions) << "the arms have moved";
    // Colours must match exactly although positions differ, so the markings may not be worked out
    // again from the moved vertices.
    EXPECT_EQ(mesh.Data().colors, rest.colors) << "the skin's blotches move with the skin";

    engine::SceneObject& rock = Live(ModelKind::Rock);
    auto* still = rock.AddComponent<ModelIdleMotion>();
    const std::uint64_t rockVersion = rock.GetComponent<ProceduralModel>()->GetMesh()->Version();
    for (int i = 0; i < 5; ++i) still->Advance(1.0f / 60.0f);
    // The version is compared rather than the vertices, because a needless rebuild would give the
    // same shape and go unnoticed.
    EXPECT_EQ(rock.GetComponent<ProceduralModel>()->GetMesh()->Version(), rockVersion) << "a rock is not rebuilt for nothing";
}

TEST_F(ProceduralModelTest, ChangedSettingsArePaintedAfresh) {
    auto* model = Live(ModelKind::Rock).GetComponent<ProceduralModel>();
    // Copied by value before the rebuild, as Build changes what the model's mesh holds.
    const std::vector<glm::vec4> grey = model->GetMesh()->Data().colors;
    model->Palette = {engine::Color(0.2f, 0.4f, 0.9f)};
    model->Build(0.0f);
    EXPECT_NE(model->GetMesh()->Data().colors, grey);
}

TEST_F(ProceduralModelTest, ACopyBuildsItsOwnMesh) {
    engine::SceneObject& original = Live(ModelKind::Urchin);
    engine::SceneObject& copy = engine::Instantiate(original);
    const auto* a = original.GetComponent<ProceduralModel>();
    const auto* b = copy.GetComponent<ProceduralModel>();
    ASSERT_NE(b->GetMesh(), nullptr);
    // Distinct pointers here and equal positions below belong together: a shared mesh would pass
    // the position check alone.
    EXPECT_NE(b->GetMesh(), a->GetMesh());
    // Guards against the copied renderer still pointing at the original's mesh.
    EXPECT_EQ(copy.GetComponent<engine::MeshRenderer>()->SharedMesh.Get(), b->GetMesh());
    EXPECT_EQ(b->GetMesh()->Data().positions, a->GetMesh()->Data().positions);
}

TEST_F(ProceduralModelTest, AModelThatCannotBeBuiltIsEmptyAndSaysWhy) {
    // Must exist before the adoption below, since the error is logged during the build.
    engine::LogCapture log;
    auto object = Detached(ModelKind::Rock);
    // The cast forces a kind that cannot be built, and it is set while the object is still
    // detached so that the very first build fails.
    object->GetComponent<ProceduralModel>()->Kind = static_cast<ModelKind>(999);
    engine::SceneObject& broken = scene.AdoptRoot(std::move(object));
    const auto* model = broken.GetComponent<ProceduralModel>();
    ASSERT_NE(model->GetMesh(), nullptr);
    // A failed build shows as a mesh with no vertices, not as a null mesh, so callers can still
    // dereference it.
    EXPECT_EQ(model->GetMesh()->VertexCount(), 0u);
    EXPECT_TRUE(log->Contains("[ProceduralModel] 'Model' could not build", engine::LogLevel::Error));
}

TEST_F(ProceduralModelTest, ItsRendererLetsGoOfTheMeshWhenItIsDestroyed) {
    engine::SceneObject& crab = Live(ModelKind::ShoreCrab);
    auto* renderer = crab.GetComponent<engine::MeshRenderer>();
    // Only the model component is destroyed. The object and its renderer live on, which keeps the
    // pointer taken above valid.
    engine::DestroyImmediate(crab.GetComponent<ProceduralModel>());
    EXPECT_EQ(renderer->SharedMesh.Get(), nullptr);
}

} // namespace

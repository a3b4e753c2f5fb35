// Scene draw sources: draws that no renderer component makes are asked for
// once a frame and then culled, masked and sorted with the renderers' in
// every camera; a source that fails adds nothing that frame.
#include <gtest/gtest.h>

#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_shapes.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/shader.hpp"

#include "engine/render/recording_device.hpp" // the tests' recording device

namespace {

// Feeds draws to the renderer through callbacks and checks where they end up in the recorded
// camera pass. The fixture sets up one camera at the origin looking along +z, and At builds a draw
// of the shared box at a given place. RunFrame asks the registered sources, merges their draws
// with those of renderer components, and hands the result to the recording device, where DrawnAt
// reads the positions back. The Recorded is declared first because the renderer's device refers to
// it until it is destroyed.
class SceneDrawSourceTest : public ::testing::Test {
protected:
    SceneDrawSourceTest() {
        box.SetData(engine::MakeBox({1.0f, 1.0f, 1.0f}));
        camera = scene.CreateRoot("Eye").AddComponent<engine::Camera>();
    }
    // The bounds are moved by the same matrix as the mesh. They have to agree, since culling goes
    // by the bounds while the device is given the matrix.
    engine::SceneDraw At(glm::vec3 position, const engine::Material& material, int layer = 0, int order = 0) const {
        const glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
        return {{&box, &material, nullptr, m}, box.GetBounds().Transformed(m), layer, order};
    }
    // Reads the translation column in the first pass; at() throws if the pass or the draw does not
    // exist.
    glm::vec3 DrawnAt(std::size_t draw) const { return glm::vec3(recorded.passes.at(0).draws.at(draw).objectToWorld[3]); }

    render_test::Recorded recorded;
    engine::Engine engine;
    engine::RenderSystem renderer{engine, render_test::Recording(recorded)};
    engine::Scene& scene = engine.Scenes().CreateScene("reef");
    engine::Camera* camera = nullptr;
    engine::Mesh box;
    engine::Material solid{*engine::Shader::Find("Standard/Lit")};
    engine::Material glass{*engine::Shader::Find("Standard/Particle")};
};

TEST_F(SceneDrawSourceTest, DrawsAreCulledMaskedAndSortedWithTheRenderers) {
    // A normal renderer at z = 8, between the source's draws, so the result shows whether both
    // kinds are sorted as one list.
    engine::SceneObject& rock = scene.CreateRoot("Rock");
    rock.GetTransform().SetPosition({0, 0, 8});
    auto* r = rock.AddComponent<engine::MeshRenderer>();
    r->SharedMesh = &box;
    r->SharedMaterial = &solid;
    int asked = 0;
    renderer.AddSceneDrawSource([&](std::vector<engine::SceneDraw>& draws) {
        ++asked;
        draws.push_back(At({0, 0, 20}, glass));          // far glass
        draws.push_back(At({0, 0, 4}, solid));           // near solid, before the rock
        draws.push_back(At({0, 0, 6}, glass, 0, -1));    // near glass, but a lower sorting order
        draws.push_back(At({0, 0, -5}, solid));          // behind the camera
        draws.push_back(At({1, 0, 5}, solid, 3));        // on a layer the camera does not see
    });
    // All layers except 3, which hides the last draw of the source.
    camera->CullingMask = ~(1 << 3);
    engine.RunFrame();
    EXPECT_EQ(asked, 1) << "once a frame, not once a camera";
    ASSERT_EQ(recorded.passes.size(), 1u);
    // Five draws from the source and the rock make six; the one behind the camera and the one on
    // layer 3 drop out.
    ASSERT_EQ(recorded.passes[0].draws.size(), 4u);
    EXPECT_EQ(DrawnAt(0), glm::vec3(0, 0, 4)) << "opaque front to back, the renderer's among them";
    EXPECT_EQ(DrawnAt(1), glm::vec3(0, 0, 8));
    // By distance alone the glass at 20 would be drawn before the glass at 6; the sorting order of
    // -1 takes precedence over distance.
    EXPECT_EQ(DrawnAt(2), glm::vec3(0, 0, 6)) << "transparent: the lower sorting order first";
    EXPECT_EQ(DrawnAt(3), glm::vec3(0, 0, 20));
    // Only the box behind the camera counts as culled; the one hidden by its layer does not.
    EXPECT_EQ(renderer.LastFrameStats().culled, 1);
}

TEST_F(SceneDrawSourceTest, AFailingSourceAddsNothingAndRemovedSourcesAreNotAsked) {
    renderer.AddSceneDrawSource([&](std::vector<engine::SceneDraw>& draws) { draws.push_back(At({0, 0, 5}, solid)); });
    int failures = 0;
    const auto failing = renderer.AddSceneDrawSource([&](std::vector<engine::SceneDraw>& draws) {
        ++failures;
        // Added before the throw, so the renderer must take back what a source has already
        // appended when it fails.
        draws.push_back(At({0, 0, 6}, solid));
        throw std::runtime_error("half a sign");
    });
    // Created before the frame so that it catches the error logged while the sources are asked.
    engine::LogCapture log;
    engine.RunFrame();
    ASSERT_EQ(recorded.passes.at(0).draws.size(), 1u) << "the good source's draw only";
    EXPECT_EQ(DrawnAt(0), glm::vec3(0, 0, 5));
    EXPECT_TRUE(log->Contains("half a sign", engine::LogLevel::Error));

    // Removal goes by the id returned when the source was added. The failure count staying at 1
    // shows it was not called in the second frame.
    renderer.RemoveSceneDrawSource(failing);
    engine.RunFrame();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(recorded.passes.at(0).draws.size(), 1u);
}

} // namespace

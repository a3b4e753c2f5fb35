// The models and the reef as authored in content/: every template of
// content/scenes/models loads, every card has its picture and every creature
// its model, the three octopuses differ, and the reef holds what a finished
// exhibit needs (a camera, moving caustics, fog, particles) within the frame
// budget, with the middle left clear for the octopus and its visitor.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "engine/assets/asset.hpp"
#include "engine/assets/asset_library.hpp"
#include "engine/assets/texture.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"
#include "foundation/foundation_types.hpp"
#include "game/presentation/models/model_idle_motion.hpp"
#include "game/presentation/models/procedural_model.hpp"
#include "game/presentation/register_presentation_types.hpp"
#include "game/rules/animal.hpp"
#include "game/rules/card.hpp"
#include "game/rules/register_rules_types.hpp"

namespace {

namespace fs = std::filesystem;
using project::presentation::ModelKind;
using project::presentation::ProceduralModel;

const fs::path kContent = CORALIND_CONTENT_DIR;

// The library owns every template and card that the tests look up, so pointers and references
// taken from it hold only as long as this object does. The error list is already filtered: it
// carries just the messages about model scenes and cards.
struct Content {
    engine::AssetLibrary library;
    std::vector<std::string> errors;
};

// The real content folder, loaded once for the file. Only errors in the files
// these tests are about count: other folders need other layers' types.
const Content& Loaded() {
    // The static local makes the lambda run once, in whichever test calls first, and later calls
    // return the same object. The types are registered before the folder is read, since loading
    // has to know them to build the objects named in the files. The object is never deleted, so
    // references handed out by Template stay valid for the whole run.
    static const Content* content = [] {
        engine::RegisterEngineTypes();
        veltrane::RegisterFoundationTypes();
        project::RegisterRulesTypes();
        project::RegisterPresentationTypes();
        auto* c = new Content(); // shared by every test of this file, for the whole run
        for (const std::string& error : c->library.LoadDirectory(kContent).errors)
            if (error.find("scenes/models/") != std::string::npos || error.find("cards/") != std::string::npos) c->errors.push_back(error);
        return c;
    }();
    return *content;
}

// Reads the names from the disk and not from the library, so a file that failed to load still
// appears here and can be reported as missing. Subfolders are walked too, but only the file name
// is kept. The 14 characters of the ending are cut off: "reef.template.json" has 18, which leaves
// "reef".
std::vector<std::string> TemplateFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kContent / "scenes" / "models")) {
        const std::string file = entry.path().filename().string();
        if (file.ends_with(".template.json")) names.push_back(file.substr(0, file.size() - std::string(".template.json").size()));
    }
    return names;
}

// Throws on an unknown name, so callers can use the result without a null check and the test fails
// with the name in its message. The reference points at the library's own object, shared by every
// test; clone it before changing anything.
const engine::SceneObject& Template(const std::string& name) {
    const auto* found = Loaded().library.Find<engine::SceneTemplate>(name);
    if (!found) throw std::runtime_error("no template " + name);
    return found->Root();
}

// Each filtered error becomes its own failure, so one run lists them all instead of stopping at
// the first.
TEST(ModelContentTest, EveryTemplateLoadsWithoutErrors) {
    for (const std::string& error : Loaded().errors) ADD_FAILURE() << error;
    const auto names = TemplateFiles();
    EXPECT_GE(names.size(), 27u) << "three octopuses, fifteen creatures, the reef and eight event scenes";
    // The lookup uses the file's name, so a template registered under some other name fails here
    // even if it loaded.
    for (const std::string& name : names) EXPECT_NE(Loaded().library.Find<engine::SceneTemplate>(name), nullptr) << name;
}

TEST(ModelContentTest, EveryCardHasItsPictureAndEveryCreatureItsModel) {
    // Asking for the base type also returns the derived cards, which is why the loop can cast some
    // of them to Animal. The count is exact: adding or removing a card means changing it here.
    const auto cards = Loaded().library.All<project::cards::Card>();
    ASSERT_EQ(cards.size(), 23u);
    for (const project::cards::Card* card : cards) {
        SCOPED_TRACE(card->SourceFile());
        const std::string file = fs::path(card->SourceFile()).filename().string();
        // Cuts at the first dot, not the last, so a name with a double ending such as "a.b.json"
        // gives "a". The same stem is then expected as the icon's name and, for animals, as the
        // template's name.
        const std::string stem = file.substr(0, file.find('.'));
        ASSERT_NE(card->Icon.Get(), nullptr);
        EXPECT_EQ(card->Icon->GetName(), stem) << "named after the card's file";
        const engine::Texture* picture = card->Icon->SourceTexture.Get();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Width(), 512);
        EXPECT_EQ(picture->Height(), 512);
        const auto* animal = dynamic_cast<const project::cards::Animal*>(card);
        // Cards that are not animals are done once their picture is checked; only animals need a
        // model.
        if (!animal) continue;
        ASSERT_NE(animal->ModelTemplate.Get(), nullptr);
        const auto* model = animal->ModelTemplate->GetComponent<ProceduralModel>();
        ASSERT_NE(model, nullptr) << "the template's root carries the model";
        // Compares addresses, not contents: the card must refer to the very template the library
        // holds under that name, and an equal copy would fail.
        EXPECT_EQ(&Template(stem), animal->ModelTemplate.Get()) << "the template is named after the card";
    }
}

TEST(ModelContentTest, TheThreeOctopusesAreOctopusesThatLookDifferent) {
    // A set drops duplicates, so it reaches three entries only if each pair of octopuses differs
    // in at least one of the six numbers. The comparison is exact, so even a tiny difference
    // counts.
    std::set<std::vector<float>> looks;
    for (const char* name : {"octopus_coral", "octopus_sand", "octopus_violet"}) {
        const auto* model = Template(name).GetComponent<ProceduralModel>();
        ASSERT_NE(model, nullptr) << name;
        EXPECT_EQ(model->Kind, ModelKind::Octopus) << name;
        // Must stop the test when the palette is empty, because the first colour is read just
        // below.
        ASSERT_FALSE(model->Palette.empty()) << name;
        const auto& o = model->Octopus;
        looks.insert({model->Palette[0].r, model->Palette[0].g, model->Palette[0].b, o.MantlePoint, o.MantleWidth, o.ArmCurl});
        EXPECT_NE(Template(name).GetComponent<project::presentation::ModelIdleMotion>(), nullptr) << name << " moves its arms";
    }
    EXPECT_EQ(looks.size(), 3u);
}

// Builds a fresh engine and scene for each test and plays 90 frames before the test body starts.
// The bodies only inspect the result: components on the clones, and what the renderer kept from
// the last frame.
class ReefTest : public ::testing::Test {
protected:
    // The scene already exists here, because the members' initialisers run before this body.
    ReefTest() {
        (void)Loaded();
        engine_.Scenes().SetActiveScene(scene_);
        // Clones go into the scene, so moving and animating them leaves the shared templates as
        // they were loaded for the next test.
        reef_ = &scene_.AdoptRoot(engine::CloneDetached(Template("reef")));
        octopus_ = &scene_.AdoptRoot(engine::CloneDetached(Template("octopus_coral")));
        // The pivot sits 0.2 above the octopus's resting arms, so a height of 0.5 puts them on
        // sand at 0.3.
        octopus_->GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
        // The model looks along +z; half a turn about y makes it face -z.
        octopus_->GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
        visitor_ = &scene_.AdoptRoot(engine::CloneDetached(Template("european_lobster")));
        visitor_->GetTransform().SetPosition({1.2f, 0.3f, 0.3f});
        for (int i = 0; i < 90; ++i) engine_.RunFrame(); // a second and a half: the water fills with particles
    }

    // The order of these members matters: the renderer and the scene are both initialised from the
    // engine, so it must be declared first. It is then also destroyed last, after the renderer
    // that refers to it.
    engine::Engine engine_;
    engine::RenderSystem renderer_{engine_};
    engine::Scene& scene_ = engine_.Scenes().CreateScene("reef");
    engine::SceneObject* reef_ = nullptr;
    engine::SceneObject* octopus_ = nullptr;
    engine::SceneObject* visitor_ = nullptr;
};

TEST_F(ReefTest, HasACameraMovingCausticsFogAndDriftingParticles) {
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr) << "a camera tagged MainCamera";
    // The path shows that the main camera is the one in the reef template and not one from
    // elsewhere.
    EXPECT_TRUE(camera->GetSceneObject().Path().starts_with("Reef/"));
    // Projects the octopus's resting position. Dividing by the target's size turns pixels into
    // fractions of the screen, so the limits hold at any resolution: across, 0.45 to 0.55 passes.
    const glm::vec3 centre = camera->WorldToScreenPoint({0.0f, 0.5f, 0.0f});
    const glm::ivec2 screen = camera->TargetSize();
    EXPECT_NEAR(centre.x / screen.x, 0.5f, 0.05f) << "the resting place is in the middle";
    EXPECT_GT(centre.y / screen.y, 0.3f);
    EXPECT_LT(centre.y / screen.y, 0.6f);
    EXPECT_GT(camera->GetTransform().Position().y, 0.8f) << "slightly above";

    const engine::Light* sun = engine::Light::Main(engine_);
    ASSERT_NE(sun, nullptr);
    EXPECT_TRUE(sun->EffectiveCookie());
    EXPECT_GT(sun->CookieSpeed, 0.0f) << "the caustics drift";
    // For a direction of unit length, a height of 0.7 means the light stands within about 45
    // degrees of straight overhead.
    EXPECT_GT(sun->TowardsLight().y, 0.7f) << "from above";

    // Read from the renderer after the frames have run, so this checks the settings in effect and
    // not merely what the template contains.
    const engine::RenderSettings& water = renderer_.Settings();
    EXPECT_TRUE(water.Fog);
    EXPECT_GT(water.FogColor.g, water.FogColor.r) << "blue-green";
    EXPECT_GT(water.FogColor.b, water.FogColor.r);

    int bubbles = 0, motes = 0;
    for (const engine::ParticleSystem* p : reef_->GetComponentsInChildren<engine::ParticleSystem>()) {
        EXPECT_GT(p->ParticleCount(), 0u) << p->GetName();
        ASSERT_NE(p->SharedMaterial.Get(), nullptr) << p->GetName();
        // The material tells the two sorts apart: a Rim above 0.5 counts as a bubble, anything
        // else as a mote. A bubble material whose Rim falls to 0.5 or below would be counted as a
        // mote and skip the rising checks. The null check above has to come first.
        if (p->SharedMaterial->GetFloat(engine::ShaderPropertyToId("Rim")) > 0.5f) {
            ++bubbles;
            EXPECT_GT(p->Direction.y, 0.9f) << p->GetName() << ": bubbles rise";
            EXPECT_GT(p->StartSpeed.x, 0.0f) << p->GetName();
        } else {
            ++motes;
        }
    }
    EXPECT_GE(bubbles, 1);
    EXPECT_GE(motes, 1);
}

TEST_F(ReefTest, StaysWithinTheFrameBudget) {
    // These are the figures of the last frame the fixture ran, so they include the octopus and the
    // lobster as well as the reef. The lower limit on draws keeps an almost empty scene from
    // passing the budget.
    const engine::RenderStats& stats = renderer_.LastFrameStats();
    EXPECT_EQ(stats.cameras, 1);
    EXPECT_LT(stats.triangles, 150000u);
    EXPECT_LT(stats.draws, 150);
    EXPECT_GT(stats.draws, 30) << "a reef, not a test scene";
}

TEST_F(ReefTest, LeavesTheMiddleClearAndTheOctopusRestsOnTheSand) {
    // Where the octopus and its visitor meet, and the dialogs open over them.
    const engine::Bounds stage = engine::Bounds::FromMinMax({-1.9f, 0.42f, -1.2f}, {1.9f, 2.4f, 1.6f});
    // The stage box starts at 0.42, a little above the sand at 0.3, so things that stay below that
    // height may lie in the middle without failing.
    for (const engine::MeshRenderer* r : reef_->GetComponentsInChildren<engine::MeshRenderer>()) {
        const auto* model = r->GetComponent<ProceduralModel>();
        if (!model) continue;
        // Only the kinds named here are exempt. A new kind falls to the default and must keep
        // clear, unless it is added to this list.
        switch (model->Kind) {
        case ModelKind::SeaFloor:
        case ModelKind::SkyDome:
        case ModelKind::LightShafts:
        case ModelKind::Pebbles: continue; // all round, above, or lying flat
        // Tests bounding boxes, which is stricter than testing shapes: a leaning coral can fail
        // because the corner of its box reaches the stage, though no part of its mesh does.
        default: EXPECT_FALSE(r->WorldBounds().Intersects(stage)) << r->GetName() << " stands in the middle";
        }
    }
    const engine::Bounds octopus = octopus_->GetComponent<engine::MeshRenderer>()->WorldBounds();
    // The pivot at 0.5 less the arms' depth of 0.2 gives 0.3. The tolerance leaves room for the
    // arms' idle motion.
    EXPECT_NEAR(octopus.Min().y, 0.3f, 0.06f) << "arms on the sand, which lies at 0.3 under the resting place";
    EXPECT_GT(octopus.Max().y, 1.2f);
}

} // namespace

// SceneExtensions: which components a scene search finds, and in what order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "foundation/async/scene_extensions.hpp"
#include "foundation/errors.hpp"

namespace {

namespace scenes = veltrane::extensions::SceneExtensions;

// Builds two scenes of beacons, some switched off, and checks what the component searches return,
// in what order, and how they treat a null scene. The fixture creates the hierarchy once per test,
// and the tests turn results into object names so that one comparison covers both content and
// order. The searches come as single-result and list forms, for one scene or several, and
// BrightBeacon shows that a derived type is found through its base.
class Beacon : public engine::Component {
    ENGINE_OBJECT(Beacon, engine::Component)
};

class BrightBeacon : public Beacon {
    ENGINE_OBJECT(BrightBeacon, Beacon)
};

// Each pointer is dereferenced, so the list must hold no nulls. The order of the list is kept.
std::vector<std::string> Names(const std::vector<Beacon*>& found) {
    std::vector<std::string> names;
    for (const Beacon* b : found) names.push_back(b->GetName());
    return names;
}

// reef:  Sleeping (inactive root, with a beacon)
//          Hidden (beacon; inactive because its root is)
//        Awake
//          Off (inactive, beacon)
//            Under (beacon; inactive because its parent is)
//          On (bright beacon)
//            Deep (beacon)
//        Last (beacon)
// cave:  Cave (beacon)
class SceneExtensionsTest : public ::testing::Test {
protected:
    SceneExtensionsTest() {
        reef = &engine.Scenes().CreateScene("reef");
        engine::SceneObject& sleeping = reef->CreateRoot("Sleeping");
        sleeping.AddComponent<Beacon>();
        sleeping.CreateChild("Hidden").AddComponent<Beacon>();
        // Only the root is switched off. Its child Hidden keeps its own setting and is inactive
        // through its parent.
        sleeping.SetActive(false);
        engine::SceneObject& awake = reef->CreateRoot("Awake");
        engine::SceneObject& off = awake.CreateChild("Off");
        off.AddComponent<Beacon>();
        off.CreateChild("Under").AddComponent<Beacon>();
        off.SetActive(false);
        engine::SceneObject& on = awake.CreateChild("On");
        on.AddComponent<BrightBeacon>();
        on.CreateChild("Deep").AddComponent<Beacon>();
        reef->CreateRoot("Last").AddComponent<Beacon>();
        cave = &engine.Scenes().CreateScene("cave");
        cave->CreateRoot("Cave").AddComponent<Beacon>();
    }
    engine::Engine engine;
    engine::Scene* reef = nullptr;
    engine::Scene* cave = nullptr;
};

TEST_F(SceneExtensionsTest, RootsCountAsTheyAreAndDescendantsOnlyWhenActive) {
    EXPECT_EQ(Names(scenes::GetComponentsInScene<Beacon>(reef)), (std::vector<std::string>{"Sleeping", "On", "Deep", "Last"}));
    EXPECT_EQ(scenes::GetComponentInScene<Beacon>(reef)->GetName(), "Sleeping");
    EXPECT_EQ(scenes::GetComponentInScene<BrightBeacon>(reef)->GetName(), "On");
    EXPECT_EQ(scenes::GetComponentInScene(reef, engine::TypeOf<BrightBeacon>())->GetName(), "On");
    EXPECT_EQ(scenes::GetComponentInScene(reef, engine::TypeOf<Beacon>())->GetName(), "Sleeping") << "derived types count";
    EXPECT_EQ(scenes::GetComponentInScene<BrightBeacon>(cave), nullptr);
}

TEST_F(SceneExtensionsTest, SeveralScenesAreSearchedInTheirOrder) {
    engine::Scene* const both[] = {cave, reef};
    EXPECT_EQ(scenes::GetComponentInScenes<Beacon>(both)->GetName(), "Cave");
    EXPECT_EQ(scenes::GetComponentInScenes<BrightBeacon>(both)->GetName(), "On");
    EXPECT_EQ(Names(scenes::GetComponentsInScenes<Beacon>(both)), (std::vector<std::string>{"Cave", "Sleeping", "On", "Deep", "Last"}));
}

TEST_F(SceneExtensionsTest, AGivenListIsClearedThenFilled) {
    std::vector<Beacon*> found(3, nullptr);
    scenes::GetComponentsInScene(cave, found);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"Cave"}));
    engine::Scene* const both[] = {reef, cave};
    EXPECT_EQ(&scenes::GetComponentsInScenes(both, found), &found);
    EXPECT_EQ(found.size(), 5u);
}

TEST_F(SceneExtensionsTest, TheInvalidSceneIsAnArgumentError) {
    try {
        (void)scenes::GetComponentInScene<Beacon>(nullptr);
        FAIL() << "searched the invalid scene";
    } catch (const veltrane::ArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "scene");
        EXPECT_STREQ(e.what(), "Value should be valid. (Parameter 'scene')");
    }
    std::vector<Beacon*> found{nullptr};
    engine::Scene* const withInvalid[] = {cave, nullptr};
    EXPECT_THROW(scenes::GetComponentsInScenes(withInvalid, found), veltrane::ArgumentError);
    EXPECT_EQ(found.size(), 1u) << "nothing written before every scene was checked";
}

} // namespace

#include "foundation/text/object_extensions.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"

namespace {

namespace ox = veltrane::extensions::ObjectExtensions;
using engine::SceneObject;

class NamedBeacon : public engine::Component {
    ENGINE_OBJECT(NamedBeacon, engine::Component)
};

class SpecialBeacon final : public NamedBeacon {
    ENGINE_OBJECT(SpecialBeacon, NamedBeacon)
};

// Not added to any object here, which makes it the type for searches that must come back with
// null.
class Absent : public engine::Component {
    ENGINE_OBJECT(Absent, engine::Component)
};

class SceneSearch : public ::testing::Test {
protected:
    // reef:  Rock (NamedBeacon "rock") > Cave (inactive, NamedBeacon "cave")
    //        Kelp (SpecialBeacon "kelp")
    // shore: Sand (NamedBeacon "sand")
    // persistent: Keeper (NamedBeacon "keeper")
    void SetUp() override {
        auto& scenes = engine.Scenes();
        engine::Scene& reef = scenes.ActiveScene();
        reef.SetName("reef");
        SceneObject& rock = reef.CreateRoot("Rock");
        rock.AddComponent<NamedBeacon>();
        SceneObject& cave = rock.CreateChild("Cave");
        cave.AddComponent<NamedBeacon>();
        cave.SetActive(false);
        reef.CreateRoot("Kelp").AddComponent<SpecialBeacon>();
        scenes.CreateScene("shore").CreateRoot("Sand").AddComponent<NamedBeacon>();
        SceneObject& keeper = reef.CreateRoot("Keeper");
        keeper.AddComponent<NamedBeacon>();
        scenes.MakePersistent(keeper);
    }

    static std::vector<std::string> Names(const std::vector<NamedBeacon*>& found) {
        std::vector<std::string> names;
        for (const NamedBeacon* b : found) names.push_back(b->GetName());
        return names;
    }

    // The member shares its name with the namespace. Code such as engine::Scene in SetUp still
    // compiles because a name before :: is looked up among namespaces and types, not variables.
    engine::Engine engine;
};

TEST_F(SceneSearch, SceneSearchWalksOpenScenesInOrder) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(ox::FindSceneObjectsOfType<NamedBeacon>()), (V{"Rock", "Kelp", "Sand"}));
    EXPECT_EQ(Names(ox::FindSceneObjectsOfType<NamedBeacon>(true)), (V{"Rock", "Cave", "Kelp", "Sand"}));
    EXPECT_EQ(ox::FindSceneObjectOfType<NamedBeacon>()->GetName(), "Rock");
    EXPECT_EQ(ox::FindSceneObjectOfType<SpecialBeacon>()->GetName(), "Kelp");

    std::vector<NamedBeacon*> appended{nullptr};
    ox::FindSceneObjectsOfType(appended);
    EXPECT_EQ(appended.size(), 4u);
    EXPECT_EQ(appended.front(), nullptr);
}

TEST_F(SceneSearch, LoadedSearchAlsoSeesThePersistentScene) {
    const auto loaded = Names(ox::FindLoadedObjectsOfType<NamedBeacon>());
    EXPECT_EQ(loaded.size(), 4u);
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "Keeper"), loaded.end());
    EXPECT_EQ(std::find(loaded.begin(), loaded.end(), "Cave"), loaded.end());
    EXPECT_EQ(ox::FindLoadedObjectsOfType<NamedBeacon>(true).size(), 5u);

    const auto bySpecial = ox::FindLoadedObjectsOfType(engine::TypeOf<SpecialBeacon>());
    ASSERT_EQ(bySpecial.size(), 1u);
    EXPECT_EQ(bySpecial[0]->GetName(), "Kelp");
    EXPECT_EQ(ox::FindLoadedObjectOfType(engine::TypeOf<NamedBeacon>(), true)->GetType().Name(), "NamedBeacon");
}

TEST_F(SceneSearch, BlankSceneNamesAndTemplatesAreNotLoaded) {
    engine.Scenes().CreateScene("  ").CreateRoot("Ghost").AddComponent<NamedBeacon>();
    SceneObject detached("Template");
    detached.AddComponent<NamedBeacon>();
    const auto loaded = Names(ox::FindLoadedObjectsOfType<NamedBeacon>(true));
    EXPECT_EQ(std::find(loaded.begin(), loaded.end(), "Ghost"), loaded.end());
    EXPECT_EQ(std::find(loaded.begin(), loaded.end(), "Template"), loaded.end());
    // The scene search does not look at scene names.
    EXPECT_EQ(Names(ox::FindSceneObjectsOfType<NamedBeacon>()).back(), "Ghost");
}

TEST_F(SceneSearch, NothingFoundIsNull) {
    // The fixture adds no Transform itself; objects have one anyway, so the first root of the
    // first scene is the answer.
    EXPECT_EQ(ox::FindSceneObjectOfType<engine::Transform>()->GetName(), "Rock");
    EXPECT_EQ(ox::FindSceneObjectOfType<Absent>(true), nullptr);
    EXPECT_EQ(ox::FindLoadedObjectOfType<Absent>(true), nullptr);
}

TEST_F(SceneSearch, DestroySmartWaitsForTheEndOfTheFrame) {
    NamedBeacon* rock = ox::FindSceneObjectOfType<NamedBeacon>();
    engine::Ref<NamedBeacon> ref(rock);
    ox::DestroySmart(&rock->GetSceneObject());
    EXPECT_TRUE(ref); // still there during the frame
    engine.RunFrame();
    EXPECT_FALSE(ref);
    ox::DestroySmart(nullptr); // ignored
}

TEST_F(SceneSearch, InstantiateCopiesUnderAParent) {
    NamedBeacon* rock = ox::FindSceneObjectOfType<NamedBeacon>();
    NamedBeacon& copy = ox::Instantiate(*rock, &ox::FindSceneObjectOfType<SpecialBeacon>()->GetTransform());
    EXPECT_EQ(copy.GetSceneObject().Parent()->GetName(), "Kelp");
    EXPECT_NE(&copy, rock);
}

} // namespace

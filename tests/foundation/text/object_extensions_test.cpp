/*
 * Checks searching, destroying and copying scene objects by component type. The fixture fills a
 * live engine with two open scenes and a persistent one, and the tests call free functions that
 * receive no engine and must still find those objects. The scene search follows the order of
 * scenes and hierarchy, while the loaded search also covers the persistent scene but skips scenes
 * with blank names.
 */
#include "foundation/text/object_extensions.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"

namespace {

namespace ox = veltrane::extensions::ObjectExtensions;
using engine::SceneObject;

class Beacon : public engine::Component {
    ENGINE_OBJECT(Beacon, engine::Component)
};

// Derives from Beacon, so a search for Beacon must return it as well, while a search for
// SpecialBeacon must return it alone.
class SpecialBeacon final : public Beacon {
    ENGINE_OBJECT(SpecialBeacon, Beacon)
};

// Not added to any object here, which makes it the type for searches that must come back with
// null.
class Absent : public engine::Component {
    ENGINE_OBJECT(Absent, engine::Component)
};

class SceneSearch : public ::testing::Test {
protected:
    // reef:  Rock (Beacon "rock") > Cave (inactive, Beacon "cave")
    //        Kelp (SpecialBeacon "kelp")
    // shore: Sand (Beacon "sand")
    // persistent: Keeper (Beacon "keeper")
    void SetUp() override {
        auto& scenes = engine.Scenes();
        engine::Scene& reef = scenes.ActiveScene();
        reef.SetName("reef");
        SceneObject& rock = reef.CreateRoot("Rock");
        rock.AddComponent<Beacon>();
        SceneObject& cave = rock.CreateChild("Cave");
        cave.AddComponent<Beacon>();
        cave.SetActive(false);
        reef.CreateRoot("Kelp").AddComponent<SpecialBeacon>();
        scenes.CreateScene("shore").CreateRoot("Sand").AddComponent<Beacon>();
        // Keeper starts as a root of reef and is then moved out by MakePersistent, so a scene
        // search that still lists it has looked beyond the open scenes.
        SceneObject& keeper = reef.CreateRoot("Keeper");
        keeper.AddComponent<Beacon>();
        scenes.MakePersistent(keeper);
    }

    static std::vector<std::string> Names(const std::vector<Beacon*>& found) {
        std::vector<std::string> names;
        for (const Beacon* b : found) names.push_back(b->GetName());
        return names;
    }

    // The member shares its name with the namespace. Code such as engine::Scene in SetUp still
    // compiles because a name before :: is looked up among namespaces and types, not variables.
    engine::Engine engine;
};

TEST_F(SceneSearch, SceneSearchWalksOpenScenesInOrder) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(ox::FindSceneObjectsOfType<Beacon>()), (V{"Rock", "Kelp", "Sand"}));
    EXPECT_EQ(Names(ox::FindSceneObjectsOfType<Beacon>(true)), (V{"Rock", "Cave", "Kelp", "Sand"}));
    EXPECT_EQ(ox::FindSceneObjectOfType<Beacon>()->GetName(), "Rock");
    EXPECT_EQ(ox::FindSceneObjectOfType<SpecialBeacon>()->GetName(), "Kelp");

    // The null entry shows that results are appended and the vector is not cleared: 1 old entry
    // plus Rock, Kelp and Sand makes 4.
    std::vector<Beacon*> appended{nullptr};
    ox::FindSceneObjectsOfType(appended);
    EXPECT_EQ(appended.size(), 4u);
    EXPECT_EQ(appended.front(), nullptr);
}

TEST_F(SceneSearch, LoadedSearchAlsoSeesThePersistentScene) {
    const auto loaded = Names(ox::FindLoadedObjectsOfType<Beacon>());
    // Rock, Kelp, Sand and Keeper; the inactive Cave raises the count to 5 when inactive objects
    // are asked for. Keeper's place in the order is left open, hence the search with std::find.
    EXPECT_EQ(loaded.size(), 4u);
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "Keeper"), loaded.end());
    EXPECT_EQ(std::find(loaded.begin(), loaded.end(), "Cave"), loaded.end());
    EXPECT_EQ(ox::FindLoadedObjectsOfType<Beacon>(true).size(), 5u);

    const auto bySpecial = ox::FindLoadedObjectsOfType(engine::TypeOf<SpecialBeacon>());
    ASSERT_EQ(bySpecial.size(), 1u);
    EXPECT_EQ(bySpecial[0]->GetName(), "Kelp");
    EXPECT_EQ(ox::FindLoadedObjectOfType(engine::TypeOf<Beacon>(), true)->GetType().Name(), "Beacon");
}

TEST_F(SceneSearch, BlankSceneNamesAndTemplatesAreNotLoaded) {
    engine.Scenes().CreateScene("  ").CreateRoot("Ghost").AddComponent<Beacon>();
    // Built directly instead of through a scene, so it belongs to none and the loaded search must
    // pass over it even with inactive objects included.
    SceneObject detached("Template");
    detached.AddComponent<Beacon>();
    const auto loaded = Names(ox::FindLoadedObjectsOfType<Beacon>(true));
    EXPECT_EQ(std::find(loaded.begin(), loaded.end(), "Ghost"), loaded.end());
    EXPECT_EQ(std::find(loaded.begin(), loaded.end(), "Template"), loaded.end());
    // The scene search does not look at scene names.
    EXPECT_EQ(Names(ox::FindSceneObjectsOfType<Beacon>()).back(), "Ghost");
}

TEST_F(SceneSearch, NothingFoundIsNull) {
    // The fixture adds no Transform itself; objects have one anyway, so the first root of the
    // first scene is the answer.
    EXPECT_EQ(ox::FindSceneObjectOfType<engine::Transform>()->GetName(), "Rock");
    EXPECT_EQ(ox::FindSceneObjectOfType<Absent>(true), nullptr);
    EXPECT_EQ(ox::FindLoadedObjectOfType<Absent>(true), nullptr);
}

TEST_F(SceneSearch, DestroySmartWaitsForTheEndOfTheFrame) {
    Beacon* rock = ox::FindSceneObjectOfType<Beacon>();
    // The Ref reports whether the object still lives, so it can be tested after the frame, when
    // the raw pointer rock must no longer be used.
    engine::Ref<Beacon> ref(rock);
    ox::DestroySmart(&rock->GetSceneObject());
    EXPECT_TRUE(ref); // still there during the frame
    engine.RunFrame();
    EXPECT_FALSE(ref);
    ox::DestroySmart(nullptr); // ignored
}

TEST_F(SceneSearch, InstantiateCopiesUnderAParent) {
    Beacon* rock = ox::FindSceneObjectOfType<Beacon>();
    // Passing a component copies its whole scene object and returns the matching component of the
    // copy, which is why the parent is read through GetSceneObject.
    Beacon& copy = ox::Instantiate(*rock, &ox::FindSceneObjectOfType<SpecialBeacon>()->GetTransform());
    EXPECT_EQ(copy.GetSceneObject().Parent()->GetName(), "Kelp");
    EXPECT_NE(&copy, rock);
}

} // namespace

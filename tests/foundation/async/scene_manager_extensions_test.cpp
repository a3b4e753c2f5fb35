// SceneManagerExtensions: which scenes count as open, and which open scene
// holds an object.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "foundation/async/scene_manager_extensions.hpp"

namespace {

namespace sme = veltrane::extensions::SceneManagerExtensions;
using engine::LoadSceneMode;
using engine::SceneEntry;
using engine::SceneObject;

// Scenes made in code, one root each, named after the scene.
class ListedScenes final : public engine::SceneSource {
public:
    std::vector<SceneEntry> List() const override {
        // Name, path and build index of the three listed scenes. "cave" is listed but not opened
        // by the fixture, which gives the tests a known scene that is closed.
        return {{"main", "scenes/main.json", 0}, {"reef", "scenes/reef.json", 1}, {"cave", "scenes/cave.json", 2}};
    }
    // Called with the entry being opened; the caller takes ownership of the returned roots.
    std::vector<std::unique_ptr<SceneObject>> Build(const SceneEntry& entry) const override {
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(std::make_unique<SceneObject>(entry.name + "-root"));
        // A chain three levels deep, so lookups can be tried at the root, in the middle and at the
        // bottom.
        roots.back()->CreateChild("child").CreateChild("grandchild");
        return roots;
    }
};

class SceneManagerExtensionsTest : public ::testing::Test {
protected:
    SceneManagerExtensionsTest() {
        // The source must be set first, since both loads below find their scenes through it.
        scenes.SetSource(std::make_shared<ListedScenes>());
        scenes.LoadScene("main");
        // Additive keeps "main" open beside "reef", and "main" stays the active scene.
        scenes.LoadScene("reef", LoadSceneMode::Additive);
    }
    engine::Engine engine;
    // Refers into the engine, so it must be declared after it.
    engine::SceneManager& scenes = engine.Scenes();
};

TEST_F(SceneManagerExtensionsTest, OpenByNamePathAndIndex) {
    EXPECT_TRUE(sme::IsSceneLoaded(scenes, "reef"));
    EXPECT_FALSE(sme::IsSceneLoaded(scenes, "Reef")) << "names compare case and all";
    EXPECT_FALSE(sme::IsSceneLoaded(scenes, "cave")) << "listed but not open";
    EXPECT_TRUE(sme::IsSceneLoadedByPath(scenes, "scenes/reef.json"));
    // The path query compares paths alone and does not fall back to the scene's name.
    EXPECT_FALSE(sme::IsSceneLoadedByPath(scenes, "reef"));
    EXPECT_TRUE(sme::IsSceneLoadedByBuildIndex(scenes, 1));
    // Index 2 belongs to "cave", which is closed. A listed index and an unknown one such as 7 both
    // give false.
    EXPECT_FALSE(sme::IsSceneLoadedByBuildIndex(scenes, 2));
    EXPECT_FALSE(sme::IsSceneLoadedByBuildIndex(scenes, 7)) << "no scene has that index";
}

TEST_F(SceneManagerExtensionsTest, OpenByScene) {
    EXPECT_TRUE(sme::IsSceneLoaded(scenes, *scenes.GetSceneByName("reef")));
    // A scene made in code has no file path, so it has to be recognised as the same scene and not
    // by its path.
    engine::Scene& madeInCode = scenes.CreateScene("scratch");
    EXPECT_TRUE(sme::IsSceneLoaded(scenes, madeInCode));
    // The persistent scene has no path either. Comparing paths alone would match it with "scratch"
    // and wrongly call it open.
    EXPECT_FALSE(sme::IsSceneLoaded(scenes, scenes.PersistentScene())) << "pathless scenes match only themselves";
}

TEST_F(SceneManagerExtensionsTest, TheSceneHoldingAnObjectIsFoundFromAnyDepth) {
    engine::Scene* reef = scenes.GetSceneByName("reef");
    SceneObject* deep = reef->Find("reef-root/child/grandchild");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(sme::GetLoadedSceneContainingObject(scenes, *deep), reef);
    EXPECT_EQ(sme::GetLoadedSceneContainingObject(scenes, *reef->Find("reef-root")), reef);

    SceneObject& kept = scenes.PersistentScene().CreateRoot("kept");
    EXPECT_EQ(sme::GetLoadedSceneContainingObject(scenes, kept), nullptr) << "the persistent scene is not an open scene";
    // An object outside all scenes gives null, not an error.
    const auto detached = std::make_unique<SceneObject>("loose");
    EXPECT_EQ(sme::GetLoadedSceneContainingObject(scenes, *detached), nullptr);
}

TEST_F(SceneManagerExtensionsTest, OnlyRootObjectsOfTheActiveSceneCount) {
    engine::Scene& main = scenes.ActiveScene();
    ASSERT_EQ(main.GetName(), "main");
    EXPECT_TRUE(sme::DoesActiveSceneContainObject(scenes, *main.Find("main-root")));
    // The child is in the active scene but is not one of its roots, so the answer is false.
    EXPECT_FALSE(sme::DoesActiveSceneContainObject(scenes, *main.Find("main-root/child")));
    // This one is a root, but of "reef", which is open without being active.
    EXPECT_FALSE(sme::DoesActiveSceneContainObject(scenes, *scenes.GetSceneByName("reef")->Find("reef-root")));
}

TEST(SceneManagerExtensions, NoOpenSceneHoldsAnything) {
    // A fresh engine without a source or scenes, which is why this test does not use the fixture.
    engine::Engine engine;
    const auto detached = std::make_unique<SceneObject>("loose");
    EXPECT_FALSE(sme::DoesActiveSceneContainObject(engine.Scenes(), *detached));
    // The query must not create an active scene just to have one to search, so the count stays at
    // zero.
    EXPECT_EQ(engine.Scenes().SceneCount(), 0) << "asking made no scene";
}

} // namespace

/*
 * Exercises loading, replacing, unloading and searching scenes through the engine's scene manager.
 * CodeSource takes the place of scene files and gives each scene one root carrying a Marker,
 * except for one entry that fails to build. Marker counts its destructions, which shows whether a
 * scene's objects were really torn down. The fixture resets that count and installs the source
 * before each test, and asynchronous operations are carried forward by running frames.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"

namespace {

using engine::LoadSceneMode;
using engine::SceneEntry;
using engine::SceneObject;

class Marker : public engine::Component {
    ENGINE_OBJECT(Marker, engine::Component)

public:
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

// Scenes made in code: each has one root named after the scene; "broken" fails.
class CodeSource final : public engine::SceneSource {
public:
    std::vector<SceneEntry> List() const override {
        // List position and third number agree, so LoadScene(1) means "reef" either way.
        return {{"menu", "scenes/menu.json", 0}, {"reef", "scenes/reef.json", 1}, {"broken", "scenes/broken.json", 2}};
    }
    std::vector<std::unique_ptr<SceneObject>> Build(const SceneEntry& entry) const override {
        // Thrown before any root exists. The words "bad field" are looked for in the asynchronous
        // test.
        if (entry.name == "broken") throw engine::FormatError("scenes/broken.json:3: bad field");
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(std::make_unique<SceneObject>(entry.name + "-root"));
        roots.back()->AddComponent<Marker>();
        return roots;
    }
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Marker::destroyed = 0;
        scenes.SetSource(std::make_shared<CodeSource>());
    }
    engine::Engine engine;
    // Declared after engine, from which it is initialised.
    engine::SceneManager& scenes = engine.Scenes();
};

TEST_F(SceneManagerTest, SingleReplacesAdditiveAdds) {
    scenes.LoadScene("menu");
    scenes.LoadScene("reef", LoadSceneMode::Additive);
    EXPECT_EQ(scenes.SceneCount(), 2);
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(scenes.ActiveScene().GetName(), "menu");
    EXPECT_NE(scenes.GetSceneByName("reef")->Find("reef-root"), nullptr);

    scenes.LoadScene(1); // by index, single
    EXPECT_EQ(scenes.SceneCount(), 1);
    EXPECT_EQ(scenes.ActiveScene().GetName(), "reef");
    // One marker from "menu" and one from the first "reef". The marker of the newly built "reef"
    // is alive and is the single one found below.
    EXPECT_EQ(Marker::destroyed, 2);
    EXPECT_EQ(scenes.FindObjectsByType<Marker>().size(), 1u);
}

TEST_F(SceneManagerTest, ABadSceneChangesNothing) {
    scenes.LoadScene("menu");
    // The source throws for "broken", while "nowhere" is not in its list at all. Neither may cost
    // the loaded scene, so a new scene has to be built before the old one is torn down.
    EXPECT_THROW(scenes.LoadScene("broken"), engine::FormatError);
    EXPECT_THROW(scenes.LoadScene("nowhere"), engine::InvalidOperationError);
    EXPECT_EQ(scenes.SceneCount(), 1);
    EXPECT_EQ(scenes.ActiveScene().GetName(), "menu");
    EXPECT_EQ(Marker::destroyed, 0);
}

TEST_F(SceneManagerTest, AsyncLoadWaitsForActivation) {
    scenes.LoadScene("menu");
    auto op = scenes.LoadSceneAsync("reef", LoadSceneMode::Additive);
    op->SetAllowActivation(false);
    engine.RunFrame();
    // With activation held back, progress stops at 0.9 and the scene is not yet counted.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(scenes.SceneCount(), 1);
    op->SetAllowActivation(true);
    engine.RunFrame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(scenes.SceneCount(), 2);

    auto failed = scenes.LoadSceneAsync("broken");
    engine.RunFrame();
    EXPECT_TRUE(failed->IsDone());
    // A failed asynchronous load still becomes done; the exception's text ends up in Error instead
    // of leaving RunFrame.
    EXPECT_NE(failed->Error().find("bad field"), std::string::npos);
    EXPECT_EQ(scenes.SceneCount(), 2);
}

TEST_F(SceneManagerTest, UnloadKeepsTheLastSceneAndPersistentObjectsSurvive) {
    scenes.LoadScene("menu");
    SceneObject& keeper = scenes.ActiveScene().CreateRoot("keeper");
    keeper.AddComponent<Marker>();
    // Has to happen before the next load, which would otherwise destroy keeper together with
    // "menu".
    scenes.MakePersistent(keeper);
    auto refused = scenes.UnloadSceneAsync(scenes.ActiveScene());
    engine.RunFrame();
    // The refusal is reported through the operation, not by an exception.
    EXPECT_FALSE(refused->Error().empty());

    scenes.LoadScene("reef");
    EXPECT_EQ(Marker::destroyed, 1) << "only the menu's marker";
    engine::Ref<SceneObject> ref(&keeper);
    EXPECT_TRUE(ref);
    // The keeper's marker and the one from "reef".
    EXPECT_EQ(scenes.FindObjectsByType<Marker>().size(), 2u);
}

TEST_F(SceneManagerTest, FindIncludesInactiveOnRequest) {
    engine::Scene& scene = scenes.CreateScene("code");
    SceneObject& hidden = scene.CreateRoot("hidden");
    hidden.AddComponent<Marker>();
    hidden.SetActive(false);
    // The default search passes over components on inactive objects; passing true takes them in.
    EXPECT_TRUE(scenes.FindObjectsByType<Marker>().empty());
    EXPECT_EQ(scenes.FindObjectsByType<Marker>(true).size(), 1u);
    EXPECT_EQ(scenes.FindFirstObjectByType<Marker>(true), hidden.GetComponent<Marker>());
}

} // namespace

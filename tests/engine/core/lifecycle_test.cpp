// The order of life-cycle moments, as component.hpp documents it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"

namespace {

using engine::Component;
using engine::Engine;
using engine::SceneObject;

std::vector<std::string> lifecycleJournal;

class Recorder : public Component {
    ENGINE_OBJECT(Recorder, Component)

public:
    std::string label = "?";
    void Note(const char* moment) { lifecycleJournal.push_back(label + "." + moment); }
    void OnCreate() override { Note("create"); }
    void OnStart() override { Note("start"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDestroy() override { Note("destroy"); }
    void OnQuit() override { Note("quit"); }
};

// Created before every other component.
class EarlyRecorder : public Recorder {
    ENGINE_OBJECT(EarlyRecorder, Recorder)

public:
    // A lower number goes earlier; the recorders that set no order come after -100.
    static void Describe(engine::TypeBuilder<EarlyRecorder>& t) { t.ExecutionOrder(-100); }
};

// Destroys another object from its update, or itself.
class Destroyer : public Component {
    ENGINE_OBJECT(Destroyer, Component)

public:
    engine::Ref<SceneObject> victim;
    void OnUpdate() override {
        engine::Destroy(victim.Get());
        lifecycleJournal.push_back("destroyer.update");
    }
};

class Thrower : public Component {
    ENGINE_OBJECT(Thrower, Component)

public:
    void OnUpdate() override { throw std::runtime_error("boom"); }
};

// The label is set after AddComponent returns. On a detached object that is still early enough,
// because no moment fires before the tree is adopted.
Recorder& Add(SceneObject& o, const std::string& label) {
    auto* r = o.AddComponent<Recorder>();
    r->label = label;
    return *r;
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { lifecycleJournal.clear(); }
    Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("test");
};

// The result belongs to no scene yet; the caller owns it and hands it to AdoptRoot.
std::unique_ptr<SceneObject> Tree() {
    // a (Recorder "a") -> b (Recorder "b"), c (inactive, Recorder "c")
    auto a = std::make_unique<SceneObject>("a");
    Add(*a, "a");
    Add(a->CreateChild("b"), "b");
    SceneObject& c = a->CreateChild("c");
    // Switched off before its recorder is added, so that recorder has never been on an active
    // object.
    c.SetActive(false);
    Add(c, "c");
    return a;
}

TEST_F(LifecycleTest, DetachedTreeIsSilentUntilAdopted) {
    auto tree = Tree();
    EXPECT_TRUE(lifecycleJournal.empty());
    scene.AdoptRoot(std::move(tree));
    EXPECT_EQ(lifecycleJournal, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable"}));
}

TEST_F(LifecycleTest, StartComesBeforeTheFirstUpdateOfTheNextFrame) {
    scene.AdoptRoot(Tree());
    lifecycleJournal.clear();
    engine.RunFrame();
    EXPECT_EQ(lifecycleJournal, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.late", "b.late"}));
    lifecycleJournal.clear();
    engine.RunFrame();
    EXPECT_EQ(lifecycleJournal, (std::vector<std::string>{"a.update", "b.update", "a.late", "b.late"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnFirstActivation) {
    SceneObject& a = scene.AdoptRoot(Tree());
    lifecycleJournal.clear();
    a.Find("c")->SetActive(true);
    EXPECT_EQ(lifecycleJournal, (std::vector<std::string>{"c.create", "c.enable"}));
}

TEST_F(LifecycleTest, ParentActivityCascades) {
    // Table: each step, then the moments it must produce.
    SceneObject& a = scene.AdoptRoot(Tree());
    SceneObject& b = *a.Find("b");
    struct Step {
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {[&] { a.SetActive(false); }, {"a.disable", "b.disable"}},
        {[&] { b.SetActive(false); }, {}},                 // already inactive through a
        {[&] { a.SetActive(true); }, {"a.enable"}},        // b stays off by itself
        {[&] { b.SetActive(true); }, {"b.enable"}},
        {[&] { b.GetComponent<Recorder>()->SetEnabled(false); }, {"b.disable"}},
        {[&] { a.SetActive(false); }, {"a.disable"}},      // b's component is disabled: silent
        {[&] { b.GetComponent<Recorder>()->SetEnabled(true); }, {}}, // inactive parent: waits
        {[&] { a.SetActive(true); }, {"a.enable", "b.enable"}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        lifecycleJournal.clear();
        steps[i].act();
        EXPECT_EQ(lifecycleJournal, steps[i].expected) << "step " << i;
    }
}

TEST_F(LifecycleTest, ExecutionOrderCreatesEarlyComponentsFirst) {
    auto root = std::make_unique<SceneObject>("root");
    Add(*root, "plain");
    root->CreateChild("child").AddComponent<EarlyRecorder>()->label = "early";
    scene.AdoptRoot(std::move(root));
    EXPECT_EQ(lifecycleJournal, (std::vector<std::string>{"early.create", "early.enable", "plain.create", "plain.enable"}));
    lifecycleJournal.clear();
    engine.RunFrame();
    EXPECT_EQ(lifecycleJournal.front(), "early.start");
    EXPECT_EQ(lifecycleJournal[2], "early.update");
}

TEST_F(LifecycleTest, DestroyDuringUpdateWaitsForTheEndOfTheFrame) {
    SceneObject& a = scene.AdoptRoot(Tree());
    engine::Ref<SceneObject> ref(&a);
    auto* destroyer = scene.CreateRoot("d").AddComponent<Destroyer>();
    engine.RunFrame();
    destroyer->victim = &a;
    lifecycleJournal.clear();
    engine.RunFrame(); // destroyer runs after a and b; the victim lives to the end of this frame
    EXPECT_FALSE(ref) << "destroyed at the end of the frame";
    EXPECT_EQ(lifecycleJournal, (std::vector<std::string>{"a.update", "b.update", "destroyer.update", "a.late", "b.late",
                                                 "a.disable", "b.disable", "a.destroy", "b.destroy"}));
}

TEST_F(LifecycleTest, ReferenceToDestroyedObjectReadsAsGone) {
    SceneObject& a = scene.CreateRoot("a");
    engine::Ref<SceneObject> ref(&a);
    // The transform dies with its object, so a reference to it must turn empty as well.
    engine::Ref<engine::Transform> transform(&a.GetTransform());
    engine::Destroy(&a);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    EXPECT_TRUE(a.IsDestroying());
    engine.RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(transform);
    // Using a dead reference throws instead of reaching freed memory.
    EXPECT_THROW((void)ref->GetName(), engine::InvalidOperationError);
}

TEST_F(LifecycleTest, QuitReachesEveryCreatedComponentThenScenesClose) {
    scene.AdoptRoot(Tree());
    engine.RunFrame();
    lifecycleJournal.clear();
    engine.Quit();
    EXPECT_TRUE(engine.HasQuit());
    EXPECT_EQ(lifecycleJournal, (std::vector<std::string>{"a.quit", "b.quit", "a.disable", "b.disable", "a.destroy", "b.destroy"}));
    EXPECT_FALSE(engine.RunFrame());
}

TEST_F(LifecycleTest, AFaultyComponentDoesNotStopTheOthers) {
    scene.CreateRoot("bad").AddComponent<Thrower>();
    Add(scene.CreateRoot("good"), "good");
    engine.RunFrame();
    EXPECT_NE(std::find(lifecycleJournal.begin(), lifecycleJournal.end(), "good.update"), lifecycleJournal.end());
}

TEST_F(LifecycleTest, ComponentReenabledMidFrameRejoinsNextFrame) {
    Recorder& r = Add(scene.CreateRoot("r"), "r");
    engine.RunFrame();
    r.SetEnabled(false);
    r.SetEnabled(true);
    lifecycleJournal.clear();
    engine.RunFrame();
    EXPECT_EQ(lifecycleJournal, (std::vector<std::string>{"r.update", "r.late"})) << "no second start, no double update";
}

} // namespace

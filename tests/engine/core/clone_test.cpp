/*
 * Copies object trees with Instantiate and checks what the copy shares with its source. Link
 * components hold plain values and references, some to objects within the copied tree and one to
 * an object outside it, so the tests can tell references that must move to the copy from those
 * that must stay. Other tests cover where a copy is placed, under a parent or in the scene, and
 * the form that takes a component and returns its counterpart.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"

namespace {

using engine::Ref;
using engine::SceneObject;

class Link : public engine::Component {
    ENGINE_OBJECT(Link, engine::Component)

public:
    int number = 0;
    std::vector<float> weights;
    Ref<SceneObject> target;
    Ref<Link> peer;
    // Counts OnCreate calls and is left out of Describe, unlike the four fields that the copy is
    // expected to carry over.
    int created = 0;
    void OnCreate() override { ++created; }
    static void Describe(engine::TypeBuilder<Link>& t) {
        t.Field("number", &Link::number).Field("weights", &Link::weights).Field("target", &Link::target).Field("peer", &Link::peer);
    }
};

class CloneTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("test");
};

TEST_F(CloneTest, ReferencesInsideTheTemplateFollowTheCopy) {
    // A detached template: root -> eye; an outside object it also refers to.
    SceneObject& outside = scene.CreateRoot("outside");
    // Owned by the test and part of no scene, so its components do not come to life.
    auto tmpl = std::make_unique<SceneObject>("octopus");
    SceneObject& eye = tmpl->CreateChild("eye");
    eye.SetActive(false);
    auto* rootLink = tmpl->AddComponent<Link>();
    auto* eyeLink = eye.AddComponent<Link>();
    rootLink->number = 7;
    rootLink->weights = {1.5f, 2.5f};
    rootLink->target = &eye;
    // The two links point at each other, so neither reference can be resolved until both objects
    // have been copied.
    rootLink->peer = eyeLink;
    eyeLink->target = &outside;
    eyeLink->peer = rootLink;
    EXPECT_EQ(rootLink->created, 0) << "templates are never created";

    SceneObject& copy = engine::Instantiate(*tmpl);
    auto* copyLink = copy.GetComponent<Link>();
    ASSERT_NE(copyLink, nullptr);
    SceneObject* copyEye = copy.Find("eye");
    ASSERT_NE(copyEye, nullptr);
    auto* copyEyeLink = copyEye->GetComponent<Link>();
    EXPECT_EQ(copyLink->number, 7);
    EXPECT_EQ(copyLink->weights, (std::vector<float>{1.5f, 2.5f}));
    EXPECT_EQ(copyLink->target.Get(), copyEye) << "inside reference remapped";
    EXPECT_EQ(copyLink->peer.Get(), copyEyeLink);
    EXPECT_EQ(copyEyeLink->peer.Get(), copyLink);
    EXPECT_EQ(copyEyeLink->target.Get(), &outside) << "outside reference kept";
    EXPECT_FALSE(copyEye->ActiveSelf());
    // The copy enters the live scene, so its active part is created at once, exactly one time.
    EXPECT_EQ(copyLink->created, 1);
    EXPECT_EQ(copyEyeLink->created, 0) << "inactive part of the copy waits";
    EXPECT_EQ(rootLink->target.Get(), &eye) << "the template is untouched";
}

TEST_F(CloneTest, PlacementUnderAParent) {
    auto tmpl = std::make_unique<SceneObject>("t");
    tmpl->GetTransform().SetLocalPosition({1, 0, 0});
    SceneObject& anchor = scene.CreateRoot("anchor");
    anchor.GetTransform().SetLocalPosition({0, 10, 0});

    // By default the local position is kept, so the copy moves with its parent: (1, 0, 0) under
    // (0, 10, 0) ends up at (1, 10, 0).
    SceneObject& local = engine::Instantiate(*tmpl, &anchor.GetTransform());
    EXPECT_EQ(local.Parent(), &anchor);
    EXPECT_FLOAT_EQ(local.GetTransform().Position().y, 10.0f);
    EXPECT_FLOAT_EQ(local.GetTransform().Position().x, 1.0f);

    // With true the world position is kept instead, so y stays 0 although the parent is at 10.
    SceneObject& stays = engine::Instantiate(*tmpl, &anchor.GetTransform(), true);
    EXPECT_FLOAT_EQ(stays.GetTransform().Position().y, 0.0f);

    // The glm constructor takes w first, so this is the identity rotation. The template has no
    // scene of its own, and with no parent given the copy goes into the test's scene.
    SceneObject& placed = engine::Instantiate(*tmpl, glm::vec3(4, 5, 6), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(placed.GetScene(), &scene);
    EXPECT_FLOAT_EQ(placed.GetTransform().Position().z, 6.0f);
}

TEST_F(CloneTest, ComponentFormReturnsTheCounterpart) {
    SceneObject& original = scene.CreateRoot("original");
    original.AddComponent<Link>()->number = 3;
    Link& copy = engine::Instantiate(*original.GetComponent<Link>());
    // The result has to be the Link on the new object, not the one passed in.
    EXPECT_NE(&copy, original.GetComponent<Link>());
    EXPECT_EQ(copy.number, 3);
}

} // namespace

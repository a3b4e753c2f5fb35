// Pools of scene objects and components: copies of a template, placed under
// a parent, destroyed with their objects, and dropped when they die behind
// the pool's back.
#include "foundation/pools/scene_object_pool.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/transform.hpp"
#include "foundation/pools/component_object_pool.hpp"
#include "foundation/pools/scene_entity_pool.hpp"

namespace reef_pools {

// Exercises pools that copy a template, either a whole scene object or one component with its
// object. ChatLine counts its OnCreate calls, which tells a live copy from an untouched template.
// Feed holds a ChatLinePool as a described field, so copying a Feed also copies the pool's
// settings. Destroyed items are gone only after a frame has run, so tests call RunFrame before
// they count what is left.
class ChatLine : public engine::Component {
    ENGINE_OBJECT(ChatLine, engine::Component)

public:
    int created = 0;
    void OnCreate() override { ++created; }
};

struct ChatLinePool : veltrane::newobjectpool::ComponentObjectPool<ChatLine> {
    static constexpr std::string_view TypeName = "ChatLinePool";
};

// A component holding a pool as one of its settings, as the content feed does.
class Feed : public engine::Component {
    ENGINE_OBJECT(Feed, engine::Component)

public:
    ChatLinePool Lines;
    static void Describe(engine::TypeBuilder<Feed>& t) { t.Field("Lines", &Feed::Lines); }
};

} // namespace reef_pools

namespace {

using namespace reef_pools;

class ScenePoolTest : public ::testing::Test {
protected:
    ScenePoolTest() { engine.Scenes().SetActiveScene(scene); }

    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("pools");
};

TEST_F(ScenePoolTest, WithoutATemplateNothingCanBeMade) {
    // Template is left null. Retrieve reports this by throwing, since it returns a reference and
    // has no null to give back, and the failed attempt must leave no entry in the pool.
    veltrane::newobjectpool::SceneEntityPool pool;
    EXPECT_FALSE(pool.TemplateValid());
    try {
        (void)pool.Retrieve();
        FAIL() << "no error";
    } catch (const veltrane::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Template property on veltrane::newobjectpool::SceneEntityPool is null, cannot populate pool");
    }
    EXPECT_EQ(pool.Count(), 0u);
}

TEST_F(ScenePoolTest, SceneEntitiesAreLiveCopiesDestroyedAtTheEndOfTheFrame) {
    engine::SceneObject& original = scene.CreateRoot("Bubble");
    veltrane::newobjectpool::SceneEntityPool pool;
    pool.Template = &original;
    engine::SceneObject& copy = pool.Retrieve();
    EXPECT_NE(&copy, &original);
    EXPECT_EQ(copy.GetScene(), &scene);
    // Taken while the copy is alive. After the frame the reference dangles, and only the handle
    // can still be asked whether the object exists.
    const engine::ObjectHandle handle = copy.Handle();
    // True asks for the item to be destroyed instead of kept for reuse.
    pool.Return(copy, true);
    EXPECT_TRUE(engine::Object::IsAlive(handle)) << "destroyed at the end of the frame";
    engine.RunFrame();
    EXPECT_FALSE(engine::Object::IsAlive(handle));
}

TEST_F(ScenePoolTest, ComponentCopiesLiveUnderTheParentAndComeBackThere) {
    // The template belongs to no scene, so its OnCreate does not run. Its copy is placed under
    // Content, inside a scene, and is created at once: the counts are 0 and 1.
    auto tmpl = std::make_unique<engine::SceneObject>("Line");
    const ChatLine& original = *tmpl->AddComponent<ChatLine>();
    engine::SceneObject& content = scene.CreateRoot("Content");
    engine::SceneObject& elsewhere = scene.CreateRoot("Elsewhere");

    ChatLinePool pool;
    // Template wants a non-const pointer. The component itself is not const, only this reference
    // to it, so casting the const away is well defined.
    pool.Template = const_cast<ChatLine*>(&original);
    pool.Parent = &content.GetTransform();
    ChatLine& line = pool.Retrieve();
    EXPECT_EQ(line.GetTransform().Parent(), &content.GetTransform());
    EXPECT_EQ(line.created, 1) << "a live copy";
    EXPECT_EQ(original.created, 0) << "the template itself is never created";

    // Moved away first, so that the check after Return passes only if the pool itself puts the
    // line back.
    line.GetTransform().SetParent(&elsewhere.GetTransform());
    pool.Return(line);
    EXPECT_EQ(line.GetTransform().Parent(), &content.GetTransform()) << "back under Parent";

    pool.DestroyAll();
    engine.RunFrame();
    EXPECT_EQ(content.ChildCount(), 0u) << "the line's whole object is gone";
}

TEST_F(ScenePoolTest, ItemsDestroyedBehindThePoolsBackAreDropped) {
    engine::SceneObject& original = scene.CreateRoot("Bubble");
    original.AddComponent<ChatLine>();
    ChatLinePool pool;
    pool.Template = original.GetComponent<ChatLine>();
    pool.PreloadAmount = 2;
    pool.Preload();
    ChatLine* doomed = pool.Available().back();
    // Destroy only marks the object here. The pool has to notice the mark before the frame runs:
    // of its two preloaded items it now counts one, and Retrieve must hand out that one.
    engine::Destroy(&doomed->GetSceneObject());
    EXPECT_EQ(pool.Count(), 1u) << "marked for destruction: no longer counted";
    ChatLine& handed = pool.Retrieve();
    EXPECT_NE(&handed, doomed);
    engine.RunFrame();
    EXPECT_EQ(pool.Count(), 1u);
    pool.DestroyAll(); // must not touch the dead item
    engine.RunFrame();
    // The pool has no Parent, so its copies would show up as further roots if either had survived.
    EXPECT_EQ(scene.RootCount(), 1u) << "only the template is left";
}

TEST_F(ScenePoolTest, APoolSettingIsCopiedWithItsComponent) {
    engine::SceneObject& lineTemplate = scene.CreateRoot("Line");
    lineTemplate.AddComponent<ChatLine>();
    engine::SceneObject& holder = scene.CreateRoot("Feed");
    Feed& feed = *holder.AddComponent<Feed>();
    feed.Lines.PreloadAmount = 2;
    feed.Lines.PreferredPoolAmount = 5;
    // Template lies outside the object about to be copied and Parent inside it, so a single copy
    // covers both kinds of reference. If Parent were not remapped, the copied feed would put its
    // lines under the original.
    feed.Lines.Template = lineTemplate.GetComponent<ChatLine>();
    feed.Lines.Parent = &holder.GetTransform();

    engine::SceneObject& copy = engine::Instantiate(holder);
    const ChatLinePool& lines = copy.GetComponent<Feed>()->Lines;
    EXPECT_EQ(lines.PreloadAmount, 2);
    EXPECT_EQ(lines.PreferredPoolAmount, 5);
    EXPECT_EQ(lines.Template.Get(), lineTemplate.GetComponent<ChatLine>()) << "outside the copy: the same template";
    EXPECT_EQ(lines.Parent.Get(), &copy.GetTransform()) << "inside the copy: remapped";
    EXPECT_EQ(lines.Count(), 0u) << "items are not copied";
}

} // namespace

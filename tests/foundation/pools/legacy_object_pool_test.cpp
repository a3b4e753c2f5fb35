// The legacy pool: copies of a template object switched in and out of use
// through their poolable component.
#include "foundation/pools/legacy/object_pool.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/engine.hpp"
#include "engine/core/transform.hpp"
#include "foundation/pools/legacy/generic_poolable.hpp"
#include "foundation/pools/register_pool_types.hpp"

namespace {

using veltrane::objectpool::GenericPoolable;
using veltrane::objectpool::PoolableObject;
using Pool = veltrane::objectpool::ObjectPool<GenericPoolable>;

// Drives a pool of GenericPoolable copies through preloading, retrieval, return, overflow,
// clearing and the pool's own end. The fixture's template stays outside the scene in a unique_ptr,
// so root and child counts see only copies. Retrieve switches an item's object on; a return
// switches it off and puts it back under the pool's parent. An item reaches its pool through
// ParentPool, which has to be null once that pool is gone.
class LegacyPoolTest : public ::testing::Test {
protected:
    LegacyPoolTest() {
        veltrane::RegisterPoolTypes();
        engine.Scenes().SetActiveScene(scene);
        bubble->AddComponent<GenericPoolable>();
    }

    // Declaration order matters: scene is made from engine and parent from scene. The engine,
    // declared before the template, is also destroyed after it.
    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("pools");
    engine::SceneObject& parent = scene.CreateRoot("Bubbles");
    std::unique_ptr<engine::SceneObject> bubble = std::make_unique<engine::SceneObject>("Bubble");
};

TEST_F(LegacyPoolTest, TheTemplateIsCheckedAtConstruction) {
    try {
        Pool pool(nullptr, 1);
        FAIL() << "no error";
    } catch (const veltrane::ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "template");
    }
    const engine::SceneObject plain("Plain");
    try {
        Pool pool(&plain, 1);
        FAIL() << "no error";
    } catch (const Pool::InvalidTemplateException& e) {
        EXPECT_STREQ(e.what(),
                     "Object Pool does not have a template with a script of type \"veltrane::objectpool::GenericPoolable\" added");
        EXPECT_EQ(e.ExpectedType(), "veltrane::objectpool::GenericPoolable");
    }
    // Both pools asked for one preloaded copy, so the fixture's own Bubbles being the only root
    // shows that the template is checked before anything is copied.
    EXPECT_EQ(scene.RootCount(), 1u) << "no copy was made";
}

TEST_F(LegacyPoolTest, ItemsAreInactiveInThePoolAndActiveInUse) {
    int expanded = 0;
    // Two copies are preloaded, the pool may grow, and the callback runs once for each new copy
    // while the constructor is still at work.
    Pool pool(bubble.get(), 2, true, &parent.GetTransform(), [&](GenericPoolable&) { ++expanded; });
    EXPECT_EQ(expanded, 2);
    EXPECT_EQ(pool.Count(), 2u);
    EXPECT_EQ(pool.AvailableCount(), 2u);
    for (GenericPoolable* item : pool) {
        EXPECT_FALSE(item->InUse());
        EXPECT_FALSE(item->GetSceneObject().ActiveSelf());
        EXPECT_EQ(item->GetTransform().Parent(), &parent.GetTransform());
        EXPECT_EQ(item->ParentPool, &pool);
    }

    int retrieved = 0, returned = 0, itemReturned = 0;
    pool.OnRetrieve.AddListener([&](GenericPoolable&) { ++retrieved; });
    pool.OnReturn.AddListener([&](GenericPoolable&) { ++returned; });
    GenericPoolable& item = pool.Retrieve();
    item.OnPoolReturned.AddListener([&](PoolableObject&) { ++itemReturned; });
    EXPECT_TRUE(item.GetSceneObject().ActiveSelf());
    EXPECT_EQ(pool.UsedCount(), 1u);
    EXPECT_EQ(retrieved, 1);

    engine::SceneObject& elsewhere = scene.CreateRoot("Elsewhere");
    elsewhere.GetTransform().SetPosition({5, 0, 0});
    // False keeps the local position, so the item moves to world x = 5 with its new parent. The
    // return then changes the parent but holds the world position, which is why 5 is expected
    // below and not 0.
    item.GetTransform().SetParent(&elsewhere.GetTransform(), false);
    item.ReturnToPool();
    EXPECT_FALSE(item.GetSceneObject().ActiveSelf());
    EXPECT_EQ(item.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_FLOAT_EQ(item.GetTransform().Position().x, 5.0f) << "back under the pool's parent where it was";
    EXPECT_EQ(pool.AvailableCount(), 2u);
    EXPECT_EQ(returned, 1);

    item.ReturnToPool(); // not in use: only the item's own notice
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(itemReturned, 2);
    EXPECT_EQ(pool.AvailableCount(), 2u);
}

TEST_F(LegacyPoolTest, ReturnsAboveThePreferredSizeDestroyTheObject) {
    // Nothing is preloaded, so the two retrievals make two copies, one more than PreferredPoolSize
    // allows. Only one survives the two returns.
    Pool pool(bubble.get(), 0, true, &parent.GetTransform());
    pool.PreferredPoolSize = 1;
    GenericPoolable& a = pool.Retrieve();
    GenericPoolable& b = pool.Retrieve();
    pool.Return(a);
    EXPECT_EQ(pool.Count(), 1u);
    pool.Return(b);
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_EQ(pool.AvailableCount(), 1u);
    engine.RunFrame();
    EXPECT_EQ(parent.ChildCount(), 1u);
}

TEST_F(LegacyPoolTest, ClearReturnsEveryItemInUse) {
    // With false the pool may not grow beyond its three items. Three retrievals succeed after
    // Clear and a fourth throws, so Clear neither loses an item nor lists one twice.
    Pool pool(bubble.get(), 3, false);
    (void)pool.Retrieve();
    (void)pool.Retrieve();
    pool.Clear();
    EXPECT_EQ(pool.UsedCount(), 0u);
    EXPECT_EQ(pool.AvailableCount(), 3u);
    (void)pool.Retrieve();
    (void)pool.Retrieve();
    (void)pool.Retrieve();
    EXPECT_THROW((void)pool.Retrieve(), Pool::NoFreeItemsException);
}

TEST_F(LegacyPoolTest, StartOnExpandedObjectsKeepsNewCopiesActiveForOneFrame) {
    // The last argument leaves new copies active while they wait in the pool. The later switch-off
    // has to pass over items that were retrieved in between.
    Pool pool(bubble.get(), 2, true, &parent.GetTransform(), {}, true);
    // This relies on Retrieve not handing out the front item: if waiting were the one taken, it
    // would still be active at the end.
    GenericPoolable* waiting = pool.Available().front();
    EXPECT_TRUE(waiting->GetSceneObject().ActiveSelf());
    GenericPoolable& taken = pool.Retrieve();
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_FALSE(waiting->GetSceneObject().ActiveSelf()) << "switched out of use a frame later";
    EXPECT_TRUE(taken.GetSceneObject().ActiveSelf()) << "retrieved meanwhile: stays in use";
    EXPECT_TRUE(taken.InUse());
}

TEST_F(LegacyPoolTest, ItemsForgetAPoolThatIsGone) {
    auto pool = std::make_unique<Pool>(bubble.get(), 1);
    GenericPoolable& item = pool->Retrieve();
    // The item outlives its pool. Unless the pool clears ParentPool on its way out, the
    // ReturnToPool below would follow a dangling pointer.
    pool.reset();
    EXPECT_EQ(item.ParentPool, nullptr);
    item.ReturnToPool(); // nothing to return to
    EXPECT_TRUE(item.InUse());

    // Also when the pool fails while it preloads.
    int made = 0;
    // The callback throws on the second copy, so the pool never comes into being, yet both copies
    // already hang under parent. Neither may keep a pointer to it.
    EXPECT_THROW(Pool(bubble.get(), 2, true, &parent.GetTransform(),
                      [&](GenericPoolable&) {
                          if (++made == 2) throw std::runtime_error("full");
                      }),
                 std::runtime_error);
    // Asserted first because the loop below would pass without checking anything if there were no
    // children.
    ASSERT_EQ(parent.ChildCount(), 2u);
    for (const auto& child : parent.Children()) EXPECT_EQ(child->GetComponent<GenericPoolable>()->ParentPool, nullptr);
}

} // namespace

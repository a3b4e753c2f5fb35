// The life cycle every current-family pool shares, on a pool of plain items
// the test owns, so it can watch what the pool makes and destroys.
#include "foundation/pools/generic_object_pool.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/capture_log_sink.hpp"
#include "foundation/errors.hpp"
#include "foundation/pools/object_pool.hpp"

namespace {

using veltrane::newobjectpool::GenericObjectPool;

// An item that writes every hook it hears to a shared journal.
struct Bubble : veltrane::newobjectpool::IPoolNotifiable,
                veltrane::IPoolNotifiablePost,
                veltrane::newobjectpool::IPoolReturnable {
    // The journal is borrowed, not owned, so it has to outlive any hook call on the item.
    explicit Bubble(int id, std::vector<std::string>* journal) : id(id), journal(journal) {}
    void PoolInUse(bool inUse) override {
        journal->push_back("PoolInUse " + std::to_string(id) + (inUse ? " true" : " false"));
        // Thrown after the entry is written, so a failing hook still shows in the journal.
        if (failHooks) throw std::runtime_error("popped");
    }
    void PoolInUsePost(bool inUse) override {
        journal->push_back("PoolInUsePost " + std::to_string(id) + (inUse ? " true" : " false"));
    }
    int id;
    std::vector<std::string>* journal;
    bool failHooks = false;
};

// Keeps every item it made alive, and says which ones it destroyed.
class BubblePool final : public GenericObjectPool<Bubble> {
public:
    std::vector<std::string> journal;
    std::vector<int> destroyed;
    // Holding items by pointer keeps their addresses steady while the vector grows, so references
    // handed out by the pool stay usable.
    std::vector<std::unique_ptr<Bubble>> made;
    bool failNextHooks = false;

    BubblePool() {
        OnExpand.AddListener([this](GenericObjectPool&, Bubble& b) { journal.push_back("OnExpand " + std::to_string(b.id)); });
        OnRetrieve.AddListener([this](GenericObjectPool&, Bubble& b) { journal.push_back("OnRetrieve " + std::to_string(b.id)); });
        OnReturn.AddListener([this](GenericObjectPool&, Bubble& b) { journal.push_back("OnReturn " + std::to_string(b.id)); });
    }

protected:
    Bubble& Instantiate() override {
        // The id is worked out before the item is added: with none made it is 0 + 1 = 1. Since the
        // list does not shrink on Destroy, ids are not used twice.
        made.push_back(std::make_unique<Bubble>(static_cast<int>(made.size()) + 1, &journal));
        // The flag is copied at creation, so changing it later does not affect items already made.
        made.back()->failHooks = failNextHooks;
        return *made.back();
    }
    // Just notes the id; the item lives on in made, which lets a test still look at it.
    void Destroy(Bubble& item) override { destroyed.push_back(item.id); }
};

std::vector<int> Ids(const std::vector<Bubble*>& items) {
    std::vector<int> ids;
    for (const Bubble* b : items) ids.push_back(b->id);
    return ids;
}

TEST(GenericObjectPool, PreloadFillsUpToThePreloadAmountOnce) {
    BubblePool pool;
    pool.PreloadAmount = 3;
    pool.Preload();
    EXPECT_EQ(pool.Count(), 3u);
    EXPECT_EQ(pool.Available().size(), 3u);
    // The amount is a level to fill up to, not a number to add: with 3 items present, nothing is
    // missing.
    pool.Preload();
    EXPECT_EQ(pool.Count(), 3u) << "a second Preload adds none";
    EXPECT_EQ(pool.made.size(), 3u);
    EXPECT_EQ(Ids(pool.Pool()), (std::vector<int>{1, 2, 3})) << "enumerated in the order made";
}

TEST(GenericObjectPool, RetrievingFromAnEmptyPoolMakesOneItemAndNotifiesInOrder) {
    BubblePool pool;
    Bubble& item = pool.Retrieve();
    EXPECT_EQ(item.id, 1);
    EXPECT_EQ(pool.Count(), 1u);
    // A new item is first told it is idle, then that it is in use. OnRetrieve falls between the
    // two hooks of the second step, so subscribers run after PoolInUse and before PoolInUsePost.
    EXPECT_EQ(pool.journal, (std::vector<std::string>{"OnExpand 1", "PoolInUse 1 false", "PoolInUsePost 1 false",
                                                      "PoolInUse 1 true", "OnRetrieve 1", "PoolInUsePost 1 true"}));
    pool.journal.clear();
    pool.Return(item);
    EXPECT_EQ(pool.journal, (std::vector<std::string>{"PoolInUse 1 false", "OnReturn 1", "PoolInUsePost 1 false"}));
}

TEST(GenericObjectPool, TheItemReturnedLastIsRetrievedNext) {
    BubblePool pool;
    pool.PreloadAmount = 3;
    pool.Preload();
    Bubble& a = pool.Retrieve();
    Bubble& b = pool.Retrieve();
    pool.Return(a);
    pool.Return(b);
    // The idle items act as a stack: b was returned after a, so b comes out first, and the third
    // preloaded item stays beneath them.
    EXPECT_EQ(&pool.Retrieve(), &b);
    EXPECT_EQ(&pool.Retrieve(), &a);
}

TEST(GenericObjectPool, ReturnsAboveThePreferredAmountAreDestroyed) {
    BubblePool pool;
    pool.PreferredPoolAmount = 2;
    std::vector<Bubble*> out;
    // All four are taken before one is given back, which forces the pool to grow to 4.
    for (int i = 0; i < 4; ++i) out.push_back(&pool.Retrieve());
    for (Bubble* b : out) pool.Return(*b);
    EXPECT_EQ(pool.Count(), 2u);
    // The count is compared before each return: 4 and then 3 are above 2, so items 1 and 2 go; at
    // 2 the limit is no longer exceeded, and 3 and 4 stay.
    EXPECT_EQ(pool.destroyed, (std::vector<int>{1, 2})) << "the first two returns, while the pool was above 2";
    EXPECT_EQ(Ids(pool.Available()), (std::vector<int>{3, 4}));
}

TEST(GenericObjectPool, ReturnWithDestroyAlwaysDestroys) {
    BubblePool pool; // PreferredPoolAmount 0: every item would be kept
    Bubble& item = pool.Retrieve();
    pool.Return(item, true);
    EXPECT_EQ(pool.destroyed, std::vector<int>{1});
    EXPECT_EQ(pool.Count(), 0u);
}

TEST(GenericObjectPool, ReturnAllReturnsOnlyItemsInUseOnceEach) {
    BubblePool pool;
    pool.PreloadAmount = 4;
    pool.Preload();
    (void)pool.Retrieve();
    (void)pool.Retrieve();
    pool.journal.clear();
    pool.ReturnAll();
    // Two of the four items were out, so two notices are expected; the idle ones must not be
    // returned again.
    EXPECT_EQ(std::count_if(pool.journal.begin(), pool.journal.end(), [](const std::string& l) { return l.starts_with("OnReturn"); }), 2);
    EXPECT_TRUE(pool.InUse().empty());
    EXPECT_EQ(pool.Available().size(), 4u);
}

TEST(GenericObjectPool, AnItemHandsItselfBackThroughItsPoolReturnAction) {
    auto pool = std::make_unique<BubblePool>();
    Bubble& first = pool->Retrieve();
    Bubble& second = pool->Retrieve();
    ASSERT_TRUE(second.PoolReturn);
    second.PoolReturn();
    EXPECT_TRUE(pool->destroyed.empty()) << "returned with destroy false: kept";
    EXPECT_EQ(pool->Available(), std::vector<Bubble*>{&second});
    EXPECT_EQ(pool->InUse().size(), 1u);
    EXPECT_TRUE(pool->InUse().contains(&first));

    // The items are moved out first, or they would be deleted along with the pool. Their journal
    // does go with it, so the action called below must not reach a hook.
    auto items = std::move(pool->made);
    pool.reset();
    items[0]->PoolReturn(); // the pool is gone: nothing happens
}

TEST(GenericObjectPool, AFixedPoolOutOfItemsThrowsAndStaysAsItWas) {
    BubblePool pool;
    pool.Expandable = false;
    pool.PreloadAmount = 1;
    pool.Preload();
    Bubble& only = pool.Retrieve();
    try {
        (void)pool.Retrieve();
        FAIL() << "no error";
    } catch (const BubblePool::NoFreeItemsException& e) {
        EXPECT_STREQ(e.what(), "Ran out of unused items to return, increase the preload count or set 'Expandable' to true");
    }
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_EQ(pool.InUse().size(), 1u);
    EXPECT_TRUE(pool.InUse().contains(&only));
}

TEST(GenericObjectPool, HookErrorsAreLoggedAndSubscriberErrorsPassOn) {
    engine::LogCapture log;
    BubblePool pool;
    pool.failNextHooks = true;
    Bubble& item = pool.Retrieve();
    EXPECT_EQ(pool.InUse().size(), 1u) << "the retrieval went on";
    // One failure comes from the idle notice on creation and one from the retrieval, so each
    // message is logged once.
    EXPECT_EQ(log->Count("PoolInUse(false) of a pooled item failed", engine::LogLevel::Error), 1u);
    EXPECT_EQ(log->Count("PoolInUse(true) of a pooled item failed", engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log->Contains("popped"));

    // A subscriber's error is treated differently from a hook's: it reaches whoever called Return.
    pool.OnReturn.AddListener([](GenericObjectPool<Bubble>&, Bubble&) { throw std::logic_error("listener"); });
    EXPECT_THROW(pool.Return(item), std::logic_error);
}

TEST(GenericObjectPool, AnExpansionRefusedByASubscriberLeavesNothingBehind) {
    BubblePool pool;
    // The error strikes after the item is made but before it is handed out, so the pool must drop
    // it from its count and destroy it.
    pool.OnExpand.AddListener([](GenericObjectPool<Bubble>&, Bubble&) { throw std::logic_error("no room"); });
    EXPECT_THROW((void)pool.Retrieve(), std::logic_error);
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_EQ(pool.destroyed, std::vector<int>{1});
}

TEST(GenericObjectPool, ASecondReturnIsIgnored) {
    BubblePool pool;
    Bubble& item = pool.Retrieve();
    pool.Return(item);
    pool.journal.clear();
    pool.Return(item);
    EXPECT_TRUE(pool.journal.empty());
    EXPECT_EQ(pool.Available().size(), 1u);
    // Two retrievals are needed: had the second return listed the item twice, both calls would
    // give the same one.
    Bubble& a = pool.Retrieve();
    Bubble& b = pool.Retrieve();
    EXPECT_NE(&a, &b) << "never handed out twice";
}

TEST(GenericObjectPool, WithoutSetAvailableOnReturnAReturnedItemStaysIdle) {
    BubblePool pool;
    pool.SetAvailableOnReturn = false;
    Bubble& item = pool.Retrieve();
    pool.Return(item);
    EXPECT_TRUE(pool.InUse().empty());
    EXPECT_TRUE(pool.Available().empty());
    EXPECT_EQ(pool.Count(), 1u) << "still owned";
    // Item 1 still counts as owned but is not available, so this call makes item 2.
    EXPECT_NE(&pool.Retrieve(), &item) << "never handed out again";
    pool.journal.clear();
    pool.DestroyAll();
    // Both go, the idle item 1 as well as item 2, which is still in use.
    EXPECT_EQ(pool.destroyed, (std::vector<int>{1, 2}));
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_TRUE(pool.journal.empty()) << "DestroyAll raises nothing";
}

// Counts living objects through construction and destruction. A copy would upset it, because the
// implicit copy constructor adds nothing while the destructor still takes one off.
struct Counted {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};

TEST(ObjectPool, OwnsItsItemsAndDeletesThem) {
    {
        // The inner block ends the pool's life before the last check, with b still in use, so its
        // destructor must delete items that were never returned.
        veltrane::newobjectpool::ObjectPool<Counted> pool;
        pool.PreferredPoolAmount = 1;
        Counted& a = pool.Retrieve();
        Counted& b = pool.Retrieve();
        EXPECT_EQ(Counted::alive, 2);
        // With 2 items against a preferred 1, this return deletes a, and the reference must not be
        // used afterwards.
        pool.Return(a);
        EXPECT_EQ(Counted::alive, 1) << "destroyed above the preferred amount";
        (void)b;
    }
    EXPECT_EQ(Counted::alive, 0) << "the rest go with the pool";
}

} // namespace

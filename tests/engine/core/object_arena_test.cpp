// The object slabs: blocks of one size class are recycled last-freed first,
// larger ones come from the heap, and in the sanitizer build a freed block
// is poisoned, so a use of a destroyed object is reported.
#include "engine/core/object_arena.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/memory_poison.hpp"
#include "engine/core/scene_object.hpp"

namespace {

namespace ObjectArena = engine::ObjectArena;

TEST(ObjectArenaTest, AFreedBlockIsTheNextOneHandedOutOfItsSizeClass) {
    void* first = ObjectArena::Allocate(40);
    void* second = ObjectArena::Allocate(48); // the same 48-byte class
    ASSERT_NE(first, second);
    ObjectArena::Free(first, 40);
    EXPECT_EQ(ObjectArena::Allocate(33), first) << "reused, not carved anew";
    void* other = ObjectArena::Allocate(200);
    EXPECT_NE(other, first) << "another class never takes it";
    ObjectArena::Free(first, 33);
    ObjectArena::Free(second, 48);
    ObjectArena::Free(other, 200);
}

TEST(ObjectArenaTest, BlocksAreAlignedDistinctAndWholeAcrossSlabs) {
    // More than one 64 KiB slab of 112-byte blocks, each written in full.
    std::set<std::uintptr_t> seen;
    std::vector<void*> blocks;
    for (int i = 0; i < 1200; ++i) {
        void* block = ObjectArena::Allocate(112);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
        std::memset(block, i & 0xFF, 112);
        EXPECT_TRUE(seen.insert(reinterpret_cast<std::uintptr_t>(block)).second) << "handed out twice";
        blocks.push_back(block);
    }
    for (int i = 0; i < 1200; ++i) EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[111], i & 0xFF) << "overlapping blocks";
    for (void* block : blocks) ObjectArena::Free(block, 112);
}

TEST(ObjectArenaTest, LargeAndEmptyRequestsAreServed) {
    void* large = ObjectArena::Allocate(ObjectArena::kLargest + 1);
    std::memset(large, 0, ObjectArena::kLargest + 1);
    ObjectArena::Free(large, ObjectArena::kLargest + 1);
    void* empty = ObjectArena::Allocate(0);
    EXPECT_NE(empty, nullptr);
    ObjectArena::Free(empty, 0);
    ObjectArena::Free(nullptr, 64); // nothing to give back
}

#if ENGINE_ADDRESS_SANITIZER

class Counter final : public engine::Component {
    ENGINE_OBJECT(Counter, engine::Component)

public:
    int count = 0;
};

class ObjectArenaDeathTest : public ::testing::Test {
protected:
    ObjectArenaDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ObjectArenaDeathTest, TouchingAFreedBlockIsReported) {
    auto* block = static_cast<int*>(ObjectArena::Allocate(64));
    *block = 1;
    ObjectArena::Free(block, 64);
    EXPECT_DEATH(
        {
            volatile int* stale = block;
            (void)*stale;
        },
        "use-after-poison");
}

TEST_F(ObjectArenaDeathTest, UsingADestroyedComponentIsReported) {
    engine::Engine engine;
    engine::SceneObject& object = engine.Scenes().ActiveScene().CreateRoot("Counted");
    Counter* counter = object.AddComponent<Counter>();
    engine::Destroy(&object);
    engine.RunFrame(); // the object and its component go at the end of the frame
    EXPECT_DEATH(
        {
            volatile int* stale = &counter->count;
            (void)*stale;
        },
        "use-after-poison");
}

#endif

} // namespace

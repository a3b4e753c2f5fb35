// The coroutine frame lists: blocks are recycled per size class, and in the
// sanitizer build a block waiting in a list is poisoned, so a touch of a
// finished task's frame is reported.
#include "engine/tasks/frame_pool.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/memory_poison.hpp"
#include "engine/tasks/frame_task.hpp"
#include "engine/tasks/waits.hpp"
#include "frame_driver.hpp"

namespace {

using engine::task_detail::AllocateBlock;
using engine::task_detail::FreeBlock;

TEST(FramePoolTest, AFreedBlockComesBackForTheNextFrameOfItsSizeClass) {
    void* frame = AllocateBlock(200);
    std::memset(frame, 0xAB, 200);
    FreeBlock(frame, 200);
    EXPECT_EQ(AllocateBlock(256), frame) << "200 and 256 bytes share the 256-byte class";
    void* smaller = AllocateBlock(64);
    EXPECT_NE(smaller, frame);
    FreeBlock(frame, 256);
    FreeBlock(smaller, 64);
}

TEST(FramePoolTest, FramesBeyondThePooledSizesAndEmptyRequestsAreServed) {
    void* huge = AllocateBlock(64 * 1024);
    std::memset(huge, 0, 64 * 1024);
    FreeBlock(huge, 64 * 1024);
    void* empty = AllocateBlock(0);
    EXPECT_NE(empty, nullptr);
    FreeBlock(empty, 0);
    FreeBlock(nullptr, 64);
}

#if ENGINE_ADDRESS_SANITIZER

// A task whose parameter lives in its frame across a suspension, and tells
// where.
engine::FrameTask<int> HoldInFrame(int value, const int** where) {
    *where = &value;
    co_await engine::NextFrame();
    co_return value;
}

class FramePoolDeathTest : public ::testing::Test {
protected:
    FramePoolDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(FramePoolDeathTest, TouchingAFreedBlockIsReported) {
    auto* block = static_cast<int*>(AllocateBlock(128));
    *block = 1;
    FreeBlock(block, 128);
    EXPECT_DEATH(
        {
            volatile int* stale = block;
            (void)*stale;
        },
        "use-after-poison");
}

TEST_F(FramePoolDeathTest, ReadingAFinishedTasksFrameIsReported) {
    tasks_test::FrameDriver driver;
    const int* inFrame = nullptr;
    {
        engine::FrameTask<int> task = HoldInFrame(41, &inFrame);
        driver.RunFrame();
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.GetResult(), 41);
        EXPECT_EQ(*inFrame, 41) << "alive while the task is held";
    }
    EXPECT_DEATH(
        {
            const volatile int* stale = inFrame;
            (void)*stale;
        },
        "use-after-poison");
}

#endif

} // namespace

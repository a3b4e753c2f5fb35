// The scheduler's own duties: shutting down cleanly.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/tasks/frame_task.hpp"
#include "engine/tasks/waits.hpp"
#include "frame_driver.hpp"

namespace {

using namespace std::chrono_literals;
using engine::FrameTask;
using engine::TaskStatus;

// Destroys a scheduler under a coroutine that sits in an hour-long delay: the delay throws
// OperationCancelledError, the coroutine catches it and counts it, and its next wait is refused,
// so the task ends Cancelled and does not reach co_return.
FrameTask<int> WaitsThenWaitsAgain(int* cleanups) {
    try {
        co_await engine::Delay(1h);
    } catch (const engine::OperationCancelledError&) {
        ++*cleanups;
    }
    co_await engine::NextFrame();  // refused during shutdown: cancelled at once
    co_return 1;
}

TEST(TaskScheduler, DestroyingItCancelsEveryWaitAndRefusesNewOnes) {
    int cleanups = 0;
    // Declared outside the block so that the handle outlives the scheduler.
    FrameTask<int> task;
    engine::TaskScheduler* seen = nullptr;
    {
        tasks_test::FrameDriver loop;
        task = WaitsThenWaitsAgain(&cleanups);
        loop.RunFrame();
        seen = engine::TaskScheduler::Current();
        EXPECT_EQ(seen, &loop.scheduler);
    }
    EXPECT_EQ(cleanups, 1);
    EXPECT_EQ(task.Status(), TaskStatus::Cancelled);
    EXPECT_EQ(engine::TaskScheduler::Current(), nullptr);
}

} // namespace

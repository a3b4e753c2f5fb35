// Switching to a worker thread and back.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/tasks/frame_task.hpp"
#include "engine/tasks/switch_to_worker.hpp"
#include "engine/tasks/waits.hpp"
#include "frame_driver.hpp"

namespace {

using engine::FramePhase;
using engine::FrameTask;
using engine::TaskStatus;
using tasks_test::FrameDriver;
using tasks_test::Moment;

// Sends coroutines to a worker thread while the test thread keeps running frames, which is what
// brings them back. RoundTrip notes in a Trip where it ran on either side of the switch. Trip has
// no lock: the worker writes its part before switching back, and the test reads it after the task
// has ended.
struct Trip {
    std::thread::id worker;
    std::thread::id back;
    Moment backAt{};
};

FrameTask<int> RoundTrip(FrameDriver* loop, Trip* trip) {
    co_await engine::SwitchToWorker();
    trip->worker = std::this_thread::get_id();
    int sum = 0;
    for (int i = 1; i <= 100; ++i) sum += i;
    co_await engine::SwitchToMainThread(FramePhase::LateUpdate);
    trip->back = std::this_thread::get_id();
    // Taken on the main thread, after the switch, where the driver's frame and phase can be read.
    trip->backAt = loop->Now();
    co_return sum;
}

// Runs frames until `done` or a few seconds of real time have passed.
template <class Done>
void RunUntil(FrameDriver& loop, Done done) {
    // Without a limit, a coroutine that did not come back would hang the run; with it, the
    // caller's check of the status fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        loop.RunFrame();
        // Gives the worker real time to work, as virtual frames pass much faster.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(SwitchToWorker, RunsOnAWorkerThreadAndComesBackInTheNamedPhase) {
    FrameDriver loop;
    Trip trip;
    FrameTask<int> task = RoundTrip(&loop, &trip);
    RunUntil(loop, [&] { return task.IsCompleted(); });
    ASSERT_EQ(task.Status(), TaskStatus::Succeeded);
    // 1 + 2 + ... + 100 = 100 * 101 / 2.
    EXPECT_EQ(task.GetResult(), 5050);
    EXPECT_NE(trip.worker, std::this_thread::get_id());
    EXPECT_EQ(trip.back, std::this_thread::get_id());
    EXPECT_EQ(tasks_test::PhaseName(trip.backAt.phase), "LateUpdate");
}

// Ends without switching back, so the result is produced off the main thread.
FrameTask<std::thread::id> EndOnWorker() {
    co_await engine::SwitchToWorker();
    co_return std::this_thread::get_id();
}

TEST(SwitchToWorker, ATaskThatEndsOnAWorkerFinishesOnTheMainThread) {
    FrameDriver loop;
    std::thread::id resumedOn;
    auto waiter = [](std::thread::id* resumedOn) -> FrameTask<std::thread::id> {
        std::thread::id worker = co_await EndOnWorker();
        *resumedOn = std::this_thread::get_id();
        co_return worker;
    };
    FrameTask<std::thread::id> task = waiter(&resumedOn);
    RunUntil(loop, [&] { return task.IsCompleted(); });
    ASSERT_EQ(task.Status(), TaskStatus::Succeeded);
    EXPECT_NE(task.GetResult(), std::this_thread::get_id());
    // The waiter did not ask for a switch, yet it must resume on the thread that runs the frames.
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(SwitchToWorker, DestroyingTheSchedulerCancelsAWorkerTaskOnItsWayBack) {
    FrameTask<int> task;
    // Outlives the driver, because the worker may still write to it until the workers are joined.
    Trip trip;
    {
        FrameDriver loop;
        // No frame is run, so the switch back to LateUpdate cannot be completed.
        task = RoundTrip(&loop, &trip);
    }  // joins the workers, then cancels the wait for the main thread
    EXPECT_EQ(task.Status(), TaskStatus::Cancelled);
}

} // namespace

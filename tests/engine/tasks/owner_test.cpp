// Owned tasks and routines: a coroutine whose owner is destroyed stops where
// it waits and never touches the owner again.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/tasks/completion_source.hpp"
#include "engine/tasks/destroy_token.hpp"
#include "engine/tasks/frame_routine.hpp"
#include "engine/tasks/frame_task.hpp"
#include "engine/tasks/waits.hpp"
#include "frame_driver.hpp"

namespace {

using namespace std::chrono_literals;
using engine::CompletionSource;
using engine::FrameTask;
using engine::TaskStatus;
using tasks_test::FrameDriver;

// Every step reads and writes the object itself, so a resumption after its
// death is a use after free (caught by the sanitizer build) as well as a
// wrong count.
class Walker : public engine::NamedObject {
public:
    explicit Walker(int* steps) : steps_(steps) {}

    FrameTask<void> WalkEveryFrame() {
        for (;;) {
            co_await engine::NextFrame();
            Step();
        }
    }
    FrameTask<int> WaitFor(FrameTask<int> signal) {
        const int value = co_await std::move(signal);
        Step();
        co_return value;
    }
    FrameTask<void> WalkTwiceNested() {
        co_await WalkEveryFrame();
        Step();
    }
    engine::FrameRoutine Patrol() {
        for (;;) {
            Step();
            co_await engine::Delay(100ms);
        }
    }

    void Step() {
        ++walked_;
        ++*steps_;
    }

private:
    int* steps_;
    int walked_ = 0;
};

// Not a member, but the first parameter: owned all the same.
FrameTask<void> Accompany(Walker& walker) {
    for (;;) {
        co_await engine::NextFrame();
        walker.Step();
    }
}

template <class T>
FrameTask<T> Relay(FrameTask<T> inner, bool* resumed) {
    try {
        if constexpr (std::is_void_v<T>) co_await std::move(inner);
        else co_return co_await std::move(inner);
    } catch (...) {
        *resumed = true;
        throw;
    }
}

TEST(OwnedTask, StopsWhenItsOwnerIsDestroyedAndItsWaiterHearsOfItInTheFrameLoop) {
    FrameDriver loop;
    int steps = 0;
    auto walker = std::make_unique<Walker>(&steps);
    bool relayResumed = false;
    FrameTask<void> relay = Relay(walker->WalkEveryFrame(), &relayResumed);
    FrameTask<void> alongside = Accompany(*walker);
    loop.RunFrames(2);
    EXPECT_EQ(steps, 4);

    walker.reset();
    EXPECT_EQ(alongside.Status(), TaskStatus::Cancelled);
    EXPECT_FALSE(relayResumed);  // not inside the destruction
    loop.RunFrames(5);
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(relayResumed);
    EXPECT_EQ(relay.Status(), TaskStatus::Cancelled);
    EXPECT_THROW(relay.GetResult(), engine::OperationCancelledError);
}

TEST(OwnedTask, AnOwnedTaskWaitingForAnotherTaskIsNotResumedWhenThatEnds) {
    FrameDriver loop;
    int steps = 0;
    auto walker = std::make_unique<Walker>(&steps);
    CompletionSource<int> signal;
    FrameTask<int> waiting = walker->WaitFor(signal.Task());
    walker.reset();
    EXPECT_EQ(waiting.Status(), TaskStatus::Cancelled);
    EXPECT_TRUE(signal.TrySetResult(1));
    loop.RunFrame();
    EXPECT_EQ(steps, 0);
}

TEST(OwnedTask, NestedTasksOfOneOwnerAllStop) {
    FrameDriver loop;
    int steps = 0;
    auto walker = std::make_unique<Walker>(&steps);
    FrameTask<void> outer = walker->WalkTwiceNested();
    loop.RunFrames(3);
    EXPECT_EQ(steps, 3);
    walker.reset();
    loop.RunFrames(3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(outer.Status(), TaskStatus::Cancelled);
}

// The owner is the first parameter, so this is a free function: a lambda's
// first parameter is its closure, and a lambda coroutine has no owner.
FrameTask<void> DestroyOwnerThenWait(Walker& walker, int* steps) {
    co_await engine::NextFrame();
    delete &walker;
    ++*steps;  // still running: the stop comes at the next wait
    co_await engine::NextFrame();
    ++*steps;
}

TEST(OwnedTask, ATaskThatDestroysItsOwnerStopsAtItsNextWait) {
    FrameDriver loop;
    int steps = 0;
    FrameTask<void> task = DestroyOwnerThenWait(*new Walker(&steps), &steps);
    loop.RunFrames(3);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(task.Status(), TaskStatus::Cancelled);
}

TEST(OwnedRoutine, StopsWithTheObjectItRunsOnAndWithTheObjectItBelongsTo) {
    FrameDriver loop;
    int steps = 0;
    auto host = std::make_unique<Walker>(&steps);
    auto owner = std::make_unique<Walker>(&steps);
    engine::RoutineHandle onHost = engine::StartRoutine(owner->Patrol(), host.get());
    EXPECT_EQ(steps, 1);
    loop.RunFrames(7);  // 100 ms at 60 Hz
    EXPECT_EQ(steps, 2);
    host.reset();
    EXPECT_FALSE(onHost.IsRunning());

    engine::RoutineHandle own = engine::StartRoutine(owner->Patrol());
    owner.reset();
    EXPECT_FALSE(own.IsRunning());
    loop.RunFrames(20);
    EXPECT_EQ(steps, 3);
}

TEST(CancelOnDestroy, CancelsTheTokenWhenTheObjectGoes) {
    FrameDriver loop;
    int steps = 0;
    auto walker = std::make_unique<Walker>(&steps);
    engine::CancellationToken token = engine::CancelOnDestroy(*walker);
    auto wait = [](engine::CancellationToken t) -> FrameTask<void> {
        co_await engine::Delay(1h, engine::TimeKind::Game, engine::FramePhase::Update, t);
    };
    FrameTask<void> task = wait(token);
    walker.reset();
    EXPECT_TRUE(token.IsCancellationRequested());
    loop.RunFrame();
    EXPECT_EQ(task.Status(), TaskStatus::Cancelled);
}

// The same with a real component in a running engine, whose frame loop
// drives its own scheduler.
class Pacer : public engine::Component {
    ENGINE_OBJECT(Pacer, engine::Component)

public:
    FrameTask<void> Pace(int* steps) {
        for (;;) {
            co_await engine::NextFrame();
            ++paced;
            *steps = paced;
        }
    }
    int paced = 0;
};

TEST(OwnedTask, AComponentDestroyedAtTheEndOfAFrameStopsItsTask) {
    engine::Engine eng;
    ASSERT_EQ(engine::TaskScheduler::Current(), &eng.Tasks());
    engine::Scene& scene = eng.Scenes().CreateScene("test");
    auto root = std::make_unique<engine::SceneObject>("pacer");
    Pacer* pacer = root->AddComponent<Pacer>();
    scene.AdoptRoot(std::move(root));
    int steps = 0;
    FrameTask<void> task = pacer->Pace(&steps);
    eng.RunFrame();
    eng.RunFrame();
    EXPECT_EQ(steps, 2);

    engine::Destroy(pacer);
    EXPECT_EQ(task.Status(), TaskStatus::Pending);  // still there until the end of the frame
    eng.RunFrame();
    EXPECT_EQ(task.Status(), TaskStatus::Cancelled);
    eng.RunFrame();
    EXPECT_EQ(steps, 3);
}

} // namespace

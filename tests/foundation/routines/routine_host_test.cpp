// RoutineHost: routines run for static code, listed until they end.
#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/tasks/waits.hpp"
#include "engine_loop.hpp"
#include "foundation/routines/routine_host.hpp"

namespace {

using routines_test::EngineLoop;
using veltrane::RoutineHost;

// Checks the static list of running routines kept by RoutineHost, using a coroutine that adds one
// tick per frame and ends at once for a count of 0. Run starts a routine and lists it until it
// ends. Each test calls Clear first because the list is not tied to one engine.
engine::FrameRoutine Frames(int count, int* ticks) {
    for (int i = 0; i < count; ++i) {
        co_await engine::NextFrame();
        ++*ticks;
    }
}

TEST(RoutineHost, ListsARoutineUntilItEnds) {
    EngineLoop loop;
    RoutineHost::Clear();
    int ticks = 0;
    engine::RoutineHandle a = RoutineHost::Run(Frames(2, &ticks));
    engine::RoutineHandle b = RoutineHost::Run(Frames(5, &ticks));
    EXPECT_EQ(RoutineHost::RunningRoutineCount(), 2u);
    EXPECT_EQ(RoutineHost::host->GetSceneObject().GetName(), "RoutineHost");
    loop.RunFrames(2);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_EQ(RoutineHost::RunningRoutineCount(), 1u);
    loop.RunFrames(3);
    EXPECT_EQ(RoutineHost::RunningRoutineCount(), 0u);
    EXPECT_EQ(ticks, 7);
    EXPECT_FALSE(b.IsRunning());
}

TEST(RoutineHost, ARoutineThatEndsAtOnceIsNotLeftListed) {
    EngineLoop loop;
    RoutineHost::Clear();
    int ticks = 0;
    // The body finishes inside Run, so the host must cope with a routine that is over before it
    // could be listed.
    engine::RoutineHandle done = RoutineHost::Run(Frames(0, &ticks));
    EXPECT_FALSE(done.IsRunning());
    EXPECT_EQ(RoutineHost::RunningRoutineCount(), 0u);
}

TEST(RoutineHost, ClearForgetsTheHandlesButTheRoutinesRunOn) {
    EngineLoop loop;
    RoutineHost::Clear();
    int ticks = 0;
    engine::RoutineHandle h = RoutineHost::Run(Frames(3, &ticks));
    RoutineHost::Clear();
    EXPECT_EQ(RoutineHost::RunningRoutineCount(), 0u);
    loop.RunFrames(3);
    EXPECT_EQ(ticks, 3);
    // The routine ended after its entry had been dropped, which must not disturb the count.
    EXPECT_EQ(RoutineHost::RunningRoutineCount(), 0u);
    EXPECT_FALSE(h.IsRunning());
}

} // namespace

// The clock's settings keep to ranges in which a frame always ends, and a
// frame runs a bounded number of physics steps whatever the settings.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/errors.hpp"
#include "engine/time/time.hpp"

namespace {

using engine::Time;
using engine::TimeLimits;

// One frame's physics steps, run as the frame loop runs them, with a
// ceiling far above the cap so that a stalled frame fails instead of hanging.
int FixedStepsOfOneFrame(Time& time) {
    constexpr int kCeiling = 10 * TimeLimits::kMaxFixedStepsPerFrame;
    time.BeginFrame();
    int steps = 0;
    while (time.FixedStepDue() && steps < kCeiling) {
        time.BeginFixedStep();
        time.EndFixedStep();
        ++steps;
    }
    return steps;
}

TEST(TimeTest, SettingsThatWouldStallTheFrameLoopAreRefusedWithTheirRange) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        std::string name;
        std::function<void(Time&)> set;
        std::string range;
    };
    const std::vector<Case> cases = {
        {"time scale 1e30", [](Time& t) { t.SetTimeScale(1e30f); }, "from 0 to 100"},
        {"time scale 101", [](Time& t) { t.SetTimeScale(101.0f); }, "from 0 to 100"},
        {"time scale -1", [](Time& t) { t.SetTimeScale(-1.0f); }, "from 0 to 100"},
        {"time scale NaN", [=](Time& t) { t.SetTimeScale(kNaN); }, "from 0 to 100"},
        {"time scale infinity", [=](Time& t) { t.SetTimeScale(kInfinity); }, "from 0 to 100"},
        {"fixed step 1e-30", [](Time& t) { t.SetFixedDeltaTime(1e-30); }, "from 0.0001 to 1"},
        {"fixed step 0", [](Time& t) { t.SetFixedDeltaTime(0.0); }, "from 0.0001 to 1"},
        {"fixed step 1e30", [](Time& t) { t.SetFixedDeltaTime(1e30); }, "from 0.0001 to 1"},
        {"fixed step NaN", [=](Time& t) { t.SetFixedDeltaTime(kNaN); }, "from 0.0001 to 1"},
        {"maximum step 1e30", [](Time& t) { t.SetMaximumDeltaTime(1e30); }, "from 0.0001 to 10"},
        {"particle step -1", [](Time& t) { t.SetMaximumParticleDeltaTime(-1.0); }, "from 0.0001 to 10"},
        {"capture step 1e30", [](Time& t) { t.SetCaptureDeltaTime(1e30); }, "from 0.0001 to 1"},
        {"capture step 1e-30", [](Time& t) { t.SetCaptureDeltaTime(1e-30); }, "from 0.0001 to 1"},
        {"capture step -1", [](Time& t) { t.SetCaptureDeltaTime(-1.0); }, "from 0.0001 to 1"},
        {"capture rate 2147483647", [](Time& t) { t.SetCaptureFramerate(2147483647); }, "from 0 (no capture) to 10000"},
        {"capture rate -1", [](Time& t) { t.SetCaptureFramerate(-1); }, "from 0 (no capture) to 10000"},
    };
    for (const Case& c : cases) {
        engine::VirtualClock clock;
        Time time(clock);
        try {
            c.set(time);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const engine::ArgumentOutOfRangeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.range), std::string::npos) << c.name << ": " << e.what();
        }
        EXPECT_EQ(FixedStepsOfOneFrame(time), 0) << c.name << ": the first frame has no time to step";
        EXPECT_LE(FixedStepsOfOneFrame(time), 1) << c.name << ": the settings were left as they were";
    }
}

TEST(TimeTest, TheEdgesOfTheRangesAreAccepted) {
    engine::VirtualClock clock;
    Time time(clock);
    EXPECT_NO_THROW(time.SetTimeScale(0.0f));
    EXPECT_NO_THROW(time.SetTimeScale(TimeLimits::kMaxTimeScale));
    // The console hands float settings on as doubles: 0.0001f is a shade under 0.0001.
    EXPECT_NO_THROW(time.SetFixedDeltaTime(static_cast<float>(TimeLimits::kMinFixedDeltaTime)));
    EXPECT_NO_THROW(time.SetMaximumDeltaTime(static_cast<float>(TimeLimits::kMaxMaximumDeltaTime)));
    EXPECT_NO_THROW(time.SetCaptureDeltaTime(0.0));
    EXPECT_NO_THROW(time.SetCaptureFramerate(TimeLimits::kMaxCaptureFramerate));
    EXPECT_EQ(time.CaptureFramerate(), TimeLimits::kMaxCaptureFramerate);
}

TEST(TimeTest, TheMostStepsTheRangesAllowStayWithinTheCapAndPhysicsFallsBehind) {
    engine::VirtualClock clock(1.0); // one-second frames, a long stall each
    Time time(clock);
    time.SetTimeScale(TimeLimits::kMaxTimeScale);
    time.SetMaximumDeltaTime(TimeLimits::kMaxMaximumDeltaTime);
    time.SetFixedDeltaTime(TimeLimits::kMinFixedDeltaTime);
    (void)FixedStepsOfOneFrame(time);
    for (int frame = 0; frame < 3; ++frame) {
        const int steps = FixedStepsOfOneFrame(time);
        EXPECT_GE(steps, TimeLimits::kMaxFixedStepsPerFrame - 1);
        EXPECT_LE(steps, TimeLimits::kMaxFixedStepsPerFrame + 1);
    }
    // Back to an ordinary pace, the dropped steps are not made up for.
    time.SetTimeScale(1.0f);
    time.SetFixedDeltaTime(0.02);
    clock.SetStep(0.02);
    (void)FixedStepsOfOneFrame(time);
    EXPECT_LE(FixedStepsOfOneFrame(time), 2);
}

TEST(TimeTest, OrdinaryFramesRunEveryStepThatIsDue) {
    engine::VirtualClock clock(0.1);
    Time time(clock);
    time.SetFixedDeltaTime(0.01);
    (void)FixedStepsOfOneFrame(time);
    EXPECT_EQ(FixedStepsOfOneFrame(time), 10);
    time.SetTimeScale(2.0f);
    EXPECT_EQ(FixedStepsOfOneFrame(time), 20);
}

} // namespace

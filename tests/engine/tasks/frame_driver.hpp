// A hand-driven frame loop for task tests: a virtual clock, game time and a
// scheduler made current for the test's lifetime. RunFrame runs the phases
// in the engine's order and remembers which one is running, so coroutines
// can record where they resumed.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/frame_phase.hpp"
#include "engine/tasks/task_scheduler.hpp"
#include "engine/time/clock.hpp"
#include "engine/time/time.hpp"

namespace tasks_test {

struct Moment {
    std::int64_t frame;
    engine::FramePhase phase;
    friend bool operator==(const Moment&, const Moment&) = default;
};

inline std::string PhaseName(engine::FramePhase phase) {
    switch (phase) {
    case engine::FramePhase::FrameStart: return "FrameStart";
    case engine::FramePhase::FixedUpdate: return "FixedUpdate";
    case engine::FramePhase::Update: return "Update";
    case engine::FramePhase::LateUpdate: return "LateUpdate";
    case engine::FramePhase::Render: return "Render";
    case engine::FramePhase::EndOfFrame: return "EndOfFrame";
    }
    return "?";
}

class FrameDriver {
public:
    explicit FrameDriver(double frameSeconds = 1.0 / 60.0) : clock(frameSeconds), time(clock), scheduler(time) {
        engine::TaskScheduler::SetCurrent(&scheduler);
    }

    void RunFrame() {
        time.BeginFrame();
        Run(engine::FramePhase::FrameStart);
        while (time.FixedStepDue()) {
            time.BeginFixedStep();
            Run(engine::FramePhase::FixedUpdate);
            time.EndFixedStep();
        }
        Run(engine::FramePhase::Update);
        Run(engine::FramePhase::LateUpdate);
        Run(engine::FramePhase::EndOfFrame);
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) RunFrame();
    }

    // The frame and the phase running now (or run last).
    [[nodiscard]] Moment Now() const { return {time.FrameCount(), phase}; }

    engine::VirtualClock clock;
    engine::Time time;
    engine::TaskScheduler scheduler;
    engine::FramePhase phase = engine::FramePhase::FrameStart;

private:
    void Run(engine::FramePhase p) {
        phase = p;
        scheduler.RunPhase(p);
    }
};

} // namespace tasks_test

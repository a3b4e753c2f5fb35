// A headless engine with a task scheduler hooked into its frame loop, the
// way the exhibit runs them, for the tests of the process-wide hosts.
#pragma once

#include <cstdint>

#include "engine/core/engine.hpp"
#include "engine/tasks/task_scheduler.hpp"

namespace routines_test {

class EngineLoop {
public:
    EngineLoop() : scheduler(engine.GetTime()) {
        engine::TaskScheduler::SetCurrent(&scheduler);
        for (auto phase : {engine::FramePhase::FrameStart, engine::FramePhase::FixedUpdate, engine::FramePhase::Update,
                           engine::FramePhase::LateUpdate, engine::FramePhase::EndOfFrame})
            engine.Loop().AddHook(phase, [this, phase] { scheduler.RunPhase(phase); });
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
    [[nodiscard]] std::int64_t Frame() const { return const_cast<engine::Engine&>(engine).GetTime().FrameCount(); }

    engine::Engine engine;
    engine::TaskScheduler scheduler;
};

} // namespace routines_test

// A headless engine, whose frame loop drives its own task scheduler, for the
// tests of the process-wide hosts.
#pragma once

#include <cstdint>

#include "engine/core/engine.hpp"

namespace routines_test {

class EngineLoop {
public:
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
    [[nodiscard]] std::int64_t Frame() { return engine.GetTime().FrameCount(); }

    engine::Engine engine;
};

} // namespace routines_test

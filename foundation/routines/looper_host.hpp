// The host of the loopers' tick routines (looper.hpp): a component on the
// persistent scene object "[LooperHost]", made on first use.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace veltrane::looper {

class Looper;

class LooperHost final : public engine::Component {
    ENGINE_OBJECT(LooperHost, engine::Component)

public:
    // The host, made now if absent. Throws InvalidOperationError without a running engine.
    [[nodiscard]] static LooperHost& Instance();
    [[nodiscard]] static std::size_t RunningCount() noexcept { return RunningLoops.size(); }

    // The live host, if any, and the loopers currently running.
    static inline engine::Ref<LooperHost> instance;
    static inline std::vector<Looper*> RunningLoops;
};

} // namespace veltrane::looper

// A looper that raises a serialisable event with the iteration count
// (looper.hpp); its listeners can be wired in the scene.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/event.hpp"
#include "foundation/routines/looper.hpp"

namespace veltrane::looper {

class EventLooper final : public Looper {
public:
    using LoopActionType = engine::Event<std::int64_t>;

    explicit EventLooper(looper::DelayType delayType) : Looper(delayType) {}
    EventLooper(looper::DelayType delayType, std::string name) : Looper(delayType, std::move(name)) {}

    LoopActionType LoopAction;

    void InvokeLoopAction(std::int64_t iterations) override { LoopAction.Invoke(iterations); }
};

} // namespace veltrane::looper

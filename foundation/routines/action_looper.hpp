// A looper that calls a function with the iteration count (looper.hpp).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/routines/looper.hpp"

namespace veltrane::looper {

class ActionLooper final : public Looper {
public:
    explicit ActionLooper(looper::DelayType delayType) : Looper(delayType) {}
    ActionLooper(looper::DelayType delayType, std::string name) : Looper(delayType, std::move(name)) {}

    // Called on each iteration when set.
    std::function<void(std::int64_t)> LoopAction;

    void InvokeLoopAction(std::int64_t iterations) override {
        if (LoopAction) LoopAction(iterations);
    }
};

} // namespace veltrane::looper

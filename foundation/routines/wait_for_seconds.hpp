// A reusable description of a wait of some seconds on the game clock or on
// real time; awaiting it starts a fresh engine wait (engine/tasks/waits.hpp)
// each time, in the Update phase. A negative time waits for the next frame.
#pragma once

#include "engine/tasks/waits.hpp"

namespace veltrane {

class WaitForSeconds {
public:
    // Throws ArgumentOutOfRangeError ("seconds") for not-a-number.
    explicit WaitForSeconds(float seconds, engine::TimeKind clock = engine::TimeKind::Game);

    [[nodiscard]] float Seconds() const noexcept { return seconds_; }
    [[nodiscard]] engine::TimeKind Clock() const noexcept { return clock_; }

    [[nodiscard]] engine::TimeWait operator co_await() const;

private:
    float seconds_;
    engine::TimeKind clock_;
};

} // namespace veltrane

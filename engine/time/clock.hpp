// Where time comes from. The frame loop reads one Clock at the start of each
// frame; every other part of the engine reads the Time that the loop derives
// from it, so tests step the whole engine exactly by driving a VirtualClock.
//
// Clocks measure seconds as double: a float loses millisecond precision after
// a few hours, and the exhibit runs for weeks.
#pragma once

#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;

    // Seconds since the clock was created; never goes backwards.
    [[nodiscard]] virtual double Now() const = 0;

    // Called by the frame loop once at the start of every frame.
    virtual void OnFrameBegin() {}
};

// The machine's monotonic clock.
class SteadyClock final : public Clock {
public:
    SteadyClock() : start_(std::chrono::steady_clock::now()) {}
    [[nodiscard]] double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// A clock that moves only when told: by `Step` seconds at the start of every
// frame, and by any amount through Advance. Headless runs and tests use it,
// so a run is the same however fast the machine is.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double step = 1.0 / 60.0) : step_(step) {}

    [[nodiscard]] double Now() const override { return now_; }
    void OnFrameBegin() override { now_ += step_; }

    void Advance(double seconds) { now_ += seconds; }
    void SetStep(double seconds) { step_ = seconds; }
    [[nodiscard]] double Step() const noexcept { return step_; }

private:
    double now_ = 0.0;
    double step_;
};

} // namespace engine

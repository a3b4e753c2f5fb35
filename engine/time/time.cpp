#include "engine/time/time.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/errors.hpp"

namespace engine {

namespace {

// Throws unless `value` lies in [min, max] (which NaN never does). A value
// typed as a float arrives a few parts in 10^8 off its decimal (0.0001f is
// 0.0000999999974 as a double), so the bounds give that much.
void RequireWithin(double value, double min, double max, std::string_view what) {
    constexpr double kFloatSlack = 1e-7;
    if (value >= min - std::abs(min) * kFloatSlack && value <= max + std::abs(max) * kFloatSlack) return;
    // A float's shortest text is what was typed: 1e-30, not 1.0000000031710769e-30.
    const auto single = static_cast<float>(value);
    const std::string shown = static_cast<double>(single) == value ? fmt::format("{}", single) : fmt::format("{}", value);
    throw ArgumentOutOfRangeError("value", shown, fmt::format("{} must be from {} to {}.", what, min, max));
}

} // namespace

// lastClock_ copies startTime_, which relies on startTime_ being declared first in the class.
Time::Time(Clock& clock) : clock_(&clock), startTime_(clock.Now()), lastClock_(startTime_) {}

void Time::SetTimeScale(float value) {
    RequireWithin(value, 0.0, TimeLimits::kMaxTimeScale, "The time scale");
    timeScale_ = value;
}

void Time::SetFixedDeltaTime(double value) {
    RequireWithin(value, TimeLimits::kMinFixedDeltaTime, TimeLimits::kMaxFixedDeltaTime, "The fixed delta time (seconds)");
    fixedDeltaTime_ = value;
}

void Time::SetMaximumDeltaTime(double value) {
    RequireWithin(value, TimeLimits::kMinMaximumDeltaTime, TimeLimits::kMaxMaximumDeltaTime,
                  "The maximum delta time (seconds)");
    maximumDeltaTime_ = value;
}

void Time::SetMaximumParticleDeltaTime(double value) {
    RequireWithin(value, TimeLimits::kMinMaximumDeltaTime, TimeLimits::kMaxMaximumDeltaTime,
                  "The maximum particle delta time (seconds)");
    maximumParticleDeltaTime_ = value;
}

void Time::SetCaptureDeltaTime(double value) {
    if (value != 0.0)
        RequireWithin(value, TimeLimits::kMinCaptureDeltaTime, TimeLimits::kMaxCaptureDeltaTime,
                      "The capture delta time (seconds, or 0 for none)");
    captureDeltaTime_ = value;
}

int Time::CaptureFramerate() const noexcept {
    // Rounded to a whole rate: a capture delta of 0.03 reads back as 33.
    return captureDeltaTime_ > 0.0 ? static_cast<int>(std::lround(1.0 / captureDeltaTime_)) : 0;
}

void Time::SetCaptureFramerate(int framesPerSecond) {
    if (framesPerSecond < 0 || framesPerSecond > TimeLimits::kMaxCaptureFramerate)
        throw ArgumentOutOfRangeError("framesPerSecond", std::to_string(framesPerSecond),
                                      fmt::format("The capture frame rate must be from 0 (no capture) to {}.",
                                                  TimeLimits::kMaxCaptureFramerate));
    captureDeltaTime_ = framesPerSecond == 0 ? 0.0 : 1.0 / framesPerSecond;
}

void Time::BeginFrame() {
    clock_->OnFrameBegin();
    const double now = clock_->Now();
    double unscaled = captureDeltaTime_ > 0.0 ? captureDeltaTime_ : std::max(0.0, now - lastClock_);
    lastClock_ = now;
    // The first frame has no previous frame to measure against.
    if (frameCount_ == 0 && captureDeltaTime_ <= 0.0) unscaled = 0.0;

    const double scaled = std::min(unscaled, maximumDeltaTime_) * timeScale_;
    unscaledDeltaTime_ = static_cast<float>(unscaled);
    deltaTime_ = static_cast<float>(scaled);
    unscaledTime_ += unscaled;
    time_ += scaled;
    ++frameCount_;

    // Steps due beyond this frame's allowance are dropped (see the header).
    const double backlog = TimeLimits::kMaxFixedStepsPerFrame * fixedDeltaTime_;
    if (time_ - fixedTime_ > backlog) fixedTime_ = time_ - backlog;
}

// Time short of a whole step stays for later frames: with time_ at 0.05 and steps of 0.02, two
// steps run and 0.01 waits.
bool Time::FixedStepDue() const noexcept {
    // A small tolerance keeps float drift from dropping a step that is due
    // exactly now (e.g. 0.02 s frames against a 0.02 s fixed step).
    return timeScale_ > 0.0f && fixedTime_ + fixedDeltaTime_ <= time_ + 1e-9;
}

void Time::BeginFixedStep() noexcept {
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
}

void Time::EndFixedStep() noexcept { inFixedStep_ = false; }

} // namespace engine

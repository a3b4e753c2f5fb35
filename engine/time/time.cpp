/*
 * Turns readings of one clock into per-frame deltas and running totals of scaled and unscaled
 * time, and moves fixed time forward behind the scaled total. BeginFrame has to run first in a
 * frame, because it advances the time_ that FixedStepDue compares with fixedTime_; each
 * BeginFixedStep then closes the gap by one step. The setters check their argument before storing
 * it, so a throw leaves the old setting in place.
 */
#include "engine/time/time.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/errors.hpp"

namespace engine {

namespace {
void RequirePositive(double value, const char* what) {
    if (!(value > 0.0) || !std::isfinite(value))
        throw ArgumentOutOfRangeError("value", std::to_string(value),
                                      std::string(what) + " must be a finite number above 0.");
}
} // namespace

// lastClock_ copies startTime_, which relies on startTime_ being declared first in the class.
Time::Time(Clock& clock) : clock_(&clock), startTime_(clock.Now()), lastClock_(startTime_) {}

void Time::SetTimeScale(float value) {
    if (!(value >= 0.0f) || !std::isfinite(value))
        throw ArgumentOutOfRangeError("value", std::to_string(value),
                                      "The time scale must be a finite number of 0 or more.");
    timeScale_ = value;
}

void Time::SetFixedDeltaTime(double value) {
    RequirePositive(value, "The fixed delta time");
    fixedDeltaTime_ = value;
}

void Time::SetMaximumDeltaTime(double value) {
    RequirePositive(value, "The maximum delta time");
    maximumDeltaTime_ = value;
}

void Time::SetMaximumParticleDeltaTime(double value) {
    RequirePositive(value, "The maximum particle delta time");
    maximumParticleDeltaTime_ = value;
}

void Time::SetCaptureDeltaTime(double value) {
    if (!(value >= 0.0) || !std::isfinite(value))
        throw ArgumentOutOfRangeError("value", std::to_string(value),
                                      "The capture delta time must be a finite number of 0 or more.");
    captureDeltaTime_ = value;
}

int Time::CaptureFramerate() const noexcept {
    // Rounded to a whole rate: a capture delta of 0.03 reads back as 33.
    return captureDeltaTime_ > 0.0 ? static_cast<int>(std::lround(1.0 / captureDeltaTime_)) : 0;
}

void Time::SetCaptureFramerate(int framesPerSecond) {
    if (framesPerSecond < 0)
        throw ArgumentOutOfRangeError("framesPerSecond", std::to_string(framesPerSecond),
                                      "The capture frame rate must be 0 or more.");
    captureDeltaTime_ = framesPerSecond == 0 ? 0.0 : 1.0 / framesPerSecond;
}

void Time::BeginFrame() {
    clock_->OnFrameBegin();
    const double now = clock_->Now();
    double unscaled = captureDeltaTime_ > 0.0 ? captureDeltaTime_ : std::max(0.0, now - lastClock_);
    // Updated during capture too, so switching capture off does not release the clock time that
    // passed meanwhile as one large delta.
    lastClock_ = now;
    // The first frame has no previous frame to measure against.
    if (frameCount_ == 0 && captureDeltaTime_ <= 0.0) unscaled = 0.0;

    // Clamped before scaling: a 2 s stall at scale 0.5 and a maximum of 1/3 adds about 0.167 s of
    // game time, but 2 s of unscaled time.
    const double scaled = std::min(unscaled, maximumDeltaTime_) * timeScale_;
    unscaledDeltaTime_ = static_cast<float>(unscaled);
    deltaTime_ = static_cast<float>(scaled);
    unscaledTime_ += unscaled;
    time_ += scaled;
    ++frameCount_;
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

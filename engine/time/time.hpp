// Game time, real time and the fixed physics step, as the frame loop sees
// them. One Time belongs to one Engine; the loop calls BeginFrame once per
// frame and the fixed-step pair around each physics step.
//
// Conventions: seconds everywhere; "game time" is scaled by TimeScale and
// clamped per frame by MaximumDeltaTime, "unscaled" time is neither scaled
// nor clamped. A time scale of 0 stops game time, fixed steps and anything
// waiting on them, while unscaled time, real time and frames go on.
//
// Every setting keeps to a range (TimeLimits), and the setters throw
// ArgumentOutOfRangeError naming "value" with the range for anything
// outside it, not-a-number included: a time scale of 1e30 or a fixed step
// of 1e-30 s would ask one frame for more physics steps than the machine
// could run in its lifetime. Within the ranges a frame still runs at most
// TimeLimits::kMaxFixedStepsPerFrame physics steps; steps due beyond that
// are dropped, so after a long stall at a high time scale physics falls
// behind game time instead of the frame loop falling behind the clock.
#pragma once

#include <cstdint>

#include "engine/time/clock.hpp"

namespace engine {

struct TimeLimits {
    static constexpr float kMaxTimeScale = 100.0f;
    // Physics steps of 0.1 ms to 1 s.
    static constexpr double kMinFixedDeltaTime = 0.0001;
    static constexpr double kMaxFixedDeltaTime = 1.0;
    // The game-time step one frame may take, and the particle step.
    static constexpr double kMinMaximumDeltaTime = 0.0001;
    static constexpr double kMaxMaximumDeltaTime = 10.0;
    // A captured frame lasts 0.1 ms to 1 s (10000 to 1 frames per second), or 0 for no capture.
    static constexpr double kMinCaptureDeltaTime = 0.0001;
    static constexpr double kMaxCaptureDeltaTime = 1.0;
    static constexpr int kMaxCaptureFramerate = 10000;
    static constexpr int kMaxFixedStepsPerFrame = 1000;
};

class Time {
public:
    explicit Time(Clock& clock);

    // --- read by everyone -------------------------------------------------
    // Scaled seconds of game time since the first frame.
    [[nodiscard]] double TimeSeconds() const noexcept { return inFixedStep_ ? fixedTime_ : time_; }
    // Unscaled seconds since the first frame, advanced once per frame.
    [[nodiscard]] double UnscaledTime() const noexcept { return unscaledTime_; }
    // Seconds since start-up read from the clock right now, not per frame.
    [[nodiscard]] double RealtimeSinceStartup() const { return clock_->Now() - startTime_; }
    // Game seconds of this frame (the fixed step inside a physics step).
    [[nodiscard]] float DeltaTime() const noexcept {
        return inFixedStep_ ? static_cast<float>(fixedDeltaTime_) : deltaTime_;
    }
    // Real seconds of this frame, neither scaled nor clamped.
    [[nodiscard]] float UnscaledDeltaTime() const noexcept { return unscaledDeltaTime_; }
    [[nodiscard]] std::int64_t FrameCount() const noexcept { return frameCount_; }
    [[nodiscard]] double FixedTime() const noexcept { return fixedTime_; }
    [[nodiscard]] bool InFixedTimeStep() const noexcept { return inFixedStep_; }

    // --- settings ---------------------------------------------------------
    [[nodiscard]] float TimeScale() const noexcept { return timeScale_; }
    // 0 to kMaxTimeScale.
    void SetTimeScale(float value);

    // Game seconds between physics steps.
    [[nodiscard]] double FixedDeltaTime() const noexcept { return fixedDeltaTime_; }
    void SetFixedDeltaTime(double value);

    // The longest game step one frame may take; longer stalls are cut so
    // that the game does not leap after a hitch.
    [[nodiscard]] double MaximumDeltaTime() const noexcept { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(double value);

    // The longest step a particle system simulates at once.
    [[nodiscard]] double MaximumParticleDeltaTime() const noexcept { return maximumParticleDeltaTime_; }
    void SetMaximumParticleDeltaTime(double value);

    // When above 0, every frame advances unscaled time by exactly this
    // much, whatever the clock says (frame capture, deterministic replays).
    [[nodiscard]] double CaptureDeltaTime() const noexcept { return captureDeltaTime_; }
    void SetCaptureDeltaTime(double value);
    // The same setting as frames per second; 0 switches capture off. Throws
    // ArgumentOutOfRangeError naming "framesPerSecond".
    [[nodiscard]] int CaptureFramerate() const noexcept;
    void SetCaptureFramerate(int framesPerSecond);

    // --- driven by the frame loop ------------------------------------------
    void BeginFrame();
    // Whether another physics step is due in this frame; the loop calls
    // BeginFixedStep/EndFixedStep around each one.
    [[nodiscard]] bool FixedStepDue() const noexcept;
    void BeginFixedStep() noexcept;
    void EndFixedStep() noexcept;

private:
    Clock* clock_;
    double startTime_;
    double lastClock_;

    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;

    float timeScale_ = 1.0f;
    double fixedDeltaTime_ = 0.02;
    double maximumDeltaTime_ = 1.0 / 3.0;
    double maximumParticleDeltaTime_ = 0.03;
    double captureDeltaTime_ = 0.0;
};

} // namespace engine

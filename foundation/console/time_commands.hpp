// The engine's clock settings, in seconds: "Time.TimeSeconds" (scaled game
// time since start, read only), "Time.TimeScale", "Time.FixedDeltaTime",
// "Time.MaximumDeltaTime", "Time.MaximumParticleDeltaTime",
// "Time.CaptureDeltaTime" and "Time.CaptureFramerate" (frames per second).
// Values outside the clock's ranges (engine::TimeLimits, shown by each
// command's help) fail with the clock's argument error, which names the
// range; so does not-a-number.
#pragma once

#include "engine/console/command_set.hpp"

namespace veltrane::extensions::console {

class TimeCommands {
public:
    static constexpr std::string_view TypeName = "TimeCommands";

    [[nodiscard]] static double TimeSeconds();
    [[nodiscard]] static float TimeScale();
    static void SetTimeScale(float value);
    [[nodiscard]] static float FixedDeltaTime();
    static void SetFixedDeltaTime(float value);
    [[nodiscard]] static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float value);
    [[nodiscard]] static float MaximumParticleDeltaTime();
    static void SetMaximumParticleDeltaTime(float value);
    [[nodiscard]] static float CaptureDeltaTime();
    static void SetCaptureDeltaTime(float value);
    [[nodiscard]] static int CaptureFramerate();
    static void SetCaptureFramerate(int value);

    static void DescribeCommands(engine::console::CommandSetBuilder<TimeCommands>& c);
};

} // namespace veltrane::extensions::console

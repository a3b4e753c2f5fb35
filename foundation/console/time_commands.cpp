#include "foundation/console/time_commands.hpp"

#include <fmt/format.h>

#include "foundation/console/setting_command_support.hpp"

namespace veltrane::extensions::console {

namespace {
using Limits = engine::TimeLimits;
// Looked up on every call and not stored, so a command reaches the engine that is current when it
// runs. Without one, the lookup throws InvalidOperationError.
engine::Time& Clock() { return SettingCommandSupport::CurrentEngine().GetTime(); }
} // namespace

double TimeCommands::TimeSeconds() { return Clock().TimeSeconds(); }
float TimeCommands::TimeScale() { return Clock().TimeScale(); }
// No setter here checks its value; the clock alone decides what it accepts.
void TimeCommands::SetTimeScale(float value) { Clock().SetTimeScale(value); }
// The cast makes the getter return the same type its setter takes; the other delta times do
// likewise.
float TimeCommands::FixedDeltaTime() { return static_cast<float>(Clock().FixedDeltaTime()); }
void TimeCommands::SetFixedDeltaTime(float value) { Clock().SetFixedDeltaTime(value); }
float TimeCommands::MaximumDeltaTime() { return static_cast<float>(Clock().MaximumDeltaTime()); }
void TimeCommands::SetMaximumDeltaTime(float value) { Clock().SetMaximumDeltaTime(value); }
float TimeCommands::MaximumParticleDeltaTime() { return static_cast<float>(Clock().MaximumParticleDeltaTime()); }
void TimeCommands::SetMaximumParticleDeltaTime(float value) { Clock().SetMaximumParticleDeltaTime(value); }
float TimeCommands::CaptureDeltaTime() { return static_cast<float>(Clock().CaptureDeltaTime()); }
void TimeCommands::SetCaptureDeltaTime(float value) { Clock().SetCaptureDeltaTime(value); }
int TimeCommands::CaptureFramerate() { return Clock().CaptureFramerate(); }
void TimeCommands::SetCaptureFramerate(int value) { Clock().SetCaptureFramerate(value); }

void TimeCommands::DescribeCommands(engine::console::CommandSetBuilder<TimeCommands>& c) {
    c.Prefix("Time")
        .Property("TimeSeconds", &TimeCommands::TimeSeconds)
        .Description("Scaled seconds of game time since the start")
        .Property("TimeScale", &TimeCommands::TimeScale, &TimeCommands::SetTimeScale)
        .Description(fmt::format("Game seconds per real second, 0 to {}", Limits::kMaxTimeScale))
        .Property("FixedDeltaTime", &TimeCommands::FixedDeltaTime, &TimeCommands::SetFixedDeltaTime)
        .Description(fmt::format("Seconds between physics steps, {} to {}", Limits::kMinFixedDeltaTime,
                                 Limits::kMaxFixedDeltaTime))
        .Property("MaximumDeltaTime", &TimeCommands::MaximumDeltaTime, &TimeCommands::SetMaximumDeltaTime)
        .Description(fmt::format("The longest game step of one frame in seconds, {} to {}", Limits::kMinMaximumDeltaTime,
                                 Limits::kMaxMaximumDeltaTime))
        .Property("MaximumParticleDeltaTime", &TimeCommands::MaximumParticleDeltaTime,
                  &TimeCommands::SetMaximumParticleDeltaTime)
        .Description(fmt::format("The longest particle step in seconds, {} to {}", Limits::kMinMaximumDeltaTime,
                                 Limits::kMaxMaximumDeltaTime))
        .Property("CaptureDeltaTime", &TimeCommands::CaptureDeltaTime, &TimeCommands::SetCaptureDeltaTime)
        .Description(fmt::format("Seconds each frame counts whatever the clock says, {} to {}, or 0 for none",
                                 Limits::kMinCaptureDeltaTime, Limits::kMaxCaptureDeltaTime))
        .Property("CaptureFramerate", &TimeCommands::CaptureFramerate, &TimeCommands::SetCaptureFramerate)
        .Description(fmt::format("The same as frames per second, 1 to {}, or 0 for none", Limits::kMaxCaptureFramerate));
}

} // namespace veltrane::extensions::console

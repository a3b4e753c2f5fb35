/*
 * Connects the console's time properties to the clock of the running engine. Getters and setters
 * alike fetch that clock through Clock() and hand the call on, keeping no copy of a setting, so
 * the console and the engine cannot disagree about a value. DescribeCommands ties the functions to
 * their console names.
 */
#include "foundation/console/time_commands.hpp"

#include "foundation/console/setting_command_support.hpp"

namespace veltrane::extensions::console {

namespace {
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
    // TimeSeconds is given no setter and so is read only, while the rest pair a getter with a
    // setter. Scripts use the quoted names, so renaming one breaks them.
    c.Prefix("Time")
        .Property("TimeSeconds", &TimeCommands::TimeSeconds)
        .Description("Scaled seconds of game time since the start")
        .Property("TimeScale", &TimeCommands::TimeScale, &TimeCommands::SetTimeScale)
        .Property("FixedDeltaTime", &TimeCommands::FixedDeltaTime, &TimeCommands::SetFixedDeltaTime)
        .Property("MaximumDeltaTime", &TimeCommands::MaximumDeltaTime, &TimeCommands::SetMaximumDeltaTime)
        .Property("MaximumParticleDeltaTime", &TimeCommands::MaximumParticleDeltaTime,
                  &TimeCommands::SetMaximumParticleDeltaTime)
        .Property("CaptureDeltaTime", &TimeCommands::CaptureDeltaTime, &TimeCommands::SetCaptureDeltaTime)
        .Property("CaptureFramerate", &TimeCommands::CaptureFramerate, &TimeCommands::SetCaptureFramerate);
}

} // namespace veltrane::extensions::console

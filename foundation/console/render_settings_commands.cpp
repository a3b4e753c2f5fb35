/*
 * Reads and writes the fog fields of the current renderer's settings from the console. Each getter
 * and setter goes through Settings(), which asks for the renderer again on every call, so nothing
 * is cached between commands. The fog mode travels as an int and is checked on its way in, while
 * the other values are stored as given.
 */
#include "foundation/console/render_settings_commands.hpp"

#include "foundation/console/setting_command_support.hpp"
#include "foundation/errors.hpp"

namespace veltrane::extensions::console {

namespace {
// Returns a reference into the renderer's settings, which is why a plain assignment in the setters
// changes them.
engine::RenderSettings& Settings() { return SettingCommandSupport::CurrentRenderer().Settings(); }
} // namespace

bool RenderSettingsCommands::Fog() { return Settings().Fog; }
void RenderSettingsCommands::SetFog(bool value) { Settings().Fog = value; }
float RenderSettingsCommands::FogDensity() { return Settings().FogDensity; }
void RenderSettingsCommands::SetFogDensity(float value) { Settings().FogDensity = value; }
float RenderSettingsCommands::FogStartDistance() { return Settings().FogStartDistance; }
void RenderSettingsCommands::SetFogStartDistance(float value) { Settings().FogStartDistance = value; }
float RenderSettingsCommands::FogEndDistance() { return Settings().FogEndDistance; }
void RenderSettingsCommands::SetFogEndDistance(float value) { Settings().FogEndDistance = value; }
int RenderSettingsCommands::FogMode() { return static_cast<int>(Settings().Mode); }

void RenderSettingsCommands::SetFogMode(int value) {
    // Checked before the cast, so a rejected number such as 0 or 4 leaves the current mode as it
    // was.
    if (value < 1 || value > 3) throw ArgumentOutOfRangeError("value", std::to_string(value));
    Settings().Mode = static_cast<engine::FogMode>(value);
}

void RenderSettingsCommands::DescribeCommands(engine::console::CommandSetBuilder<RenderSettingsCommands>& c) {
    // Each property pairs a getter with its setter. The numbers in the FogMode description must
    // agree with the range SetFogMode accepts.
    c.Prefix("RenderSettings")
        .Property("Fog", &RenderSettingsCommands::Fog, &RenderSettingsCommands::SetFog)
        .Property("FogDensity", &RenderSettingsCommands::FogDensity, &RenderSettingsCommands::SetFogDensity)
        .Property("FogStartDistance", &RenderSettingsCommands::FogStartDistance, &RenderSettingsCommands::SetFogStartDistance)
        .Property("FogEndDistance", &RenderSettingsCommands::FogEndDistance, &RenderSettingsCommands::SetFogEndDistance)
        .Property("FogMode", &RenderSettingsCommands::FogMode, &RenderSettingsCommands::SetFogMode)
        .Description("Linear: 1\nExponential: 2\nExponentialSquared: 3");
}

} // namespace veltrane::extensions::console

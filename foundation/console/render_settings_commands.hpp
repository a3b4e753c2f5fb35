// The renderer's fog (engine::RenderSettings of the running RenderSystem):
// "RenderSettings.Fog" on or off, "RenderSettings.FogDensity",
// "RenderSettings.FogStartDistance", "RenderSettings.FogEndDistance" and
// "RenderSettings.FogMode" (1 linear, 2 exponential, 3 exponential squared).
// A scene's RenderEnvironment writes its own set when it is enabled, over
// what was typed here.
#pragma once

#include "engine/console/command_set.hpp"

namespace veltrane::extensions::console {

class RenderSettingsCommands {
public:
    static constexpr std::string_view TypeName = "RenderSettingsCommands";

    [[nodiscard]] static bool Fog();
    static void SetFog(bool value);
    [[nodiscard]] static float FogDensity();
    static void SetFogDensity(float value);
    [[nodiscard]] static float FogStartDistance();
    static void SetFogStartDistance(float value);
    [[nodiscard]] static float FogEndDistance();
    static void SetFogEndDistance(float value);
    [[nodiscard]] static int FogMode();
    // Throws ArgumentOutOfRangeError ("value") outside 1..3.
    static void SetFogMode(int value);

    static void DescribeCommands(engine::console::CommandSetBuilder<RenderSettingsCommands>& c);
};

} // namespace veltrane::extensions::console

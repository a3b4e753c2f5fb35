/*
 * Publishes the graphics settings as console properties in one outer set and three nested ones.
 * Vertical sync goes to the display and anti-aliasing to the renderer; the other settings are
 * registered with accessors that call Unsupported, so their names, types and descriptions are
 * present although they hold no value. Nested sets combine their prefix with the parent's, as in
 * "Graphics.Shadows.ShadowDistance". The full name given to AddUnsupported is a separate literal
 * and has to be kept in step with the prefix and the short name.
 */
#include "foundation/console/graphics_commands.hpp"

#include <glm/vec3.hpp>

#include "foundation/console/setting_command_support.hpp"

namespace veltrane::extensions::console {

using SettingCommandSupport::CurrentDisplay;
using SettingCommandSupport::Unsupported;

namespace {

// A read/write setting this engine does not have.
template <class V, class Set>
void AddUnsupported(engine::console::CommandSetBuilder<Set>& c, const char* name, const char* fullName,
                    const char* description = nullptr) {
    // The getter promises a V but has no return statement, so it relies on Unsupported not
    // returning. Both lambdas keep the pointer and not the text, so `fullName` must outlive the
    // command table; the callers pass string literals.
    c.Property(
        name, [fullName]() -> V { Unsupported(fullName); }, [fullName](V) { Unsupported(fullName); });
    // Applies to the property just added, so it has to follow it directly.
    if (description) c.Description(description);
}

} // namespace

// Vsync and VsyncCount are two views of one number. A count of 2 reads as true here, and setting
// Vsync to true writes 1, which replaces that 2.
bool GraphicsCommands::Vsync() { return CurrentDisplay().VSyncCount() > 0; }
void GraphicsCommands::SetVsync(bool value) { CurrentDisplay().SetVSyncCount(value ? 1 : 0); }
int GraphicsCommands::VsyncCount() { return CurrentDisplay().VSyncCount(); }
void GraphicsCommands::SetVsyncCount(int value) { CurrentDisplay().SetVSyncCount(value); }

int GraphicsCommands::RenderingCommands::AntiAliasing() { return SettingCommandSupport::CurrentRenderer().AntiAliasing(); }
void GraphicsCommands::RenderingCommands::SetAntiAliasing(int value) {
    SettingCommandSupport::CurrentRenderer().SetAntiAliasing(value);
}

void GraphicsCommands::DescribeCommands(engine::console::CommandSetBuilder<GraphicsCommands>& c) {
    c.Prefix("Graphics")
        .Property("Vsync", &GraphicsCommands::Vsync, &GraphicsCommands::SetVsync)
        .Property("VsyncCount", &GraphicsCommands::VsyncCount, &GraphicsCommands::SetVsyncCount)
        .Description("Frames per screen refresh, 0 for no vertical sync");
    // The value type is written out because it appears in no parameter and cannot be deduced; the
    // set type comes from the builder.
    AddUnsupported<float>(c, "LodBias", "Graphics.LodBias");
    AddUnsupported<int>(c, "MaximumLodLevel", "Graphics.MaximumLodLevel");
    AddUnsupported<int>(c, "ParticleRaycastBudget", "Graphics.ParticleRaycastBudget");
    AddUnsupported<int>(c, "MaxQueuedFrames", "Graphics.MaxQueuedFrames");
    AddUnsupported<bool>(c, "SoftVegetation", "Graphics.SoftVegetation");
}

void GraphicsCommands::RenderingCommands::DescribeCommands(engine::console::CommandSetBuilder<RenderingCommands>& c) {
    c.Prefix("Rendering").EnclosedBy<GraphicsCommands>();
    AddUnsupported<int>(c, "PixelLightCount", "Graphics.Rendering.PixelLightCount");
    AddUnsupported<int>(c, "TextureQuality", "Graphics.Rendering.TextureQuality", "Full: 0\nHalf: 1\nQuarter: 2\nEighth: 3");
    AddUnsupported<int>(c, "AnisotropicFiltering", "Graphics.Rendering.AnisotropicFiltering",
                        "Disable: 0\nEnable: 1\nForceEnable: 2");
    // The one setting of this set with real accessors, so it bypasses AddUnsupported.
    c.Property("AntiAliasing", &RenderingCommands::AntiAliasing, &RenderingCommands::SetAntiAliasing)
        .Description("Multisample anti-aliasing samples: 1 (off), 2, 4 or 8");
    AddUnsupported<bool>(c, "SoftParticles", "Graphics.Rendering.SoftParticles");
    AddUnsupported<bool>(c, "RealtimeReflectionProbes", "Graphics.Rendering.RealtimeReflectionProbes");
    AddUnsupported<bool>(c, "BillboardsFaceCameraPosition", "Graphics.Rendering.BillboardsFaceCameraPosition");
    AddUnsupported<float>(c, "ResolutionScalingFixedDpiFactor", "Graphics.Rendering.ResolutionScalingFixedDpiFactor");
}

void GraphicsCommands::ShadowCommands::DescribeCommands(engine::console::CommandSetBuilder<ShadowCommands>& c) {
    c.Prefix("Shadows").EnclosedBy<GraphicsCommands>();
    AddUnsupported<int>(c, "ShadowmaskMode", "Graphics.Shadows.ShadowmaskMode", "Shadowmask: 0\nDistanceShadowmask: 1");
    // The set and this setting share a name, so the doubled "Shadows.Shadows" is intended.
    AddUnsupported<int>(c, "Shadows", "Graphics.Shadows.Shadows", "Disable: 0\nHardOnly: 1\nAll: 2");
    AddUnsupported<int>(c, "ShadowResolution", "Graphics.Shadows.ShadowResolution", "Low: 0\nMedium: 1\nHigh: 2\nVery High: 3");
    AddUnsupported<int>(c, "ShadowProjection", "Graphics.Shadows.ShadowProjection", "Close Fit: 0\nStable Fit: 1");
    AddUnsupported<float>(c, "ShadowDistance", "Graphics.Shadows.ShadowDistance");
    AddUnsupported<float>(c, "ShadowNearPlaneOffset", "Graphics.Shadows.ShadowNearPlaneOffset");
    AddUnsupported<int>(c, "ShadowCascades", "Graphics.Shadows.ShadowCascades");
    AddUnsupported<float>(c, "ShadowCascade2Split", "Graphics.Shadows.ShadowCascade2Split");
    // Takes a three-component vector, unlike the single numbers of the other settings in this set.
    AddUnsupported<glm::vec3>(c, "ShadowCascade4Split", "Graphics.Shadows.ShadowCascade4Split");
}

void GraphicsCommands::TextureStreamingCommands::DescribeCommands(
    engine::console::CommandSetBuilder<TextureStreamingCommands>& c) {
    c.Prefix("TextureStreaming").EnclosedBy<GraphicsCommands>();
    AddUnsupported<bool>(c, "Active", "Graphics.TextureStreaming.Active");
    AddUnsupported<bool>(c, "AddAllCameras", "Graphics.TextureStreaming.AddAllCameras");
    AddUnsupported<float>(c, "MemoryBudget", "Graphics.TextureStreaming.MemoryBudget");
    // Registered directly because it is read-only: AddUnsupported would add a setter as well. This
    // getter also depends on Unsupported not returning.
    c.Property("RenderersPerFrame", []() -> int { Unsupported("Graphics.TextureStreaming.RenderersPerFrame"); });
    AddUnsupported<int>(c, "MaxLevelReduction", "Graphics.TextureStreaming.MaxLevelReduction");
    AddUnsupported<int>(c, "MaxIORequests", "Graphics.TextureStreaming.MaxIORequests");
}

} // namespace veltrane::extensions::console

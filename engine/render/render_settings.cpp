/*
 * Registers the fog and ambient fields by name and copies a component's set into its engine's
 * renderer. The copy is by value, so a later edit to the component's Settings shows only once
 * Apply runs again.
 */
#include "engine/render/render_settings.hpp"

#include "engine/render/render_system.hpp"

namespace engine {

void RenderSettings::Describe(TypeBuilder<RenderSettings>& t) {
    // The registered name "FogMode" belongs to the member Mode.
    t.Field("Fog", &RenderSettings::Fog)
        .Field("FogMode", &RenderSettings::Mode)
        .Field("FogColor", &RenderSettings::FogColor)
        .Field("FogDensity", &RenderSettings::FogDensity)
        .Field("FogStartDistance", &RenderSettings::FogStartDistance)
        .Field("FogEndDistance", &RenderSettings::FogEndDistance)
        .Field("AmbientSky", &RenderSettings::AmbientSky)
        .Field("AmbientGround", &RenderSettings::AmbientGround);
}

void RenderEnvironment::Apply() const {
    if (Engine* engine = GetEngine())
        if (RenderSystem* renderer = RenderSystem::Of(*engine)) renderer->Settings() = Settings;
}

void RenderEnvironment::Describe(TypeBuilder<RenderEnvironment>& t) { t.Field("Settings", &RenderEnvironment::Settings); }

} // namespace engine

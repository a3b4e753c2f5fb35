// The scene's look that is not tied to one object: fog and ambient light.
// One set per renderer (RenderSystem::Settings), read by every shader
// through the engine's inputs; a RenderEnvironment component in a scene
// applies its own set when it is enabled.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"

namespace engine {

// The numbers are those of the "RenderSettings.FogMode" console command.
enum class FogMode : std::int32_t { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    static constexpr std::string_view TypeName = "RenderSettings";

    bool Fog = false;
    FogMode Mode = FogMode::ExponentialSquared;
    Color FogColor{0.05f, 0.25f, 0.35f, 1.0f};
    float FogDensity = 0.03f;        // exponential modes, per world unit
    float FogStartDistance = 0.0f;   // linear mode, world units from the camera
    float FogEndDistance = 300.0f;
    Color AmbientSky{0.35f, 0.5f, 0.6f, 1.0f};    // ambient light from above
    Color AmbientGround{0.1f, 0.15f, 0.2f, 1.0f}; // and from below

    static void Describe(TypeBuilder<RenderSettings>& t);
};

class RenderEnvironment final : public Component {
    ENGINE_OBJECT(RenderEnvironment, Component)

public:
    RenderSettings Settings;

    // Writes Settings into the engine's renderer (nothing without one).
    void Apply() const;
    void OnEnable() override { Apply(); }
    static void Describe(TypeBuilder<RenderEnvironment>& t);
};

} // namespace engine

template <>
struct engine::EnumTraits<engine::FogMode> {
    static constexpr std::array Entries{EnumEntry<FogMode>{"Linear", FogMode::Linear},
                                        EnumEntry<FogMode>{"Exponential", FogMode::Exponential},
                                        EnumEntry<FogMode>{"ExponentialSquared", FogMode::ExponentialSquared}};
};

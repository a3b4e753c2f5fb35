// The main light: a directional light shining along its object's forward
// axis (+z), like sunlight from above the water. Shaders get one such light
// (the first enabled one of the engine), with sky and ground ambient light
// from the render settings.
//
// A cookie is a picture projected along the light and multiplied into it;
// on the reef it is a caustics net that drifts, so the sea floor flickers
// with light. Set Cookie to a picture, or CausticsCookie to use the built-in
// caustics pattern. CookieSize is how many world units one repetition of
// the picture covers; CookieSpeed how fast the two layers of the pattern
// drift (per second of unscaled time); CookieStrength how bright the net is.
#pragma once

#include <span>

#include <glm/vec3.hpp>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/render/texture_ref.hpp"

namespace engine {

class Engine;

class Light final : public Component {
    ENGINE_OBJECT(Light, Component)

public:
    ~Light() override;

    Color LightColor = Color::White();
    float Intensity = 1.0f;
    TextureRef Cookie;
    bool CausticsCookie = false;
    float CookieSize = 8.0f;
    float CookieSpeed = 1.0f;
    float CookieStrength = 1.0f;

    // Cookie, or the built-in caustics when CausticsCookie is on and Cookie
    // is unset; none otherwise.
    [[nodiscard]] TextureRef EffectiveCookie() const;
    // The unit direction from the scene towards the light.
    [[nodiscard]] glm::vec3 TowardsLight() const;

    // The engine's main light: its first enabled light, or null.
    [[nodiscard]] static Light* Main(const Engine& engine) noexcept;
    [[nodiscard]] static std::span<Light* const> AllEnabled() noexcept;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<Light>& t);

private:
    bool listed_ = false;
};

} // namespace engine

#include "engine/render/light.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/transform.hpp"
#include "engine/render/procedural_textures.hpp"

namespace engine {

namespace {
std::vector<Light*>& EnabledLights() {
    static std::vector<Light*> lights;
    return lights;
}
} // namespace

Light::~Light() {
    if (listed_) std::erase(EnabledLights(), this);
}

TextureRef Light::EffectiveCookie() const {
    if (Cookie) return Cookie;
    if (CausticsCookie) return SharedCausticsTexture();
    return {};
}

glm::vec3 Light::TowardsLight() const { return -GetTransform().Forward(); }

Light* Light::Main(const Engine& engine) noexcept {
    for (Light* light : EnabledLights())
        if (light->GetEngine() == &engine) return light;
    return nullptr;
}

std::span<Light* const> Light::AllEnabled() noexcept { return EnabledLights(); }

void Light::OnEnable() {
    if (!listed_) EnabledLights().push_back(this);
    listed_ = true;
}

void Light::OnDisable() {
    if (listed_) std::erase(EnabledLights(), this);
    listed_ = false;
}

void Light::Describe(TypeBuilder<Light>& t) {
    t.Field("Color", &Light::LightColor)
        .Field("Intensity", &Light::Intensity)
        .Field("Cookie", &Light::Cookie)
        .Field("CausticsCookie", &Light::CausticsCookie)
        .Field("CookieSize", &Light::CookieSize)
        .Field("CookieSpeed", &Light::CookieSpeed)
        .Field("CookieStrength", &Light::CookieStrength);
}

} // namespace engine

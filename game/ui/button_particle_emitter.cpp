/*
 * Feeds the mean of the object's three local scale axes through a curve into the particle
 * emitter's rate on each update; with the default curve, scale (1, 0.5, 0) averages 0.5 and gives
 * 7.5.
 */
#include "game/ui/button_particle_emitter.hpp"

#include "engine/core/transform.hpp"
#include "engine/render/particle_system.hpp"

namespace project::ui {

void ButtonParticleEmitter::Describe(engine::TypeBuilder<ButtonParticleEmitter>& t) {
    t.Field("Emitter", &ButtonParticleEmitter::Emitter)
        .Field("ScaleVsEmissionRateOverTime", &ButtonParticleEmitter::ScaleVsEmissionRateOverTime);
}

void ButtonParticleEmitter::OnUpdate() {
    engine::ParticleSystem* emitter = Emitter.Get();
    if (!emitter) return;
    const glm::vec3 scale = GetTransform().LocalScale();
    emitter->RateOverTime = ScaleVsEmissionRateOverTime.Evaluate((scale.x + scale.y + scale.z) / 3.0f);
}

} // namespace project::ui

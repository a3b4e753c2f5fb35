// ButtonParticleEmitter: a button that sparkles in proportion to its size,
// so bubbles stream from it while it pops open and stop once it has shrunk
// away. Every frame the emitter's rate over time is
// ScaleVsEmissionRateOverTime at the mean of the object's local scale
// (x + y + z) / 3: with the default curve, 15 particles a second at scale 1
// and none at scale 0.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "game/ui/animation_curve.hpp"

namespace engine {
class ParticleSystem;
}

namespace project::ui {

class ButtonParticleEmitter final : public engine::Component {
    ENGINE_OBJECT(ButtonParticleEmitter, engine::Component)

public:
    engine::Ref<engine::ParticleSystem> Emitter;
    AnimationCurve ScaleVsEmissionRateOverTime = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 15.0f);

    void OnUpdate() override;
    static void Describe(engine::TypeBuilder<ButtonParticleEmitter>& t);
};

} // namespace project::ui

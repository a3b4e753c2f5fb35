/*
 * Scales a button through several sizes and checks after one engine frame that the emission rate
 * of the particle system assigned to its emitter follows.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/particle_system.hpp"
#include "game/ui/button_particle_emitter.hpp"

namespace {

TEST(ButtonParticleEmitterTest, EmitsByTheMeanScale) {
    engine::Engine engine;
    engine::SceneObject& button = engine.Scenes().ActiveScene().CreateRoot("Button");
    auto* emitter = button.AddComponent<project::ui::ButtonParticleEmitter>();
    emitter->Emitter = button.CreateChild("Bubbles").AddComponent<engine::ParticleSystem>();
    // The rate is 15 times the mean of the three axes, held at 15 from a mean of 1 upwards: (1,
    // 0.5, 0) has mean 0.5 and gives 7.5, while (2, 2, 2) gives 15 and not 30.
    const struct {
        glm::vec3 scale;
        float rate;
    } cases[] = {{{1, 1, 1}, 15.0f}, {{0, 0, 0}, 0.0f}, {{0.5f, 0.5f, 0.5f}, 7.5f}, {{1, 0.5f, 0}, 7.5f}, {{2, 2, 2}, 15.0f}};
    for (const auto& c : cases) {
        button.GetTransform().SetLocalScale(c.scale);
        engine.RunFrame();
        EXPECT_FLOAT_EQ(emitter->Emitter->RateOverTime, c.rate) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
}

} // namespace

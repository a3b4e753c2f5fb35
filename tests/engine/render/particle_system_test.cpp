// Particle emitters: emission by rate over time and over distance, the
// particle limit, lifetimes, one-shot systems, determinism and the mesh
// the renderer draws.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/particle_system.hpp"

namespace {

// Drives particle emitters by hand and checks what they hold afterwards. Make puts a playing
// emitter on a new root object, a test changes its settings, and Simulate or Emit then moves it on
// by an exact amount without a frame being run. The results are read from the particle list, the
// count or the mesh. The last test goes through the engine's frame loop instead, to check the
// component's own stepping.
class ParticleSystemTest : public ::testing::Test {
protected:
    // The emitter is already playing when it is returned, so settings a test changes afterwards
    // act on a running system. The limit of 10000 lies far above what these tests emit, so it caps
    // nothing unless a test lowers it.
    engine::ParticleSystem& Make(float rateOverTime, float rateOverDistance = 0.0f) {
        auto* p = scene.CreateRoot("Emitter").AddComponent<engine::ParticleSystem>();
        p->RateOverTime = rateOverTime;
        p->RateOverDistance = rateOverDistance;
        p->StartLifetime = {100.0f, 100.0f}; // nothing dies unless a test says so
        p->MaxParticles = 10000;
        p->Play();
        return *p;
    }
    void Run(engine::ParticleSystem& p, int steps, float step) {
        for (int i = 0; i < steps; ++i) p.Simulate(step);
    }

    engine::Engine engine;
    // Has to stay below engine, because members are initialised in the order they are declared and
    // this one calls into it.
    engine::Scene& scene = engine.Scenes().CreateScene("reef");
};

TEST_F(ParticleSystemTest, RateOverTimeCarriesFractionsAcrossSteps) {
    struct Case {
        float rate;
        int steps;
        float step;
        std::size_t expected;
    };
    // The second case makes 3.5 * 0.5 = 1.75 particles a step, so four steps give 7 only if the
    // remainder is carried; dropping it would give 4. The last case needs 30 particles out of a
    // single step.
    const Case cases[] = {
        {10.0f, 60, 1.0f / 60.0f, 10}, // a sixth of a particle per step adds up exactly
        {3.5f, 4, 0.5f, 7},
        {0.9f, 10, 0.1f, 0},           // not yet one whole particle
        {120.0f, 1, 0.25f, 30},
    };
    for (const Case& c : cases) {
        // A new emitter for each case, so no count or left-over fraction comes in from the case
        // before.
        engine::ParticleSystem& p = Make(c.rate);
        Run(p, c.steps, c.step);
        EXPECT_EQ(p.ParticleCount(), c.expected) << c.rate << " per second, " << c.steps << " steps of " << c.step;
    }
}

TEST_F(ParticleSystemTest, RateOverDistanceFollowsTheObjectsPath) {
    engine::ParticleSystem& p = Make(0.0f, 4.0f);
    engine::Transform& t = p.GetTransform();
    p.Simulate(0.1f); // the first step only notes where it is
    EXPECT_EQ(p.ParticleCount(), 0u);
    for (int i = 1; i <= 10; ++i) {
        // Each move is 0.25 units, which at 4 per unit is one particle a step.
        t.SetPosition({0.25f * i, 0.0f, 0.0f});
        p.Simulate(0.1f);
    }
    EXPECT_EQ(p.ParticleCount(), 10u) << "2.5 units at 4 per unit";
    // The rate over time is zero here, so a long step without movement has nothing to emit from.
    p.Simulate(1.0f);
    EXPECT_EQ(p.ParticleCount(), 10u) << "standing still emits nothing";
}

TEST_F(ParticleSystemTest, MaxParticlesCapsAndTheDeadMakeRoom) {
    engine::ParticleSystem& p = Make(100.0f);
    p.MaxParticles = 25;
    p.StartLifetime = {1.0f, 1.0f};
    // Half a second at 100 per second asks for 50 particles, twice what the limit allows.
    p.Simulate(0.5f);
    EXPECT_EQ(p.ParticleCount(), 25u);
    p.Simulate(0.6f); // the first 25 die (1.1 s old), and 25 new ones fill their places
    EXPECT_EQ(p.ParticleCount(), 25u);
    // Survivors of the first batch would be 1.1 s old, so ages below 1 show that the full count is
    // made of new particles.
    for (const engine::Particle& particle : p.Particles()) EXPECT_LT(particle.age, 1.0f);
    // Emitting directly is held to the same limit as emitting by rate.
    p.Emit(5);
    EXPECT_EQ(p.ParticleCount(), 25u);
}

TEST_F(ParticleSystemTest, AOneShotSystemStopsEmittingAfterItsDurationAndThenEmpties) {
    engine::ParticleSystem& p = Make(10.0f);
    p.Looping = false;
    // Lies between the ninth step (0.9 s) and the tenth (1.0 s), so rounding in the summed steps
    // cannot decide whether the end was reached.
    p.Duration = 0.95f;
    p.StartLifetime = {0.5f, 0.5f};
    Run(p, 10, 0.1f);
    EXPECT_FALSE(p.IsEmitting());
    EXPECT_TRUE(p.IsAlive()) << "the last particles are still rising";
    // Longer than the 0.5 s lifetime, so even the youngest particle dies in this one step.
    p.Simulate(0.6f);
    EXPECT_EQ(p.ParticleCount(), 0u);
    EXPECT_FALSE(p.IsAlive());
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    engine::ParticleSystem& a = Make(20.0f);
    engine::ParticleSystem& b = Make(20.0f);
    // Make has already started both systems, so Play is called again once the seed and the forces
    // are set.
    for (engine::ParticleSystem* p : {&a, &b}) {
        p->NoiseStrength = 0.5f;
        p->Acceleration = {0.0f, 0.2f, 0.0f};
        p->Seed = 42;
        p->Play();
    }
    Run(a, 30, 1.0f / 30.0f);
    Run(b, 30, 1.0f / 30.0f);
    // Has to be an ASSERT: the loop below indexes b with a's count.
    ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
    // Compares exactly, without a tolerance: the same seed and the same steps must repeat the same
    // arithmetic.
    for (std::size_t i = 0; i < a.ParticleCount(); ++i) EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
    // Set up like a and b except for the seed, so a different position can only come from that.
    engine::ParticleSystem& c = Make(20.0f);
    c.NoiseStrength = 0.5f;
    c.Acceleration = {0.0f, 0.2f, 0.0f};
    c.Seed = 43;
    c.Play();
    Run(c, 30, 1.0f / 30.0f);
    EXPECT_NE(a.Particles()[0].position, c.Particles()[0].position);
}

TEST_F(ParticleSystemTest, ParticlesStartInsideTheShapeAndRiseAlongTheirDirection) {
    engine::ParticleSystem& p = Make(0.0f);
    p.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    p.Shape = engine::ParticleShape::Box;
    // Full sizes, not half: 2 units wide around x = 10 allows 9 to 11, hence the limit of 1 below.
    // The zero height keeps all starts at y = 0.
    p.ShapeSize = {2.0f, 0.0f, 2.0f};
    p.Spread = 0.0f;
    p.StartSpeed = {1.0f, 1.0f};
    // No Simulate follows, so the positions read below are still the starting ones.
    p.Emit(50);
    for (const engine::Particle& particle : p.Particles()) {
        EXPECT_LE(std::abs(particle.position.x - 10.0f), 1.0f);
        EXPECT_FLOAT_EQ(particle.position.y, 0.0f);
        EXPECT_NEAR(particle.velocity.y, 1.0f, 1e-5f);
    }
}

TEST_F(ParticleSystemTest, TheDrawnMeshHasAQuadPerParticleFadingAtTheEnds) {
    engine::ParticleSystem& p = Make(0.0f);
    EXPECT_EQ(p.MeshToDraw(), nullptr) << "nothing to draw without particles";
    p.StartLifetime = {2.0f, 2.0f};
    p.StartSize = {0.5f, 0.5f};
    // A share of the lifetime, not seconds: 0.25 of 2 s is 0.5 s, so at an age of 0.25 s the alpha
    // is 0.5.
    p.FadeIn = 0.25f;
    p.Emit(3);
    p.Simulate(0.25f); // an eighth of the way: half faded in
    // The mesh is read only after this call, which prepares it from the particles as they are now.
    p.PrepareForDraw();
    const engine::Mesh* mesh = p.MeshToDraw();
    ASSERT_NE(mesh, nullptr);
    // Three particles with four corners and two triangles each.
    EXPECT_EQ(mesh->VertexCount(), 12u);
    EXPECT_EQ(mesh->TriangleCount(), 6u);
    EXPECT_NEAR(mesh->Data().colors[0].w, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(mesh->Data().normals[0].x, 0.5f) << "the size rides in the normal";
    EXPECT_GT(p.WorldBounds().extents.x, mesh->GetBounds().extents.x) << "bounds hold the quads, not just the centres";
}

// Play is never called here. The 30 stepping frames last 1/60 s each, which at 60 per second is
// one particle a frame.
TEST_F(ParticleSystemTest, TheComponentStepsWithGameTimeAndPlaysOnAwake) {
    auto* p = scene.CreateRoot("Auto").AddComponent<engine::ParticleSystem>();
    p->RateOverTime = 60.0f;
    p->StartLifetime = {100.0f, 100.0f};
    for (int i = 0; i < 31; ++i) engine.RunFrame(); // the first frame starts it, 30 more step it
    EXPECT_EQ(p->ParticleCount(), 30u) << "half a second of the virtual clock at 60 per second";
}

} // namespace

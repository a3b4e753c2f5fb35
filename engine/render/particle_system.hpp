// Particle emitters: bubbles rising from the reef, plankton drifting in
// the light. Each system emits particles at a rate over time and a rate
// over the distance its object moves (a swimming octopus trails bubbles),
// moves them (start speed along a spread of directions, acceleration,
// drag, a slow wandering drift), fades them in and out, and draws them as
// camera-facing quads with its material ("Standard/Particle": Rim 0 soft
// dots, Rim 1 bubbles).
//
// Time flows in through Simulate(deltaTime); the component calls it every
// frame with the frame's game time (or unscaled time, with UseUnscaledTime),
// cut to the engine's longest particle step. Emission keeps the fraction of
// a particle that a step leaves over, so 10 per second over sixty steps of
// 1/60 s is exactly 10. Randomness comes from Seed: the same seed and steps
// give the same particles. Particles past MaxParticles are not emitted.
//
// Angles in degrees; sizes and distances in world units.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/renderer.hpp"

namespace engine {

enum class ParticleShape : std::int32_t {
    Sphere = 0, // inside a ball of radius ShapeSize.x
    Box = 1,    // inside a box of ShapeSize
};

enum class ParticleSpace : std::int32_t {
    World = 0, // particles stay where they were emitted as the object moves
    Local = 1, // particles move with the object
};

struct Particle {
    glm::vec3 position{0.0f}; // in the simulation space
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 0.1f;
    float spin = 0.0f;      // degrees
    float spinSpeed = 0.0f; // degrees per second
    float phase = 0.0f;     // offsets this particle's drift
};

class ParticleSystem final : public Renderer {
    ENGINE_OBJECT(ParticleSystem, Renderer)

public:
    ParticleSystem();
    ~ParticleSystem() override;

    bool PlayOnAwake = true;
    bool Looping = true;
    float Duration = 5.0f; // seconds of emission when not looping
    int MaxParticles = 256;
    float RateOverTime = 10.0f;    // particles per second
    float RateOverDistance = 0.0f; // particles per world unit the object moves
    glm::vec2 StartLifetime{3.0f, 5.0f}; // random between x and y, seconds
    glm::vec2 StartSpeed{0.2f, 0.6f};
    glm::vec2 StartSize{0.05f, 0.12f};
    Color StartColor = Color::White();  // each particle takes a random mix of the two
    Color StartColor2 = Color::White();
    glm::vec2 StartSpin{0.0f, 0.0f};
    glm::vec2 SpinSpeed{0.0f, 0.0f};
    ParticleShape Shape = ParticleShape::Sphere;
    glm::vec3 ShapeSize{0.5f, 0.5f, 0.5f};
    glm::vec3 Direction{0.0f, 1.0f, 0.0f}; // in the object's space
    float Spread = 0.2f;                   // 0: along Direction; 1: any direction
    glm::vec3 Acceleration{0.0f};          // world units per second squared
    float Drag = 0.0f;                     // fraction of the speed lost per second
    float NoiseStrength = 0.0f;            // strength of the wandering drift
    float NoiseFrequency = 0.5f;
    float EndSizeFactor = 1.0f; // size at the end of life, as a factor of the start size
    float FadeIn = 0.1f;        // fractions of the life over which alpha rises and falls
    float FadeOut = 0.3f;
    ParticleSpace Space = ParticleSpace::World;
    int Seed = 1;
    bool UseUnscaledTime = false;

    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    void Clear();
    [[nodiscard]] bool IsEmitting() const noexcept { return emitting_; }
    // Emitting, or particles still alive.
    [[nodiscard]] bool IsAlive() const noexcept { return emitting_ || !particles_.empty(); }

    // Emits `count` particles now (as many as MaxParticles leaves room for).
    void Emit(int count);
    // Advances by `deltaTime` seconds: moves and ages the particles, removes
    // the dead ones, then emits what the rates ask for.
    void Simulate(float deltaTime);

    [[nodiscard]] std::size_t ParticleCount() const noexcept { return particles_.size(); }
    [[nodiscard]] std::span<const Particle> Particles() const noexcept { return particles_; }

    [[nodiscard]] const Mesh* MeshToDraw() const noexcept override;
    [[nodiscard]] glm::mat4 DrawMatrix() const override;
    [[nodiscard]] Bounds WorldBounds() const override;
    void PrepareForDraw() override;

    void OnStart() override;
    void OnUpdate() override;
    static void Describe(TypeBuilder<ParticleSystem>& t);

private:
    [[nodiscard]] float Random01() noexcept;
    [[nodiscard]] float RandomBetween(glm::vec2 range) noexcept;
    [[nodiscard]] glm::vec3 RandomInUnitSphere() noexcept;
    [[nodiscard]] Particle MakeParticle();

    std::vector<Particle> particles_;
    double emitCarry_ = 0.0;
    float playTime_ = 0.0f;
    float driftTime_ = 0.0f;
    bool emitting_ = false;
    std::optional<glm::vec3> lastPosition_;
    std::uint64_t rng_ = 0;
    std::unique_ptr<Mesh> mesh_;
    MeshData scratch_;
};

} // namespace engine

template <>
struct engine::EnumTraits<engine::ParticleShape> {
    static constexpr std::array Entries{EnumEntry<ParticleShape>{"Sphere", ParticleShape::Sphere},
                                        EnumEntry<ParticleShape>{"Box", ParticleShape::Box}};
};
template <>
struct engine::EnumTraits<engine::ParticleSpace> {
    static constexpr std::array Entries{EnumEntry<ParticleSpace>{"World", ParticleSpace::World},
                                        EnumEntry<ParticleSpace>{"Local", ParticleSpace::Local}};
};

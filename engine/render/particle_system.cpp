/*
 * Runs a particle emitter on the CPU and turns its live particles into one mesh of quads. OnUpdate
 * passes a capped frame time to Simulate, which ages and moves particles, erases the expired ones
 * and asks Emit for the whole particles now due; Emit fills them in through MakeParticle. Random
 * values come from the single state rng_, so adding, removing or reordering a draw changes every
 * later particle. PrepareForDraw rebuilds the mesh from particles_, and MeshToDraw and DrawMatrix
 * say what to draw and in which space.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/transform.hpp"

namespace engine {

namespace {
// Added before rounding the carried emission down, so float steps that
// should make a whole particle (six of 1/60 s at 10 per second) do.
constexpr double kEmitTolerance = 1e-6;

std::uint64_t SeedState(int seed) noexcept { return 0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(seed) + 0x51ull); }

float Fade(const Particle& p, float fadeIn, float fadeOut) noexcept {
    const float t = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
    float alpha = 1.0f;
    if (fadeIn > 0.0f) alpha = std::min(alpha, t / fadeIn);
    if (fadeOut > 0.0f) alpha = std::min(alpha, (1.0f - t) / fadeOut);
    return std::clamp(alpha, 0.0f, 1.0f);
}
} // namespace

// Seeds from the default Seed so Emit can draw numbers before any Play; Play seeds again because
// Seed may have changed since.
ParticleSystem::ParticleSystem() : rng_(SeedState(Seed)), mesh_(std::make_unique<Mesh>()) {
    mesh_->SetName("Particles");
}

ParticleSystem::~ParticleSystem() = default;

float ParticleSystem::Random01() noexcept {
    // xorshift64*: small, fast and the same on every machine.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and does
    // not round up to 1.
    return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1u << 24);
}

float ParticleSystem::RandomBetween(glm::vec2 range) noexcept { return range.x + (range.y - range.x) * Random01(); }

// Draws points in the cube from -1 to 1 and keeps the first one inside the ball, which spreads
// them evenly. About half the tries pass, so the number of random draws varies from call to call.
glm::vec3 ParticleSystem::RandomInUnitSphere() noexcept {
    for (;;) {
        const glm::vec3 p(Random01() * 2.0f - 1.0f, Random01() * 2.0f - 1.0f, Random01() * 2.0f - 1.0f);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

// Restarts the random sequence, the timer and the carried fraction, but leaves live particles and
// driftTime_ alone. Forgetting lastPosition_ keeps movement made before the restart from counting
// as distance travelled.
void ParticleSystem::Play() {
    rng_ = SeedState(Seed);
    emitting_ = true;
    playTime_ = 0.0f;
    emitCarry_ = 0.0;
    lastPosition_.reset();
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() {
    particles_.clear();
    emitCarry_ = 0.0;
}

Particle ParticleSystem::MakeParticle() {
    Particle p;
    glm::vec3 local(0.0f);
    if (Shape == ParticleShape::Sphere)
        local = RandomInUnitSphere() * ShapeSize.x;
    else
        local = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * ShapeSize;
    // A zero Direction falls back to up, since normalizing a zero vector gives no usable numbers.
    glm::vec3 direction = glm::length(Direction) > 0.0f ? glm::normalize(Direction) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 wander = RandomInUnitSphere();
    const glm::vec3 mixed = direction + (wander - direction) * std::clamp(Spread, 0.0f, 1.0f);
    // The blend can nearly cancel out when wander points against direction; the unblended
    // direction is kept then.
    if (glm::length(mixed) > 1e-5f) direction = glm::normalize(mixed);
    const glm::vec3 velocity = direction * RandomBetween(StartSpeed);
    // World particles are converted once, here, so later moves of the object do not touch them.
    // Local ones stay in object space and DrawMatrix places them.
    if (Space == ParticleSpace::World) {
        const Transform& t = GetTransform();
        p.position = t.TransformPoint(local);
        p.velocity = t.TransformDirection(velocity);
    } else {
        p.position = local;
        p.velocity = velocity;
    }
    // The floor of a millisecond keeps the lifetime above zero, as the age / lifetime divisions
    // need.
    p.lifetime = std::max(RandomBetween(StartLifetime), 1e-3f);
    p.startSize = RandomBetween(StartSize);
    p.color = ToVector(Color::LerpUnclamped(StartColor, StartColor2, Random01()));
    p.spin = RandomBetween(StartSpin);
    p.spinSpeed = RandomBetween(SpinSpeed);
    p.phase = Random01() * 100.0f;
    return p;
}

void ParticleSystem::Emit(int count) {
    // Room goes negative when MaxParticles is lowered below the live count, and the loop then adds
    // nothing. With 250 alive of 256, a count of 10 emits 6.
    const int room = std::max(MaxParticles, 0) - static_cast<int>(particles_.size());
    const int n = std::min(count, room);
    for (int i = 0; i < n; ++i) particles_.push_back(MakeParticle());
}

void ParticleSystem::Simulate(float deltaTime) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    // lastPosition_ is not updated either, so distance moved meanwhile counts in the next real
    // step.
    if (!(deltaTime > 0.0f)) return;
    driftTime_ += deltaTime;
    // Drag 2 over 0.1 s keeps 0.8 of the velocity. The floor at zero stops a long step from
    // reversing it.
    const float keep = std::max(0.0f, 1.0f - Drag * deltaTime);
    for (Particle& p : particles_) {
        p.age += deltaTime;
        glm::vec3 drift(0.0f);
        if (NoiseStrength != 0.0f) {
            // A slow, smooth wander per particle: three sines out of step.
            const glm::vec3 q = p.position * NoiseFrequency;
            const float t = driftTime_ * 0.6f + p.phase;
            drift = glm::vec3(std::sin(q.y * 1.7f + t), std::sin(q.z * 1.3f + t * 1.21f), std::sin(q.x * 1.9f + t * 0.87f)) *
                    NoiseStrength;
        }
        p.velocity = (p.velocity + (Acceleration + drift) * deltaTime) * keep;
        p.position += p.velocity * deltaTime;
        p.spin += p.spinSpeed * deltaTime;
    }
    // Runs before emission so that places freed in this step can be refilled at once; new
    // particles start at age 0 and first move in the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    const glm::vec3 here = GetTransform().Position();
    if (emitting_) {
        emitCarry_ += static_cast<double>(std::max(RateOverTime, 0.0f)) * deltaTime;
        if (lastPosition_ && RateOverDistance > 0.0f)
            emitCarry_ += static_cast<double>(RateOverDistance) * glm::length(here - *lastPosition_);
        const double whole = std::floor(emitCarry_ + kEmitTolerance);
        // The tolerance can round up to a particle not quite earned, leaving a tiny negative rest
        // that is cut to zero. Particles that Emit has no room for are dropped, not carried over.
        emitCarry_ = std::max(0.0, emitCarry_ - whole);
        Emit(static_cast<int>(whole));
        playTime_ += deltaTime;
        // Checked after emitting, so the step that reaches Duration still emits its full share.
        if (!Looping && playTime_ >= Duration) emitting_ = false;
    }
    lastPosition_ = here;
}

void ParticleSystem::PrepareForDraw() {
    scratch_.Clear();
    const float pi = glm::pi<float>();
    static constexpr glm::vec2 kCorners[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    for (const Particle& p : particles_) {
        const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        const float size = p.startSize * (1.0f + (EndSizeFactor - 1.0f) * t);
        glm::vec4 color = p.color;
        color.w *= Fade(p, FadeIn, FadeOut);
        const auto first = static_cast<std::uint32_t>(scratch_.positions.size());
        for (const glm::vec2& corner : kCorners) {
            scratch_.positions.push_back(p.position);
            // The normal carries size and spin in radians instead of a direction. All four
            // vertices sit at the particle's centre, and only the uv tells them apart.
            scratch_.normals.emplace_back(size, p.spin * pi / 180.0f, 0.0f);
            scratch_.uvs.push_back(corner);
            scratch_.colors.push_back(color);
        }
        scratch_.indices.insert(scratch_.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    mesh_->SwapData(scratch_);
}

// Asks the particle list, not the mesh, so a mesh built before Clear is not drawn afterwards.
const Mesh* ParticleSystem::MeshToDraw() const noexcept { return particles_.empty() ? nullptr : mesh_.get(); }

glm::mat4 ParticleSystem::DrawMatrix() const {
    return Space == ParticleSpace::World ? glm::mat4(1.0f) : GetTransform().LocalToWorldMatrix();
}

Bounds ParticleSystem::WorldBounds() const {
    Bounds b = Renderer::WorldBounds();
    float largest = 0.0f;
    // The vertices are only centres, so the bounds must grow by the particle size. It takes the
    // larger of start and end size whatever the age: 0.1 with EndSizeFactor 3 adds 0.15.
    for (const Particle& p : particles_) largest = std::max(largest, p.startSize * std::max(1.0f, EndSizeFactor));
    b.extents += glm::vec3(largest * 0.5f);
    return b;
}

void ParticleSystem::OnStart() {
    if (PlayOnAwake) Play();
}

void ParticleSystem::OnUpdate() {
    Engine* engine = GetEngine();
    if (!engine) return;
    const Time& time = engine->GetTime();
    const float step = UseUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime();
    // After a long frame the particles fall behind real time instead of making one large jump.
    Simulate(std::min(step, static_cast<float>(time.MaximumParticleDeltaTime())));
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("PlayOnAwake", &ParticleSystem::PlayOnAwake)
        .Field("Looping", &ParticleSystem::Looping)
        .Field("Duration", &ParticleSystem::Duration)
        .Field("MaxParticles", &ParticleSystem::MaxParticles)
        .Field("RateOverTime", &ParticleSystem::RateOverTime)
        .Field("RateOverDistance", &ParticleSystem::RateOverDistance)
        .Field("StartLifetime", &ParticleSystem::StartLifetime)
        .Field("StartSpeed", &ParticleSystem::StartSpeed)
        .Field("StartSize", &ParticleSystem::StartSize)
        .Field("StartColor", &ParticleSystem::StartColor)
        .Field("StartColor2", &ParticleSystem::StartColor2)
        .Field("StartSpin", &ParticleSystem::StartSpin)
        .Field("SpinSpeed", &ParticleSystem::SpinSpeed)
        .Field("Shape", &ParticleSystem::Shape)
        .Field("ShapeSize", &ParticleSystem::ShapeSize)
        .Field("Direction", &ParticleSystem::Direction)
        .Field("Spread", &ParticleSystem::Spread)
        .Field("Acceleration", &ParticleSystem::Acceleration)
        .Field("Drag", &ParticleSystem::Drag)
        .Field("NoiseStrength", &ParticleSystem::NoiseStrength)
        .Field("NoiseFrequency", &ParticleSystem::NoiseFrequency)
        .Field("EndSizeFactor", &ParticleSystem::EndSizeFactor)
        .Field("FadeIn", &ParticleSystem::FadeIn)
        .Field("FadeOut", &ParticleSystem::FadeOut)
        .Field("Space", &ParticleSystem::Space)
        .Field("Seed", &ParticleSystem::Seed)
        .Field("UseUnscaledTime", &ParticleSystem::UseUnscaledTime);
}

} // namespace engine

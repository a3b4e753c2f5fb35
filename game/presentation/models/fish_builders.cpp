#include "game/presentation/models/fish_builders.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtx/rotate_vector.hpp>

#include "game/presentation/models/model_noise.hpp"
#include "game/presentation/models/model_paint.hpp"
#include "game/presentation/models/model_parts.hpp"

namespace project::presentation {

namespace {


// A body's outline along its length: `tail` of the full size at the tail
// tip, full size at `peak`, `nose` of it at the nose, rounded both ways.
float Profile(float u, float tail, float peak, float nose) {
    if (u <= peak) return tail + (1.0f - tail) * std::pow(std::sin(glm::half_pi<float>() * u / peak), 0.85f);
    const float t = (u - peak) / (1.0f - peak);
    return 1.0f - (1.0f - nose) * t * t;
}

struct Fin {
    float from, to; // along the body (0 tail, 1 nose)
    float height;   // at its tallest, in units
    float sweep = 0.35f; // how far its tip leans back, as a share of the height
    float notch = 0.0f;  // a dip in the middle of the fin (two fins in one)
};

enum class Tail { Rounded, Forked, Eel, Shark, Flukes };

struct FishPlan {
    float length = 1.0f;
    float centreY = 0.0f;
    std::function<glm::vec2(float)> section; // (half-width, half-height) at u
    std::vector<Fin> dorsal, anal;
    Tail tail = Tail::Rounded;
    float tailSize = 0.1f;
    float pectoralU = 0.7f, pectoralSize = 0.0f, pectoralDroop = 0.3f;
    float pelvicU = 0.6f, pelvicSize = 0.0f;
    float eyeU = 0.9f, eyeHeight = 0.4f, eyeRadius = 0.02f;
    float gape = 0.0f;  // the open jaw, radians
    float bend = 0.0f;  // a resting S-curve, in units
    float raise = 0.0f; // the head lifted, in units
    float swimAmplitude = 0.02f, swimWaves = 0.7f, swimSpeed = 2.5f;
    bool vertical = false; // waves up and down, not side to side
    glm::vec4 back, belly, blotch, fins, eye, mouth;
    std::function<float(const glm::vec3&)> markings; // 0..1, how much `blotch` shows
    float countershade = 0.35f;                      // softness of the line between back and belly
};

class FishBody {
public:
    FishBody(const FishPlan& plan, float time) : plan_(plan), time_(time) {}

    [[nodiscard]] glm::vec3 Centre(float u) const {
        const float z = (u - 0.5f) * plan_.length;
        const float swim = plan_.swimAmplitude * std::pow(1.0f - u, 1.5f) *
                           std::sin(plan_.swimSpeed * time_ - glm::two_pi<float>() * plan_.swimWaves * (1.0f - u));
        const float lateral = plan_.bend * std::sin(glm::pi<float>() * 1.6f * u + 0.4f) * (1.0f - 0.6f * u) + (plan_.vertical ? 0.0f : swim);
        const float lift = plan_.raise * glm::smoothstep(0.62f, 1.0f, u) + (plan_.vertical ? swim : 0.0f);
        return {lateral, plan_.centreY + lift, z};
    }
    [[nodiscard]] glm::vec3 Tangent(float u) const {
        const float e = 0.01f;
        return glm::normalize(Centre(std::min(1.0f, u + e)) - Centre(std::max(0.0f, u - e)));
    }
    // The body's side (+x for a straight fish) and its up at u.
    [[nodiscard]] glm::vec3 Side(float u) const { return glm::normalize(glm::cross(kUp, Tangent(u))); }
    [[nodiscard]] glm::vec3 Up(float u) const { return glm::cross(Tangent(u), Side(u)); }

private:
    const FishPlan& plan_;
    float time_;
};

void AddFinSheet(MeshBuilder& mesh, const ModelSettings& s, const FishPlan& plan, const FishBody& body, const Fin& fin, float upSign) {
    const auto at = [&](float a, float v) {
        const float u = glm::mix(fin.from, fin.to, a);
        const glm::vec3 up = body.Up(u) * upSign;
        const float h = plan.section(u).y;
        float shape = std::pow(std::max(0.0f, std::sin(glm::pi<float>() * a)), 0.55f); // sin(pi) is a hair below 0
        if (fin.notch > 0.0f) shape *= 1.0f - fin.notch * std::exp(-std::pow((a - 0.5f) / 0.12f, 2.0f));
        const glm::vec3 base = body.Centre(u) + up * (h * 0.9f);
        return base + (up - body.Tangent(u) * fin.sweep) * (fin.height * shape * v);
    };
    const auto paint = [&](const SurfacePoint& p) {
        const float rays = 0.5f + 0.5f * std::sin(p.around * 60.0f);
        return Blend(Shade(plan.fins, -0.1f * rays), Shade(plan.fins, 0.25f), glm::smoothstep(0.75f, 1.0f, p.along) * 0.6f);
    };
    AddSheet(mesh, s.Segments(std::max(6, static_cast<int>((fin.to - fin.from) * 40.0f))), 2, at, paint);
}

void AddTail(MeshBuilder& mesh, const ModelSettings& s, const FishPlan& plan, const FishBody& body) {
    const glm::vec3 root = body.Centre(0.0f) + body.Tangent(0.0f) * 0.01f;
    const glm::vec3 back = -body.Tangent(0.02f);
    const glm::vec3 up = plan.tail == Tail::Flukes ? body.Side(0.02f) : body.Up(0.02f);
    float from = -60.0f, to = 60.0f;
    std::function<float(float)> reach = [](float) { return 1.0f; };
    switch (plan.tail) {
    case Tail::Rounded: reach = [](float a) { return 0.85f + 0.15f * std::sin(glm::pi<float>() * a); }; break;
    case Tail::Forked: reach = [](float a) { return 0.55f + 0.45f * std::pow(std::abs(2.0f * a - 1.0f), 1.3f); }; break;
    case Tail::Eel: from = -70.0f; to = 70.0f; reach = [](float a) { return 0.6f + 0.4f * std::sin(glm::pi<float>() * a); }; break;
    case Tail::Shark: from = -28.0f; to = 32.0f; reach = [](float a) { return 0.35f + 0.65f * glm::smoothstep(0.35f, 1.0f, a); }; break;
    case Tail::Flukes: from = -75.0f; to = 75.0f; reach = [](float a) { return 0.6f + 0.4f * std::pow(std::abs(2.0f * a - 1.0f), 0.8f); }; break;
    }
    const auto at = [&](float a, float v) {
        const float angle = glm::radians(glm::mix(from, to, a));
        return root + (back * std::cos(angle) + up * std::sin(angle)) * (plan.tailSize * reach(a) * v);
    };
    const glm::vec4 colour = plan.tail == Tail::Flukes ? plan.back : plan.fins;
    AddSheet(mesh, s.Segments(10), 3, at, [&](const SurfacePoint& p) {
        return Blend(colour, Shade(colour, 0.2f), glm::smoothstep(0.8f, 1.0f, p.along) * 0.6f);
    });
}

void AddSideFins(MeshBuilder& mesh, const ModelSettings& s, const FishPlan& plan, const FishBody& body, float u, float size, float droop,
                 float beat) {
    if (size <= 0.0f) return;
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 out = body.Side(u) * side, up = body.Up(u), back = -body.Tangent(u);
        const glm::vec2 sec = plan.section(u);
        const glm::vec3 root = body.Centre(u) + out * (sec.x * 0.85f) - up * (sec.y * 0.35f);
        const float flap = beat * std::sin(3.0f + side);
        const glm::vec3 dir = glm::normalize(back * 0.75f + out * (0.55f + flap) - up * droop);
        const auto at = [&](float a, float v) {
            const glm::vec3 foot = root + up * (sec.y * 0.3f * (a - 0.5f)) + back * (size * 0.1f * a);
            const float shape = 0.45f + 0.55f * std::sin(glm::pi<float>() * (0.15f + 0.85f * a));
            return foot + glm::normalize(dir + up * (0.35f * (a - 0.5f))) * (size * shape * v);
        };
        AddSheet(mesh, s.Segments(4), 3, at, [&](const SurfacePoint& p) { return Blend(plan.fins, Shade(plan.fins, 0.2f), p.along * 0.5f); });
    }
}

void BuildFish(MeshBuilder& mesh, const ModelSettings& s, const FishPlan& plan, float time) {
    const FishBody body(plan, time);
    const int steps = s.Segments(30);
    std::vector<glm::vec3> spine;
    for (int k = 0; k <= steps; ++k) spine.push_back(body.Centre(static_cast<float>(k) / steps));
    const auto paint = [&](const SurfacePoint& p) {
        const glm::vec4 back = Blend(plan.back, plan.blotch, plan.markings ? plan.markings(p.position) : 0.0f);
        const glm::vec4 c = Blend(plan.belly, back, Topside(p.outward, plan.countershade));
        return Shade(c, 0.05f * ValueNoise(p.position * 30.0f, s.seed));
    };
    AddTube(mesh, RingsAlong(spine, kUp, plan.section), s.Segments(16), paint, TubeEnd::Pointed, TubeEnd::Rounded);

    for (const Fin& fin : plan.dorsal) AddFinSheet(mesh, s, plan, body, fin, 1.0f);
    for (const Fin& fin : plan.anal) AddFinSheet(mesh, s, plan, body, fin, -1.0f);
    AddTail(mesh, s, plan, body);
    const float beat = 0.2f * std::sin(2.2f * time);
    AddSideFins(mesh, s, plan, body, plan.pectoralU, plan.pectoralSize, plan.pectoralDroop, beat);
    AddSideFins(mesh, s, plan, body, plan.pelvicU, plan.pelvicSize, 0.9f, beat * 0.5f);

    // Eyes, looking out to the sides with dark pupils.
    for (float side : {-1.0f, 1.0f}) {
        const float u = plan.eyeU;
        const glm::vec3 out = body.Side(u) * side;
        const glm::vec2 sec = plan.section(u);
        const glm::vec3 centre = body.Centre(u) + out * (sec.x * 0.78f) + body.Up(u) * (sec.y * plan.eyeHeight);
        AddBlob(mesh, centre, glm::mat3(1.0f), glm::vec3(plan.eyeRadius), s.Segments(10), s.Segments(7), [&, out](const SurfacePoint& p) {
            const float facing = glm::dot(p.outward, out);
            if (facing > 0.8f) return Rgb(0x0B0B0D);
            return Blend(Shade(plan.eye, -0.4f), plan.eye, glm::smoothstep(0.2f, 0.7f, facing));
        });
    }
    // The lower jaw, dropped open by the gape.
    if (plan.gape > 0.0f) {
        const float u0 = 0.9f;
        const glm::vec3 hinge = body.Centre(u0) - body.Up(u0) * (plan.section(u0).y * 0.55f);
        const glm::vec3 forward = body.Tangent(u0);
        const glm::vec3 dir = glm::normalize(forward * std::cos(plan.gape) - body.Up(u0) * std::sin(plan.gape));
        const float length = plan.length * 0.1f;
        const glm::vec3 pts[] = {hinge - forward * length * 0.3f, hinge + dir * length * 0.5f, hinge + dir * length};
        const glm::vec2 sec = plan.section(u0);
        const auto size = [&](float t) { return glm::vec2(sec.x * (0.8f - 0.35f * t), sec.y * (0.3f - 0.12f * t)); };
        AddTube(mesh, RingsAlong(pts, body.Up(u0), size), s.Segments(12), [&](const SurfacePoint& p) {
            return Blend(plan.mouth, paint(p), Topside(-p.outward, 0.2f));
        }, TubeEnd::Rounded, TubeEnd::Rounded);
    }
}

} // namespace

void BuildShanny(MeshBuilder& mesh, const ModelSettings& s, float time) {
    FishPlan p;
    p.length = 0.55f;
    p.centreY = 0.085f;
    p.section = [](float u) { return glm::vec2(0.046f * Profile(u, 0.16f, 0.72f, 0.62f), 0.066f * Profile(u, 0.2f, 0.72f, 0.55f)); };
    p.dorsal = {{0.1f, 0.74f, 0.04f, 0.2f, 0.55f}};
    p.anal = {{0.08f, 0.48f, 0.028f, 0.3f}};
    p.tail = Tail::Rounded;
    p.tailSize = 0.065f;
    p.pectoralU = 0.68f;
    p.pectoralSize = 0.075f;
    p.pectoralDroop = 1.1f;
    p.pelvicU = 0.74f;
    p.pelvicSize = 0.035f;
    p.eyeU = 0.88f;
    p.eyeHeight = 0.5f;
    p.eyeRadius = 0.016f;
    p.swimAmplitude = 0.008f;
    p.swimSpeed = 3.0f;
    p.back = s.Colour(0, Rgb(0x6E6A38));
    p.belly = s.Colour(1, Rgb(0xCFC48E));
    p.blotch = s.Colour(2, Rgb(0x38351D));
    p.fins = s.Colour(3, Rgb(0x7A7444));
    p.eye = Rgb(0xC8643A);
    p.mouth = Rgb(0x8A5A4A);
    const std::uint32_t seed = s.seed;
    p.markings = [seed](const glm::vec3& q) { return Blotches(q, 0.035f, 0.55f, seed) * 0.85f; };
    BuildFish(mesh, s, p, time);
}

void BuildConger(MeshBuilder& mesh, const ModelSettings& s, float time) {
    FishPlan p;
    p.length = 2.4f;
    p.centreY = 0.13f;
    p.section = [](float u) { return glm::vec2(0.11f * Profile(u, 0.08f, 0.62f, 0.62f), 0.13f * Profile(u, 0.1f, 0.62f, 0.58f)); };
    p.dorsal = {{0.0f, 0.72f, 0.05f, 0.15f}};
    p.anal = {{0.0f, 0.48f, 0.04f, 0.15f}};
    p.tail = Tail::Eel;
    p.tailSize = 0.06f;
    p.pectoralU = 0.83f;
    p.pectoralSize = 0.07f;
    p.pectoralDroop = 0.2f;
    p.eyeU = 0.95f;
    p.eyeHeight = 0.45f;
    p.eyeRadius = 0.024f;
    p.gape = 0.12f;
    p.bend = 0.28f;
    p.swimAmplitude = 0.05f;
    p.swimWaves = 1.1f;
    p.swimSpeed = 1.8f;
    p.back = s.Colour(0, Rgb(0x5B6169));
    p.belly = s.Colour(1, Rgb(0xC9CDCB));
    p.blotch = s.Colour(2, Rgb(0x3E4349));
    p.fins = s.Colour(3, Rgb(0x4A5057));
    p.eye = Rgb(0x9FB4C0);
    p.mouth = Rgb(0x9A7070);
    BuildFish(mesh, s, p, time);
}

void BuildMoray(MeshBuilder& mesh, const ModelSettings& s, float time) {
    FishPlan p;
    p.length = 2.2f;
    p.centreY = 0.13f;
    p.section = [](float u) { return glm::vec2(0.095f * Profile(u, 0.1f, 0.55f, 0.62f), 0.14f * Profile(u, 0.1f, 0.55f, 0.66f)); };
    p.dorsal = {{0.0f, 0.86f, 0.05f, 0.1f}};
    p.anal = {{0.0f, 0.5f, 0.04f, 0.1f}};
    p.tail = Tail::Eel;
    p.tailSize = 0.05f;
    p.eyeU = 0.955f;
    p.eyeHeight = 0.5f;
    p.eyeRadius = 0.016f;
    p.gape = 0.42f;
    p.bend = 0.22f;
    p.raise = 0.42f;
    p.swimAmplitude = 0.04f;
    p.swimWaves = 1.0f;
    p.swimSpeed = 1.5f;
    p.back = s.Colour(0, Rgb(0x3D291C));
    p.belly = s.Colour(1, Rgb(0x6A5040));
    p.blotch = s.Colour(2, Rgb(0xE4D38C));
    p.fins = s.Colour(3, Rgb(0x3A2A1E));
    p.eye = Rgb(0xD9C9A0);
    p.mouth = Rgb(0xD9A8A0);
    p.countershade = 0.8f;
    const std::uint32_t seed = s.seed;
    p.markings = [seed](const glm::vec3& q) { return Spots(q, 0.07f, 0.024f, seed); };
    BuildFish(mesh, s, p, time);
}

void BuildGrouper(MeshBuilder& mesh, const ModelSettings& s, float time) {
    FishPlan p;
    p.length = 1.6f;
    p.centreY = 0.0f;
    p.section = [](float u) { return glm::vec2(0.17f * Profile(u, 0.14f, 0.52f, 0.42f), 0.3f * Profile(u, 0.16f, 0.5f, 0.46f)); };
    p.dorsal = {{0.16f, 0.74f, 0.15f, 0.3f, 0.35f}};
    p.anal = {{0.13f, 0.33f, 0.13f, 0.35f}};
    p.tail = Tail::Rounded;
    p.tailSize = 0.24f;
    p.pectoralU = 0.66f;
    p.pectoralSize = 0.2f;
    p.pectoralDroop = 0.25f;
    p.pelvicU = 0.64f;
    p.pelvicSize = 0.13f;
    p.eyeU = 0.89f;
    p.eyeHeight = 0.42f;
    p.eyeRadius = 0.034f;
    p.gape = 0.1f;
    p.swimAmplitude = 0.02f;
    p.swimSpeed = 1.2f;
    p.back = s.Colour(0, Rgb(0x5A3A2C));
    p.belly = s.Colour(1, Rgb(0xB99D84));
    p.blotch = s.Colour(2, Rgb(0xC8B296));
    p.fins = s.Colour(3, Rgb(0x4C3226));
    p.eye = Rgb(0xB88A3C);
    p.mouth = Rgb(0xC89888);
    const std::uint32_t seed = s.seed;
    p.markings = [seed](const glm::vec3& q) { return Blotches(q, 0.1f, 0.4f, seed) * 0.8f; };
    BuildFish(mesh, s, p, time);
}

void BuildCatshark(MeshBuilder& mesh, const ModelSettings& s, float time) {
    FishPlan p;
    p.length = 1.4f;
    p.centreY = 0.085f;
    p.section = [](float u) { return glm::vec2(0.11f * Profile(u, 0.07f, 0.68f, 0.45f), 0.085f * Profile(u, 0.09f, 0.62f, 0.35f)); };
    p.dorsal = {{0.3f, 0.43f, 0.1f, 0.55f}, {0.18f, 0.27f, 0.07f, 0.55f}};
    p.anal = {{0.21f, 0.3f, 0.035f, 0.5f}};
    p.tail = Tail::Shark;
    p.tailSize = 0.22f;
    p.pectoralU = 0.72f;
    p.pectoralSize = 0.18f;
    p.pectoralDroop = 0.12f;
    p.pelvicU = 0.47f;
    p.pelvicSize = 0.07f;
    p.eyeU = 0.9f;
    p.eyeHeight = 0.55f;
    p.eyeRadius = 0.015f;
    p.bend = 0.06f;
    p.swimAmplitude = 0.05f;
    p.swimWaves = 0.8f;
    p.swimSpeed = 2.0f;
    p.back = s.Colour(0, Rgb(0xC4AB80));
    p.belly = s.Colour(1, Rgb(0xEEE5D3));
    p.blotch = s.Colour(2, Rgb(0x4B3A2B));
    p.fins = s.Colour(3, Rgb(0xB89C72));
    p.eye = Rgb(0x9CB05A);
    p.mouth = Rgb(0xD8C0B0);
    const std::uint32_t seed = s.seed;
    p.markings = [seed](const glm::vec3& q) { return Spots(q, 0.032f, 0.009f, seed); };
    BuildFish(mesh, s, p, time);
}

void BuildDolphin(MeshBuilder& mesh, const ModelSettings& s, float time) {
    FishPlan p;
    p.length = 2.8f;
    p.centreY = 0.0f;
    p.section = [](float u) {
        const float beak = 1.0f - 0.5f * glm::smoothstep(0.9f, 0.935f, u);
        const float melon = 1.0f + 0.08f * std::exp(-std::pow((u - 0.86f) / 0.035f, 2.0f));
        return glm::vec2(0.3f * Profile(u, 0.06f, 0.55f, 0.3f) * beak, 0.34f * Profile(u, 0.06f, 0.55f, 0.28f) * beak * melon);
    };
    p.dorsal = {{0.38f, 0.58f, 0.3f, 0.75f}};
    p.tail = Tail::Flukes;
    p.tailSize = 0.42f;
    p.pectoralU = 0.74f;
    p.pectoralSize = 0.3f;
    p.pectoralDroop = 0.6f;
    p.eyeU = 0.875f;
    p.eyeHeight = 0.02f;
    p.eyeRadius = 0.02f;
    p.swimAmplitude = 0.09f;
    p.swimWaves = 0.5f;
    p.swimSpeed = 2.2f;
    p.vertical = true;
    p.back = s.Colour(0, Rgb(0x6C7A85));
    p.belly = s.Colour(1, Rgb(0xD4DADE));
    p.blotch = s.Colour(2, Rgb(0x56636D));
    p.fins = s.Colour(3, Rgb(0x5E6B75));
    p.eye = Rgb(0x2A2A2E);
    p.mouth = Rgb(0x6A5A60);
    p.countershade = 0.25f;
    p.markings = [](const glm::vec3& q) { return glm::smoothstep(0.1f, 0.25f, q.y); }; // the darker cape along the back
    BuildFish(mesh, s, p, time);
}

} // namespace project::presentation

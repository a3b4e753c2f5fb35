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
    // Needs u from 0 to 1 and a peak above 0; a negative u would raise a negative sine to a
    // fractional power and give NaN. With tail 0.2, peak 0.72 and nose 0.55, a half-height of
    // 0.066 runs from 0.0132 at the tail to 0.066 at the peak and 0.0363 at the nose.
    if (u <= peak) return tail + (1.0f - tail) * std::pow(std::sin(glm::half_pi<float>() * u / peak), 0.85f);
    const float t = (u - peak) / (1.0f - peak);
    return 1.0f - (1.0f - nose) * t * t;
}

// A smooth outline through (u, value) keys in rising u, flat beyond the
// first and the last: a cubic through every key, its slope at each the
// slope between its neighbours (Catmull-Rom), so the outline has no flat
// steps at the keys.
float Keyed(float u, std::initializer_list<glm::vec2> keys) {
    const glm::vec2* k = keys.begin();
    const std::size_t n = keys.size();
    if (n == 0) return 0.0f;
    if (u <= k[0].x) return k[0].y;
    if (u >= k[n - 1].x) return k[n - 1].y;
    std::size_t i = 0;
    while (u > k[i + 1].x) ++i;
    const auto slope = [&](std::size_t j) {
        const glm::vec2& a = k[j == 0 ? 0 : j - 1];
        const glm::vec2& b = k[j + 1 < n ? j + 1 : n - 1];
        return b.x > a.x ? (b.y - a.y) / (b.x - a.x) : 0.0f;
    };
    const float h = k[i + 1].x - k[i].x;
    const float t = (u - k[i].x) / h;
    const float t2 = t * t, t3 = t2 * t;
    return (2.0f * t3 - 3.0f * t2 + 1.0f) * k[i].y + (t3 - 2.0f * t2 + t) * h * slope(i) + (-2.0f * t3 + 3.0f * t2) * k[i + 1].y +
           (t3 - t2) * h * slope(i + 1);
}

// `colour` with full alpha (the strength some plan colours carry in w dropped).
glm::vec4 Opaque(const glm::vec4& colour) { return {colour.x, colour.y, colour.z, 1.0f}; }

struct Fin {
    float from, to; // along the body (0 tail, 1 nose)
    float height;   // at its tallest, in units
    float sweep = 0.35f; // how far its tip leans back, as a share of the height
    float notch = 0.0f;  // a dip in the middle of the fin (two fins in one)
    float peak = 0.5f;   // where along the fin it is tallest: 0 its rear end, 1 its front
    float hook = 0.0f;   // the tip curving back past the trailing edge (a dolphin's or shark's fin)
};

// Rounded and Forked are fish tails; Eel a low rounded fin where the long
// fins meet; Shark the long upper lobe with a deep lower lobe and a notch
// near the tip; Flukes a dolphin's, flat and swept back, notched in the middle.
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
    float arch = 0.0f;  // the back bowed upwards in the middle, in units (a dolphin leaping)
    float swimAmplitude = 0.02f, swimWaves = 0.7f, swimSpeed = 2.5f;
    bool vertical = false; // waves up and down, not side to side
    glm::vec4 back, belly, blotch, fins, eye, mouth;
    std::function<float(const glm::vec3&)> markings; // 0..1, how much `blotch` shows
    float countershade = 0.35f;                      // softness of the line between back and belly
    // A colour with its strength in w (0: none): a margin along the fins'
    // outer edges, and a row of pale pores along each flank.
    glm::vec4 finEdge{0.0f};
    glm::vec4 lateralLine{0.0f};
    int teeth = 0;             // on each side of the open jaws
    bool slitPupil = false;    // a cat's eye
    float eyeRing = 0.0f;      // a pale ring round the eye, as a share of its radius
};

class FishBody {
public:
    // Only a reference to the plan is kept, so the plan must outlive this object.
    FishBody(const FishPlan& plan, float time) : plan_(plan), time_(time) {}

    [[nodiscard]] glm::vec3 Centre(float u) const {
        const float z = (u - 0.5f) * plan_.length;
        const float swim = plan_.swimAmplitude * std::pow(1.0f - u, 1.5f) *
                           std::sin(plan_.swimSpeed * time_ - glm::two_pi<float>() * plan_.swimWaves * (1.0f - u));
        const float lateral = plan_.bend * std::sin(glm::pi<float>() * 1.6f * u + 0.4f) * (1.0f - 0.6f * u) + (plan_.vertical ? 0.0f : swim);
        const float lift = plan_.raise * glm::smoothstep(0.62f, 1.0f, u) + plan_.arch * std::sin(glm::pi<float>() * u) +
                           (plan_.vertical ? swim : 0.0f);
        return {lateral, plan_.centreY + lift, z};
    }
    [[nodiscard]] glm::vec3 Tangent(float u) const {
        // Samples either side of u, clamped to the body, so the two ends use a one-sided
        // difference. Past u = 1 Centre would take a fractional power of a negative number and
        // return NaN.
        const float e = 0.01f;
        return glm::normalize(Centre(std::min(1.0f, u + e)) - Centre(std::max(0.0f, u - e)));
    }
    // The body's side (+x for a straight fish) and its up at u.
    [[nodiscard]] glm::vec3 Side(float u) const { return glm::normalize(glm::cross(kUp, Tangent(u))); }
    // Tangent and side are unit vectors at right angles, so this needs no normalising.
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
        // The tallest point moved to `peak` along the fin.
        const float warped = a < fin.peak ? 0.5f * a / std::max(fin.peak, 1e-3f) : 0.5f + 0.5f * (a - fin.peak) / std::max(1.0f - fin.peak, 1e-3f);
        float shape = std::pow(std::max(0.0f, std::sin(glm::pi<float>() * warped)), 0.55f); // sin(pi) is a hair below 0
        if (fin.notch > 0.0f) shape *= 1.0f - fin.notch * std::exp(-std::pow((a - 0.5f) / 0.12f, 2.0f));
        const glm::vec3 base = body.Centre(u) + up * (h * 0.9f);
        const float reach = fin.height * shape * v;
        return base + (up - body.Tangent(u) * fin.sweep) * reach - body.Tangent(u) * (fin.hook * fin.height * v * v * shape);
    };
    const auto paint = [&](const SurfacePoint& p) {
        const float rays = 0.5f + 0.5f * std::sin(p.around * 60.0f);
        const glm::vec4 c = Blend(Shade(plan.fins, -0.1f * rays), Shade(plan.fins, 0.25f), glm::smoothstep(0.75f, 1.0f, p.along) * 0.6f);
        return Blend(c, Opaque(plan.finEdge), plan.finEdge.w * glm::smoothstep(0.72f, 0.9f, p.along));
    };
    AddSheet(mesh, s.Segments(std::max(6, static_cast<int>((fin.to - fin.from) * 40.0f))), 2, at, paint);
}

// The flukes: two swept-back blades in the body's horizontal plane, the
// trailing edge notched where they meet.
void AddFlukes(MeshBuilder& mesh, const ModelSettings& s, const FishPlan& plan, const FishBody& body) {
    const glm::vec3 root = body.Centre(0.02f);
    const glm::vec3 back = -body.Tangent(0.02f), side = body.Side(0.02f);
    const float span = plan.tailSize;
    const auto at = [&](float a, float v) {
        const float across = 2.0f * a - 1.0f; // -1 one tip, +1 the other
        const float out = std::abs(across);
        const glm::vec3 leading = root + side * (across * span) + back * (span * (0.18f + 0.55f * std::pow(out, 1.6f)));
        const float chord = span * (0.62f * std::pow(1.0f - out, 0.55f) + 0.04f);
        const float notch = span * 0.14f * std::exp(-std::pow(across / 0.16f, 2.0f));
        return leading - back * (span * 0.3f * (1.0f - out)) + back * ((chord - notch) * v);
    };
    AddSheet(mesh, s.Segments(24), 4, at, [&](const SurfacePoint& p) {
        return Blend(plan.back, Shade(plan.back, -0.08f), p.along);
    });
}

// A shark's tail: the body's point runs on as the upper lobe; below it the
// fin is deep at the front (the lower lobe), narrows, and ends in a small
// lobe past a notch near the tip.
void AddSharkTail(MeshBuilder& mesh, const ModelSettings& s, const FishPlan& plan, const FishBody& body) {
    const float length = 0.24f; // of the body, from its tip
    const auto outline = [](float a) { // a: 0 the tip, 1 the front of the fin
        return 0.22f * std::exp(-std::pow((a - 0.1f) / 0.07f, 2.0f)) + 0.06f + glm::smoothstep(0.35f, 0.72f, a) * (1.0f - glm::smoothstep(0.8f, 1.0f, a)) * 0.94f;
    };
    for (float upSign : {-1.0f, 1.0f}) {
        const float height = upSign < 0.0f ? plan.tailSize : plan.tailSize * 0.2f;
        const auto at = [&](float a, float v) {
            const float u = a * length;
            const glm::vec3 up = body.Up(u) * upSign;
            const glm::vec3 base = body.Centre(u) + up * (plan.section(u).y * 0.8f);
            const float reach = height * (upSign < 0.0f ? outline(a) : std::sin(glm::pi<float>() * a));
            return base + (up - body.Tangent(u) * 0.45f) * (reach * v);
        };
        AddSheet(mesh, s.Segments(18), 3, at, [&](const SurfacePoint& p) {
            const glm::vec4 c = Blend(plan.fins, Shade(plan.fins, -0.15f), p.along * 0.7f);
            return Blend(c, plan.blotch, plan.markings ? plan.markings(p.position) * 0.8f : 0.0f);
        });
    }
}

void AddTail(MeshBuilder& mesh, const ModelSettings& s, const FishPlan& plan, const FishBody& body) {
    if (plan.tail == Tail::Flukes) return AddFlukes(mesh, s, plan, body);
    if (plan.tail == Tail::Shark) return AddSharkTail(mesh, s, plan, body);
    const glm::vec3 root = body.Centre(0.0f) + body.Tangent(0.0f) * 0.01f;
    const glm::vec3 back = -body.Tangent(0.02f);
    const glm::vec3 up = body.Up(0.02f);
    float from = -60.0f, to = 60.0f;
    std::function<float(float)> reach = [](float) { return 1.0f; };
    switch (plan.tail) {
    case Tail::Rounded: reach = [](float a) { return 0.85f + 0.15f * std::sin(glm::pi<float>() * a); }; break;
    case Tail::Forked: reach = [](float a) { return 0.55f + 0.45f * std::pow(std::abs(2.0f * a - 1.0f), 1.3f); }; break;
    case Tail::Eel: from = -70.0f; to = 70.0f; reach = [](float a) { return 0.6f + 0.4f * std::sin(glm::pi<float>() * a); }; break;
    case Tail::Shark:
    case Tail::Flukes: break;
    }
    const auto at = [&](float a, float v) {
        const float angle = glm::radians(glm::mix(from, to, a));
        return root + (back * std::cos(angle) + up * std::sin(angle)) * (plan.tailSize * reach(a) * v);
    };
    AddSheet(mesh, s.Segments(10), 3, at, [&](const SurfacePoint& p) {
        const glm::vec4 c = Blend(plan.fins, Shade(plan.fins, 0.2f), glm::smoothstep(0.8f, 1.0f, p.along) * 0.6f);
        return Blend(c, Opaque(plan.finEdge), plan.finEdge.w * glm::smoothstep(0.7f, 0.9f, p.along));
    });
}

void AddSideFins(MeshBuilder& mesh, const ModelSettings& s, const FishPlan& plan, const FishBody& body, float u, float size, float droop,
                 float beat) {
    if (size <= 0.0f) return;
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 out = body.Side(u) * side, up = body.Up(u), back = -body.Tangent(u);
        const glm::vec2 sec = plan.section(u);
        const glm::vec3 root = body.Centre(u) + out * (sec.x * 0.85f) - up * (sec.y * 0.35f);
        // sin(2) is about 0.91 and sin(4) about -0.76, so the two sides move in opposite
        // directions, one spreading as the other folds in.
        const float flap = beat * std::sin(3.0f + side);
        const glm::vec3 dir = glm::normalize(back * 0.75f + out * (0.55f + flap) - up * droop);
        const auto at = [&](float a, float v) {
            const glm::vec3 foot = root + up * (sec.y * 0.3f * (a - 0.5f)) + back * (size * 0.1f * a);
            // Longest a little below the middle of the fin, and shortest at its upper edge, at
            // 0.45 of the size.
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
        glm::vec4 c = Blend(plan.belly, back, Topside(p.outward, plan.countershade));
        if (plan.lateralLine.w > 0.0f) {
            // Pores in a row along the flank, from behind the head to the tail.
            const float u = p.position.z / plan.length + 0.5f;
            const float row = std::exp(-std::pow((p.outward.y - 0.12f) / 0.06f, 2.0f));
            const float pore = glm::smoothstep(0.55f, 0.8f, std::sin(u * plan.length * 70.0f)) * glm::smoothstep(0.1f, 0.2f, u) *
                               (1.0f - glm::smoothstep(0.8f, 0.86f, u));
            c = Blend(c, Opaque(plan.lateralLine), plan.lateralLine.w * row * pore);
        }
        return Shade(c, 0.05f * ValueNoise(p.position * 30.0f, s.seed));
    };
    AddTube(mesh, RingsAlong(spine, kUp, plan.section), s.Segments(16), paint, TubeEnd::Pointed, TubeEnd::Rounded);

    for (const Fin& fin : plan.dorsal) AddFinSheet(mesh, s, plan, body, fin, 1.0f);
    for (const Fin& fin : plan.anal) AddFinSheet(mesh, s, plan, body, fin, -1.0f);
    AddTail(mesh, s, plan, body);
    const float beat = 0.2f * std::sin(2.2f * time);
    AddSideFins(mesh, s, plan, body, plan.pectoralU, plan.pectoralSize, plan.pectoralDroop, beat);
    AddSideFins(mesh, s, plan, body, plan.pelvicU, plan.pelvicSize, 0.9f, beat * 0.5f);

    // Eyes, looking out to the sides: a dark pupil, round or a cat's slit,
    // in a coloured iris, with a pale ring round it on some.
    for (float side : {-1.0f, 1.0f}) {
        const float u = plan.eyeU;
        const glm::vec3 out = body.Side(u) * side;
        const glm::vec2 sec = plan.section(u);
        const glm::vec3 centre = body.Centre(u) + out * (sec.x * 0.78f) + body.Up(u) * (sec.y * plan.eyeHeight);
        AddBlob(mesh, centre, glm::mat3(1.0f), glm::vec3(plan.eyeRadius), s.Segments(10), s.Segments(7), [&, out](const SurfacePoint& p) {
            const float facing = glm::dot(p.outward, out);
            const bool pupil = plan.slitPupil ? facing > 0.55f && std::abs(glm::dot(p.outward, body.Tangent(u))) < 0.16f
                                              : facing > 0.8f;
            if (pupil) return Rgb(0x0B0B0D);
            const glm::vec4 iris = Blend(Shade(plan.eye, -0.4f), plan.eye, glm::smoothstep(0.2f, 0.7f, facing));
            return Blend(iris, Shade(plan.belly, 0.15f), plan.eyeRing > 0.0f ? 1.0f - glm::smoothstep(0.1f, 0.1f + plan.eyeRing, facing) : 0.0f);
        });
    }
    // The lower jaw, dropped open by the gape, and the teeth along both jaws.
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
        const glm::vec4 enamel = Rgb(0xF2EEE2);
        const float tooth = sec.y * 0.16f;
        for (int i = 0; i < plan.teeth; ++i) {
            const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(plan.teeth);
            for (float side : {-1.0f, 1.0f}) {
                // Lower jaw: along its upper rim, pointing up and in.
                const glm::vec3 lower = hinge + dir * (length * (0.15f + 0.8f * t));
                const glm::vec3 across = glm::normalize(glm::cross(dir, body.Up(u0))) * side;
                const glm::vec3 lowerRoot = lower + across * (sec.x * (0.62f - 0.3f * t)) + glm::cross(across, dir) * side * (sec.y * 0.1f);
                const glm::vec3 upLower = glm::normalize(glm::cross(across, dir) * side);
                const glm::vec3 a[] = {lowerRoot, lowerRoot + upLower * tooth};
                AddTube(mesh, RingsAlong(a, dir, [&](float k) { return glm::vec2(tooth * 0.28f * (1.0f - k) + 0.001f); }), 5, Solid(enamel),
                        TubeEnd::Open, TubeEnd::Pointed);
                // Upper jaw: under the snout, pointing down.
                const float uu = glm::mix(0.9f, 0.985f, t);
                const glm::vec2 su = plan.section(uu);
                const glm::vec3 upperRoot = body.Centre(uu) + body.Side(uu) * side * (su.x * 0.6f) - body.Up(uu) * (su.y * 0.55f);
                const glm::vec3 b[] = {upperRoot, upperRoot - body.Up(uu) * tooth};
                AddTube(mesh, RingsAlong(b, forward, [&](float k) { return glm::vec2(tooth * 0.28f * (1.0f - k) + 0.001f); }), 5,
                        Solid(enamel), TubeEnd::Open, TubeEnd::Pointed);
            }
        }
    }
}

} // namespace

void BuildShanny(MeshBuilder& mesh, const ModelSettings& s, float time) {
    FishPlan p;
    p.length = 0.55f;
    // With a greatest half-height of 0.066, this leaves the belly about 0.019 above y = 0.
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
    // Copied out so the markings function holds its own seed instead of a reference to the
    // settings.
    const std::uint32_t seed = s.seed;
    p.markings = [seed](const glm::vec3& q) { return Blotches(q, 0.035f, 0.55f, seed) * 0.85f; };
    BuildFish(mesh, s, p, time);
}

void BuildConger(MeshBuilder& mesh, const ModelSettings& s, float time) {
    FishPlan p;
    p.length = 2.4f;
    p.centreY = 0.13f;
    p.section = [](float u) {
        return glm::vec2(Keyed(u, {{0.0f, 0.012f}, {0.25f, 0.06f}, {0.6f, 0.105f}, {0.86f, 0.1f}, {0.95f, 0.075f}, {1.0f, 0.05f}}),
                         Keyed(u, {{0.0f, 0.016f}, {0.25f, 0.075f}, {0.6f, 0.125f}, {0.86f, 0.115f}, {0.95f, 0.08f}, {1.0f, 0.05f}}));
    };
    // One long fin along the back from behind the head, and one along the
    // belly, meeting round the tail; both dark-edged.
    p.dorsal = {{0.0f, 0.7f, 0.075f, 0.1f, 0.0f, 0.4f}};
    p.anal = {{0.0f, 0.47f, 0.06f, 0.1f, 0.0f, 0.45f}};
    p.tail = Tail::Eel;
    p.tailSize = 0.065f;
    p.pectoralU = 0.84f;
    p.pectoralSize = 0.11f;
    p.pectoralDroop = 0.15f;
    p.eyeU = 0.95f;
    p.eyeHeight = 0.5f;
    p.eyeRadius = 0.026f;
    p.eyeRing = 0.12f;
    p.gape = 0.16f;
    p.bend = 0.5f;
    p.raise = 0.12f;
    p.swimAmplitude = 0.05f;
    p.swimWaves = 1.1f;
    p.swimSpeed = 1.8f;
    p.back = s.Colour(0, Rgb(0x4B5158));
    p.belly = s.Colour(1, Rgb(0xD6D8D2));
    p.blotch = s.Colour(2, Rgb(0x33383E));
    p.fins = s.Colour(3, Rgb(0x454B52));
    p.eye = Rgb(0x8E9CA4);
    p.mouth = Rgb(0x9A7070);
    p.finEdge = glm::vec4(glm::vec3(Rgb(0x15181B)), 0.9f);
    p.lateralLine = glm::vec4(glm::vec3(Rgb(0xEEF0EA)), 0.85f);
    p.countershade = 0.45f;
    BuildFish(mesh, s, p, time);
}

void BuildMoray(MeshBuilder& mesh, const ModelSettings& s, float time) {
    FishPlan p;
    p.length = 2.2f;
    p.centreY = 0.13f;
    p.section = [](float u) { return glm::vec2(0.095f * Profile(u, 0.1f, 0.55f, 0.62f), 0.14f * Profile(u, 0.1f, 0.55f, 0.66f)); };
    p.dorsal = {{0.0f, 0.86f, 0.06f, 0.1f}};
    p.anal = {{0.0f, 0.5f, 0.045f, 0.1f}};
    p.tail = Tail::Eel;
    p.tailSize = 0.055f;
    p.eyeU = 0.955f;
    p.eyeHeight = 0.5f;
    p.eyeRadius = 0.018f;
    p.gape = 0.5f;
    p.teeth = 5;
    p.bend = 0.36f;
    p.raise = 0.42f;
    p.swimAmplitude = 0.04f;
    p.swimWaves = 1.0f;
    p.swimSpeed = 1.5f;
    p.back = s.Colour(0, Rgb(0x2E2016));
    p.belly = s.Colour(1, Rgb(0x4A3626));
    p.blotch = s.Colour(2, Rgb(0xE6D07C));
    p.fins = s.Colour(3, Rgb(0x2A1E14));
    p.eye = Rgb(0xD8CC98);
    p.mouth = Rgb(0xE0A8A0);
    p.countershade = 0.8f;
    const std::uint32_t seed = s.seed;
    // Small pale spots packed into rosettes, marbled between.
    p.markings = [seed](const glm::vec3& q) {
        return std::max(Spots(q, 0.042f, 0.015f, seed), 0.75f * Blotches(q, 0.028f, 0.22f, seed + 1u));
    };
    BuildFish(mesh, s, p, time);
}

void BuildGrouper(MeshBuilder& mesh, const ModelSettings& s, float time) {
    FishPlan p;
    p.length = 1.6f;
    p.centreY = 0.0f;
    p.section = [](float u) { return glm::vec2(0.17f * Profile(u, 0.14f, 0.52f, 0.42f), 0.3f * Profile(u, 0.16f, 0.5f, 0.46f)); };
    // The notch cuts the middle of the fin from 0.15 to about 0.0975.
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
    // Slender, with a flat, broad head and a rounded snout.
    p.section = [](float u) {
        return glm::vec2(Keyed(u, {{0.0f, 0.008f}, {0.2f, 0.035f}, {0.45f, 0.085f}, {0.68f, 0.11f}, {0.86f, 0.105f}, {0.95f, 0.08f}, {1.0f, 0.05f}}),
                         Keyed(u, {{0.0f, 0.01f}, {0.2f, 0.04f}, {0.45f, 0.08f}, {0.65f, 0.085f}, {0.86f, 0.06f}, {0.95f, 0.04f}, {1.0f, 0.025f}}));
    };
    // Both dorsal fins far back, behind the pelvic fins.
    p.dorsal = {{0.33f, 0.45f, 0.1f, 0.55f, 0.0f, 0.75f, 0.3f}, {0.2f, 0.29f, 0.075f, 0.55f, 0.0f, 0.75f, 0.25f}};
    p.anal = {{0.22f, 0.31f, 0.04f, 0.5f}};
    p.tail = Tail::Shark;
    p.tailSize = 0.15f;
    p.pectoralU = 0.72f;
    p.pectoralSize = 0.2f;
    p.pectoralDroop = 0.08f;
    p.pelvicU = 0.47f;
    p.pelvicSize = 0.09f;
    p.eyeU = 0.9f;
    p.eyeHeight = 0.6f;
    p.eyeRadius = 0.017f;
    p.slitPupil = true;
    p.bend = 0.1f;
    p.swimAmplitude = 0.05f;
    p.swimWaves = 0.8f;
    p.swimSpeed = 2.0f;
    p.back = s.Colour(0, Rgb(0xA3805A));
    p.belly = s.Colour(1, Rgb(0xF0E6D2));
    p.blotch = s.Colour(2, Rgb(0x3A2A1C));
    p.fins = s.Colour(3, Rgb(0x9A7852));
    p.eye = Rgb(0xB8C060);
    p.mouth = Rgb(0xD8C0B0);
    p.countershade = 0.3f;
    const std::uint32_t seed = s.seed;
    const float length = p.length, centreY = p.centreY;
    // Many small dark spots over faint saddles, and five gill slits on each side.
    p.markings = [seed, length, centreY](const glm::vec3& q) {
        const float u = q.z / length + 0.5f;
        const float spots = Spots(q, 0.026f, 0.0075f, seed);
        const float saddles = 0.35f * Blotches(q, 0.09f, 0.3f, seed + 2u);
        const float slits = u > 0.74f && u < 0.8f && std::abs(q.y - centreY) < 0.04f
                                ? glm::smoothstep(0.7f, 0.9f, std::sin((u - 0.74f) / 0.012f * glm::pi<float>()) * 0.5f + 0.5f)
                                : 0.0f;
        return std::max({spots, saddles, slits * 0.8f});
    };
    BuildFish(mesh, s, p, time);
}

void BuildDolphin(MeshBuilder& mesh, const ModelSettings& s, float time) {
    FishPlan p;
    p.length = 2.8f;
    p.centreY = 0.0f;
    // A narrow tail stock, the fullest body ahead of the middle, the rounded
    // melon, and a short beak below a steep forehead.
    const auto width = [](float u) {
        return Keyed(u, {{0.0f, 0.025f}, {0.12f, 0.05f}, {0.32f, 0.17f}, {0.58f, 0.3f}, {0.78f, 0.25f}, {0.86f, 0.19f}, {0.9f, 0.12f},
                         {0.93f, 0.075f}, {1.0f, 0.05f}});
    };
    const auto height = [](float u) {
        return Keyed(u, {{0.0f, 0.05f}, {0.12f, 0.1f}, {0.32f, 0.25f}, {0.56f, 0.34f}, {0.78f, 0.27f}, {0.86f, 0.23f}, {0.9f, 0.15f},
                         {0.93f, 0.075f}, {1.0f, 0.045f}});
    };
    p.section = [width, height](float u) { return glm::vec2(width(u), height(u)); };
    p.dorsal = {{0.42f, 0.58f, 0.34f, 0.45f, 0.0f, 0.7f, 0.7f}};
    p.tail = Tail::Flukes;
    p.tailSize = 0.4f;
    p.pectoralU = 0.76f;
    p.pectoralSize = 0.34f;
    p.pectoralDroop = 0.75f;
    p.eyeU = 0.875f;
    p.eyeHeight = 0.05f;
    p.eyeRadius = 0.022f;
    p.arch = 0.22f;
    p.swimAmplitude = 0.09f;
    p.swimWaves = 0.5f;
    p.swimSpeed = 2.2f;
    p.vertical = true;
    p.back = s.Colour(0, Rgb(0x74808C));
    p.belly = s.Colour(1, Rgb(0xEEF0F0));
    p.blotch = s.Colour(2, Rgb(0x3A444E));
    p.fins = s.Colour(3, Rgb(0x48535F));
    p.eye = Rgb(0x2A2A2E);
    p.mouth = Rgb(0x6A5A60);
    p.countershade = 0.2f;
    const float length = p.length;
    // The darker cape along the back, and the mouth's line from the tip of
    // the beak back under the eye.
    p.markings = [length, width, height](const glm::vec3& q) {
        const float u = q.z / length + 0.5f;
        const float cape = glm::smoothstep(0.55f, 0.8f, q.y / std::max(height(u), 1e-3f)) * (1.0f - glm::smoothstep(0.86f, 0.93f, u));
        const float mouthY = -0.22f * height(u) + 0.35f * height(u) * glm::smoothstep(0.93f, 0.88f, u);
        const float mouth = u > 0.885f && std::abs(q.x) > 0.35f * width(u)
                                ? 1.0f - glm::smoothstep(0.006f, 0.012f, std::abs(q.y - mouthY))
                                : 0.0f;
        return std::max(cape, mouth);
    };
    BuildFish(mesh, s, p, time);
}

} // namespace project::presentation

#include "game/presentation/models/octopus_builder.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "game/presentation/models/model_noise.hpp"
#include "game/presentation/models/model_paint.hpp"
#include "game/presentation/models/model_parts.hpp"

namespace project::presentation {

namespace {

constexpr int kArms = 8;

struct Skin {
    glm::vec4 skin, underside, blotch, eye;
    float mottling;
    std::uint32_t seed;

    // Layers blotches, pale spots and a faint brightness noise, with seed offsets so the patterns
    // do not line up. Mottling sets both how far blotches spread and how strongly they show: 0.3
    // gives a weight of up to 0.65, and 0 removes blotches and spots. The pattern is fixed in
    // model space, so skin that moves is coloured by where it is when painted.
    [[nodiscard]] glm::vec4 At(const glm::vec3& p) const {
        glm::vec4 c = Blend(skin, blotch, Blotches(p, 0.11f, mottling, seed) * std::min(1.0f, 0.35f + mottling));
        c = Blend(c, Shade(skin, 0.45f), Spots(p, 0.075f, 0.014f, seed + 3u) * mottling * 0.8f);
        return Shade(c, 0.07f * ValueNoise(p * 9.0f, seed + 5u));
    }
};

struct Arm {
    float angle;  // round the body, from +z towards +x
    float length; // this arm's share of the length
    float phase;
    float curlTilt; // 0: tip rolls straight up and back, pi/2: sideways along the floor
    float curlSide; // which way a sideways roll turns
    float lift;     // raised off the floor
};

std::vector<Arm> MakeArms(const ModelSettings& s) {
    // A new generator on each call gives the same arms at every time. The order of draws matters:
    // adding or moving one changes the later values for an existing seed.
    ModelRandom random(s.seed * 7u + 1u);
    std::vector<Arm> arms;
    for (int i = 0; i < kArms; ++i) {
        Arm a;
        // Front arms a little apart, so the face stays clear.
        a.angle = (static_cast<float>(i) + 0.5f) / kArms * glm::two_pi<float>() + random.Range(-0.12f, 0.12f);
        a.length = random.Range(0.88f, 1.08f);
        a.phase = random.Range(0.0f, glm::two_pi<float>());
        a.curlTilt = random.Range(0.25f, 1.25f);
        a.curlSide = (i % 2 == 0) ? 1.0f : -1.0f;
        // Before the random offset, arms 0 and 7 stand 22.5 degrees either side of +z. They take
        // the full lift, while the others take less than 45 percent of it.
        const bool front = i == 0 || i == kArms - 1;
        a.lift = s.octopus.ArmLift * (front ? 1.0f : random.Range(0.0f, 0.45f));
        arms.push_back(a);
    }
    return arms;
}

float ArmRadius(const OctopusShape& o, float u) {
    // The base of the power stays at 0.1 or more, and the added 0.004 keeps the tip from
    // vanishing. With a thickness of 0.065 the radius is about 0.1 at the root, web included, and
    // about 0.007 at the tip.
    const float taper = o.ArmThickness * std::pow(1.0f - 0.9f * u, 1.35f) + 0.004f;
    return taper * (1.0f + 0.45f * (1.0f - glm::smoothstep(0.0f, 0.14f, u))); // the web between the arm roots
}

void AddArm(MeshBuilder& mesh, const ModelSettings& s, const Skin& skin, const Arm& arm, float time) {
    const OctopusShape& o = s.octopus;
    const glm::vec3 out(std::sin(arm.angle), 0.0f, std::cos(arm.angle));
    const glm::vec3 across = glm::cross(kUp, out);
    const int steps = s.Segments(36);
    const float length = o.ArmLength * arm.length;
    const float ds = length / static_cast<float>(steps);
    const float motion = o.MotionAmount;
    const float curlNow = o.ArmCurl * (1.0f + 0.18f * motion * std::sin(0.55f * time + arm.phase));
    const float floorY = -kOctopusFloorDepth;
    // Rising, the arms leave the body flared like a bell and close in below it.
    const float trail = std::clamp(o.ArmTrail, 0.0f, 1.0f);

    std::vector<glm::vec3> points;
    points.reserve(static_cast<std::size_t>(steps) + 1);
    glm::vec3 p = out * 0.085f + glm::vec3(0.0f, 0.03f, 0.0f);
    for (int k = 0; k <= steps; ++k) {
        const float u = static_cast<float>(k) / static_cast<float>(steps);
        points.push_back(p);
        // The tip's roll: its turning grows towards the tip, like a spiral.
        const float roll = curlNow * 4.2f * std::pow(glm::smoothstep(0.45f, 1.0f, u), 2.0f);
        const float resting = glm::radians(68.0f) * (1.0f - glm::smoothstep(0.05f, 0.42f, u)); // down, then along the floor
        const float streaming = glm::radians(52.0f + 34.0f * glm::smoothstep(0.0f, 0.55f, u));
        float pitch = glm::mix(resting, streaming, trail);
        pitch -= arm.lift * (1.0f - trail) * glm::radians(55.0f) * glm::smoothstep(0.12f, 0.55f, u);
        pitch -= roll * std::cos(arm.curlTilt);
        pitch -= motion * 0.1f * (1.0f + std::sin(0.6f * time + arm.phase * 1.3f)) * glm::smoothstep(0.25f, 0.75f, u);
        float yaw = o.ArmWave * 0.65f * std::sin(glm::two_pi<float>() * 1.1f * u + arm.phase) * glm::smoothstep(0.0f, 0.3f, u);
        yaw += roll * std::sin(arm.curlTilt) * arm.curlSide;
        yaw += motion * 0.16f * std::sin(0.8f * time + arm.phase - 4.0f * u) * u;
        const glm::vec3 tangent = std::cos(pitch) * (std::cos(yaw) * out + std::sin(yaw) * across) - std::sin(pitch) * kUp;
        p += tangent * ds;
        if (trail <= 0.0f) p.y = std::max(p.y, floorY + ArmRadius(o, u) * 0.85f); // resting on the sand
    }
    const auto size = [&](float t) {
        const float r = ArmRadius(o, t);
        return glm::vec2(r, r * 0.9f);
    };
    const std::vector<TubeRing> rings = RingsAlong(points, kUp, size);
    const auto paint = [&](const SurfacePoint& sp) {
        const float under = std::cos(glm::two_pi<float>() * (sp.around - 0.75f)); // 1 on the sucker side
        const float suckers = glm::smoothstep(0.35f, 0.75f, under) * (0.8f + 0.2f * std::sin(sp.along * 90.0f));
        glm::vec4 c = skin.At(sp.position);
        c = Blend(c, Shade(skin.skin, 0.25f), glm::smoothstep(0.6f, 1.0f, sp.along) * 0.4f); // paler tips
        return Blend(c, skin.underside, suckers * (0.55f + 0.45f * glm::smoothstep(0.05f, 0.25f, sp.along)));
    };
    AddTube(mesh, rings, s.Segments(10), paint, TubeEnd::Open, TubeEnd::Pointed);
}

void AddEye(MeshBuilder& mesh, const ModelSettings& s, const Skin& skin, const glm::vec3& headCentre, const glm::vec3& look) {
    // Along look the skin bulge reaches 0.175 from the head's centre and the eyeball 0.194, so the
    // eye stands just proud of its lid. Moving or resizing one means checking the other.
    const glm::vec3 bulgeCentre = headCentre + look * 0.12f;
    const auto skinPaint = [&](const SurfacePoint& p) { return skin.At(p.position); };
    AddBlob(mesh, bulgeCentre, AxesAlong(look), glm::vec3(0.062f, 0.055f, 0.062f), s.Segments(14), s.Segments(8), skinPaint);
    const glm::vec3 eyeCentre = headCentre + look * 0.158f;
    // The look direction must not be vertical, or this cross product has no length to normalise.
    const glm::vec3 side = glm::normalize(glm::cross(kUp, look));
    const glm::vec3 up = glm::cross(look, side);
    const auto eyePaint = [&](const SurfacePoint& p) {
        const float facing = glm::dot(p.outward, look);
        const float v = glm::dot(p.outward, up), h = glm::dot(p.outward, side);
        // A wide, low slit: about 10 degrees above and below the look direction and 30 to each
        // side. The facing test keeps a second pupil off the back of the eyeball. It is decided
        // per vertex, so its outline follows the detail.
        const bool pupil = facing > 0.6f && std::abs(v) < 0.17f && std::abs(h) < 0.5f;
        if (pupil) return Rgb(0x101014);
        return Blend(Shade(skin.eye, -0.35f), skin.eye, glm::smoothstep(0.2f, 0.7f, facing));
    };
    AddBlob(mesh, eyeCentre, AxesAlong(look), glm::vec3(0.036f), s.Segments(14), s.Segments(8), eyePaint);
}

} // namespace

void BuildOctopus(MeshBuilder& mesh, const ModelSettings& s, float time) {
    const OctopusShape& o = s.octopus;
    // This is the palette order callers rely on: skin, underside, blotch, eye.
    const Skin skin{s.Colour(0, Rgb(0xD0513F)), s.Colour(1, Rgb(0xF1B8A2)), s.Colour(2, Rgb(0x8A2C27)), s.Colour(3, Rgb(0xE0B24A)),
                    std::clamp(o.Mottling, 0.0f, 1.0f), s.seed};
    // The web, head and siphon were sized for the default mantle width, so 0.42 gives a scale of
    // 1.
    const float widthScale = o.MantleWidth / 0.42f;
    const float motion = o.MotionAmount;

    // The web where the arms meet, then the arms.
    const auto skinPaint = [&](const SurfacePoint& p) { return skin.At(p.position); };
    // Negating the outward direction makes Topside pick out the surfaces that face down.
    const auto webPaint = [&](const SurfacePoint& p) { return Blend(skin.At(p.position), skin.underside, Topside(-p.outward) * 0.6f); };
    AddBlob(mesh, {0.0f, 0.04f, 0.0f}, glm::mat3(1.0f), glm::vec3(0.15f, 0.07f, 0.15f) * glm::vec3(widthScale, 1.0f, widthScale),
            s.Segments(20), s.Segments(8), webPaint);
    for (const Arm& arm : MakeArms(s)) AddArm(mesh, s, skin, arm, time);

    // The head, carrying the eyes.
    const glm::vec3 head(0.0f, 0.17f, 0.03f);
    AddBlob(mesh, head, glm::mat3(1.0f), glm::vec3(0.165f * widthScale, 0.15f, 0.16f), s.Segments(22), s.Segments(12), skinPaint);
    for (float side : {-1.0f, 1.0f}) AddEye(mesh, s, skin, head, glm::normalize(glm::vec3(0.72f * side, 0.5f, 0.55f)));

    // The siphon, on the left behind the eye.
    {
        // The root lies inside the head, so the siphon's open start is not seen.
        const glm::vec3 root = head + glm::vec3(-0.11f * widthScale, -0.03f, -0.05f);
        const glm::vec3 dir = glm::normalize(glm::vec3(-1.0f, -0.25f, -0.5f));
        const glm::vec3 pts[] = {root, root + dir * 0.045f, root + dir * 0.085f};
        const auto size = [](float t) { return glm::vec2(0.028f - 0.01f * t); };
        AddTube(mesh, RingsAlong(pts, kUp, size), s.Segments(8), skinPaint, TubeEnd::Open, TubeEnd::Rounded);
    }

    // The mantle, leaning back, breathing slowly. Its lower part sinks into
    // the head, so the two read as one body with no neck between them.
    const float tilt = glm::radians(o.MantleTilt + motion * 2.5f * std::sin(0.45f * time));
    const glm::vec3 lean(0.0f, std::cos(tilt), -std::sin(tilt));
    const float breath = 1.0f + motion * 0.025f * std::sin(1.3f * time);
    // The radius of 0.58 and the centre at 0.42 of the length put the top one full length above
    // the base. For a length of 0.55 at rest, before shaping, the mantle runs from 0.088 below the
    // base to 0.55 above it; the part below is what sinks into the head.
    const glm::vec3 radii = glm::vec3(o.MantleWidth * 0.5f, o.MantleLength * 0.58f, o.MantleWidth * 0.5f) * breath;
    const glm::vec3 base = head + glm::vec3(0.0f, 0.02f, -0.05f);
    const glm::vec3 centre = base + lean * (o.MantleLength * 0.42f);
    const auto mantleShape = [&](const glm::vec3& d) {
        // At d.y = 0.5 this gives 1.02, and at the top 0.98.
        const float full = 1.0f + 0.06f * d.y - 0.08f * d.y * d.y * d.y; // fullest a little above the middle
        // The maximum leaves the lower half alone, and the fourth power keeps the point near the
        // top: at MantlePoint 1 it adds 0.45 at the pole but only about 0.03 at d.y = 0.5.
        const float point = o.MantlePoint * 0.45f * std::pow(std::max(d.y, 0.0f), 4.0f);
        // The noise is sampled by direction, not position, so the bumps stay put on the skin while
        // the mantle breathes and leans.
        const float bumps = o.Papillae * 0.035f * ValueNoise(d * 7.0f, s.seed + 9u);
        return full + point + bumps;
    };
    const auto mantlePaint = [&](const SurfacePoint& p) {
        const glm::vec4 c = skin.At(p.position);
        // The weight falls from 1 at the bottom to 0.6 at the top, which darkens the top by about
        // 5 percent.
        return Blend(Shade(c, -0.12f), c, 0.6f + 0.4f * (1.0f - p.along)); // a little darker on top
    };
    AddBlob(mesh, centre, AxesAlong(lean), radii, s.Segments(36), s.Segments(20), mantlePaint, mantleShape);
}

} // namespace project::presentation

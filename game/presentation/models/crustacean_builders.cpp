#include "game/presentation/models/crustacean_builders.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/rotate_vector.hpp>

#include "game/presentation/models/model_noise.hpp"
#include "game/presentation/models/model_paint.hpp"
#include "game/presentation/models/model_parts.hpp"
#include "game/presentation/models/shellfish_builders.hpp"

namespace project::presentation {

namespace {

constexpr glm::vec3 kForward(0.0f, 0.0f, 1.0f);

// Points through `joints` on a Catmull-Rom curve, `perSegment` per segment.
std::vector<glm::vec3> Through(std::span<const glm::vec3> joints, int perSegment) {
    // Needs at least one joint, as the last one is read without a check. Each segment leaves out
    // its end point, which is the start of the next, and the final joint is added after the loop:
    // four joints at four points per segment give 13 points.
    std::vector<glm::vec3> out;
    const std::size_t n = joints.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The end joints stand in for their own missing neighbours. At t = 0 the formula gives p1,
        // so the curve passes through the joints themselves.
        const glm::vec3 p0 = joints[i == 0 ? 0 : i - 1], p1 = joints[i], p2 = joints[i + 1], p3 = joints[std::min(i + 2, n - 1)];
        for (int k = 0; k < perSegment; ++k) {
            const float t = static_cast<float>(k) / perSegment, t2 = t * t, t3 = t2 * t;
            out.push_back(0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                  (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
        }
    }
    out.push_back(joints[n - 1]);
    return out;
}

// A jointed limb: a tube through its joints, with a radius at each joint and
// an optional (width, height) factor along it (for paddles).
void AddLimb(MeshBuilder& mesh, std::span<const glm::vec3> joints, std::span<const float> radii, int sides, const Painter& paint,
             const glm::vec3& upHint, const std::function<glm::vec2(float)>& flatten = {}, TubeEnd start = TubeEnd::Rounded) {
    const std::vector<glm::vec3> points = Through(joints, 4);
    const auto size = [&](float t) {
        // Spreads the radii evenly over the limb; at least two are needed, or size() - 2 wraps
        // round. The min keeps t = 1 in the last pair: with four radii x is 3, i is 2, and the mix
        // ends exactly on the last radius.
        const float x = t * static_cast<float>(radii.size() - 1);
        const std::size_t i = std::min(static_cast<std::size_t>(x), radii.size() - 2);
        const float r = glm::mix(radii[i], radii[i + 1], x - static_cast<float>(i));
        return flatten ? flatten(t) * r : glm::vec2(r);
    };
    AddTube(mesh, RingsAlong(points, upHint, size), sides, paint, start, TubeEnd::Pointed);
}

// Horizontal and at right angles to d: straight ahead gives +x. A vertical d has no such
// direction, so x is used.
glm::vec3 Across(const glm::vec3& d) {
    const glm::vec3 c = glm::cross(kUp, d);
    return glm::length(c) > 1e-4f ? glm::normalize(c) : glm::vec3(1.0f, 0.0f, 0.0f);
}

// The arm, palm and fingers are all measured in multiples of size, so that one number scales the
// whole claw.
struct Claw {
    glm::vec3 root;
    float side;    // +1 right (+x), -1 left
    float size;    // palm length
    float reach;   // how far forward the arm carries the palm
    float lift;    // 0 low, 1 held high
    float open;    // radians between the fingers
    float slender; // 0 heavy, 1 slim
    glm::vec4 colour, tips;
};

// Lays an arm from root to wrist, a palm that overlaps its end, and two fingers from the front of
// the palm. The lower finger is fixed and the upper one swings by c.open.
void AddClaw(MeshBuilder& mesh, const ModelSettings& s, const Claw& c) {
    const glm::vec3 out(c.side, 0.0f, 0.0f);
    const float k = c.size * c.reach;
    // The elbow goes outwards and the wrist comes back in, which carries the palm round in front
    // of the body. With size 0.15, reach 1 and lift 1, the elbow is 0.0825 out, 0.1125 up and 0.06
    // ahead of the root.
    const glm::vec3 elbow = c.root + (out * 0.55f + kUp * (0.2f + 0.55f * c.lift) + kForward * 0.4f) * k;
    const glm::vec3 wrist = elbow + (-out * 0.15f + kUp * (0.12f * c.lift) + kForward * 0.55f) * k;
    const glm::vec3 arm[] = {c.root, elbow, wrist};
    const float armRadii[] = {c.size * 0.14f, c.size * 0.13f, c.size * 0.15f};
    const auto armPaint = [&](const SurfacePoint& p) { return Shade(c.colour, 0.15f * (Topside(p.outward) - 0.5f)); };
    AddLimb(mesh, arm, armRadii, s.Segments(8), armPaint, kUp);

    const glm::vec3 dir = glm::normalize(-out * 0.3f + kUp * (0.3f * c.lift - 0.05f) + kForward);
    const glm::mat3 axes = AxesAlong(dir, kUp);
    const glm::vec3 height = axes[2];
    // The radii follow the order of the axes: across, along dir, then height. Slenderness narrows
    // the first and last and leaves the length alone.
    const glm::vec3 radii(c.size * 0.24f * (1.0f - 0.35f * c.slender), c.size * 0.46f, c.size * 0.3f * (1.0f - 0.3f * c.slender));
    // The centre is 0.8 of a half-length ahead of the wrist, so the back of the palm swallows the
    // end of the arm.
    const glm::vec3 palm = wrist + dir * radii.y * 0.8f;
    AddBlob(mesh, palm, axes, radii, s.Segments(14), s.Segments(9), [&](const SurfacePoint& p) {
        return Shade(c.colour, 0.18f * (glm::dot(p.outward, height) - 0.2f) + 0.06f * ValueNoise(p.position * 60.0f, s.seed));
    });
    // Short of the palm's front end, so the fingers start inside it and leave no gap.
    const glm::vec3 front = palm + dir * radii.y * 0.75f;
    const auto fingerPaint = [&](const SurfacePoint& p) { return Blend(c.colour, c.tips, glm::smoothstep(0.35f, 0.85f, p.along)); };
    const float length = c.size * 0.62f;
    // Points to the middle of the body for either claw: with dir roughly ahead, Across is near +x
    // and the side flips it.
    const glm::vec3 inward = -Across(dir) * c.side;
    {
        // The lower finger does not depend on c.open. Its tip curls up and inwards.
        const glm::vec3 base = front - height * radii.z * 0.35f;
        const glm::vec3 pts[] = {base, base + dir * length * 0.55f + inward * length * 0.05f,
                                 base + dir * length + height * length * 0.12f + inward * length * 0.1f};
        const float r[] = {radii.z * 0.42f, radii.z * 0.3f, radii.z * 0.08f};
        AddLimb(mesh, pts, r, s.Segments(7), fingerPaint, height);
    }
    {
        const glm::vec3 base = front + height * radii.z * 0.35f;
        // Turns from dir towards height by c.open radians; at 0 the fingers would be parallel. The
        // tip then bends back down to meet the lower finger.
        const glm::vec3 tipDir = glm::normalize(dir * std::cos(c.open) + height * std::sin(c.open));
        const glm::vec3 pts[] = {base, base + tipDir * length * 0.55f + height * length * 0.04f,
                                 base + tipDir * length * 0.98f - height * length * 0.1f + inward * length * 0.08f};
        const float r[] = {radii.z * 0.36f, radii.z * 0.26f, radii.z * 0.07f};
        AddLimb(mesh, pts, r, s.Segments(7), fingerPaint, height);
    }
}

struct Leg {
    glm::vec3 root;
    glm::vec3 out; // horizontal, unit
    float span;
    float radius;
    float rise;   // how high the knee stands, as a share of the span
    bool paddle;
};

// Bends a limb over a knee at 38% of the span and an ankle at 74%. For a span of 0.24 and a rise
// of 0.32, the knee is 0.091 out and 0.077 above the root.
void AddWalkingLeg(MeshBuilder& mesh, const ModelSettings& s, const Leg& leg, const Painter& paint) {
    const glm::vec3 knee = leg.root + leg.out * (leg.span * 0.38f) + kUp * (leg.span * leg.rise);
    const glm::vec3 ankle = leg.root + leg.out * (leg.span * 0.74f) + kUp * (leg.span * leg.rise * 0.35f);
    glm::vec3 tip = leg.root + leg.out * leg.span;
    // The foot's height is set outright, so a walking leg reaches the floor at y = 0 however high
    // the body is. A paddle stays raised at 60% of its root's height and never goes below 0.02.
    tip.y = leg.paddle ? std::max(0.02f, leg.root.y * 0.6f) : 0.004f;
    const glm::vec3 joints[] = {leg.root, knee, ankle, tip};
    const float radii[] = {leg.radius, leg.radius * 0.95f, leg.radius * 0.72f, leg.radius * 0.28f};
    std::function<glm::vec2(float)> flatten;
    // Left empty for a walking leg, which stays round. A paddle changes between 55% and 80% of its
    // length, ending 3.2 times as wide and 0.45 times as thick.
    if (leg.paddle) flatten = [](float t) {
        const float f = glm::smoothstep(0.55f, 0.8f, t);
        return glm::vec2(1.0f + 2.2f * f, 1.0f - 0.55f * f);
    };
    AddLimb(mesh, joints, radii, s.Segments(7), paint, kUp, flatten);
}

enum class Rim { Plain, Teeth, PieCrust, Spines };

// Fields without a default have to be set by each plan, since a plain CrabPlan leaves the numbers
// among them undefined. Those with defaults are optional features.
struct CrabPlan {
    glm::vec3 shell;    // half-sizes of the carapace: width, height, length
    float bodyHeight;   // its centre above the floor
    float legSpan;
    float legRadius;
    float legRise = 0.45f;
    float clawSize;
    float clawLift;
    float clawSlender = 0.0f;
    Rim rim = Rim::Plain;
    bool paddles = false;
    bool horns = false;
    float mottling = 0.4f;
    glm::vec4 shellColour, blotch, underside, legs, clawTips, eyes, legBands;
    float bands = 0.0f; // how strongly the legs are banded
};

// Returns a factor on the shell's radius in the direction d. Changes for the general outline come
// first, then those for the rim.
float RimShape(const CrabPlan& plan, const glm::vec3& d, std::uint32_t seed) {
    const float angle = std::atan2(d.x, d.z); // 0 straight ahead
    // 1 at the widest edge and 0 from a height of 0.45 upwards or downwards, so teeth and crimps
    // stay on the rim.
    const float equator = 1.0f - glm::smoothstep(0.1f, 0.45f, std::abs(d.y));
    // Halfway between ahead and sideways this gives 1.05, and the matching place behind gives
    // 0.95.
    float f = 1.0f + 0.1f * d.z * std::abs(d.x);         // broader in front
    f *= 1.0f - 0.25f * std::max(-d.y, 0.0f);             // flatter underneath
    switch (plan.rim) {
    case Rim::Plain: break;
    case Rim::Teeth: {
        // Keeps the teeth to the front corners: none straight ahead between the eyes and none
        // along the back.
        const float front = glm::smoothstep(0.15f, 0.5f, d.z) * glm::smoothstep(0.25f, 0.5f, std::abs(d.x));
        // Dropping the negative half of the sine leaves gaps, and cubing the rest narrows each
        // hump into a tooth of at most 7%.
        f += 0.07f * std::pow(std::max(0.0f, std::sin(angle * 10.0f)), 3.0f) * equator * front;
        break;
    }
    case Rim::PieCrust: {
        const float front = glm::smoothstep(-0.5f, -0.1f, d.z);
        // The crimps run round the rim at 24 to a full turn and fade out towards the back.
        f += 0.04f * (0.5f + 0.5f * std::cos(angle * 24.0f)) * equator * front;
        break;
    }
    case Rim::Spines:
        f *= 1.0f - 0.22f * std::max(d.z, 0.0f); // pear-shaped, narrow in front
        // Raises bumps only where the noise is positive, and mainly on the upper side.
        f += 0.09f * std::pow(std::max(0.0f, ValueNoise(d * 9.0f, seed)), 1.5f) * glm::smoothstep(-0.2f, 0.4f, d.y);
        break;
    }
    return f;
}

// Assembles the shell, four pairs of legs, two claws and the eyes from the plan. Both sides run
// through the same code with side as a sign, so a change to one is mirrored on the other.
void BuildCrab(MeshBuilder& mesh, const ModelSettings& s, const CrabPlan& plan, float time) {
    const glm::vec3 centre(0.0f, plan.bodyHeight, 0.0f);
    const auto shellPaint = [&](const SurfacePoint& p) {
        glm::vec4 top = Blend(plan.shellColour, plan.blotch, Blotches(p.position, 0.06f, plan.mottling, s.seed));
        top = Shade(top, 0.08f * ValueNoise(p.position * 50.0f, s.seed + 1u));
        // The shell pattern fades into the underside colour where the surface turns downwards.
        return Blend(plan.underside, top, Topside(p.outward, 0.3f));
    };
    AddBlob(mesh, centre, glm::mat3(1.0f), plan.shell, s.Segments(30), s.Segments(14), shellPaint,
            [&](const glm::vec3& d) { return RimShape(plan, d, s.seed); });

    const glm::vec4 legColour = plan.legs;
    const auto legPaint = [&](const SurfacePoint& p) {
        // The cosine peaks at 0, 1/3, 2/3 and 1 along the leg, and only its tops are kept as
        // bands. With bands at 0 none show.
        const float band = plan.bands * glm::smoothstep(0.75f, 1.0f, std::cos(p.along * glm::two_pi<float>() * 3.0f));
        return Blend(Shade(legColour, 0.12f * (Topside(p.outward) - 0.5f)), plan.legBands, band);
    };
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 4; ++i) {
            // Hips sit at 62, 88, 114 and 140 degrees from straight ahead, inside the shell's
            // edge. The legs then fan out more widely, at 62, 96, 130 and 164 degrees.
            const float along = glm::radians(62.0f + 26.0f * static_cast<float>(i)); // from straight ahead
            const glm::vec3 edge(side * std::sin(along) * plan.shell.x * 0.85f, -plan.shell.y * 0.3f, std::cos(along) * plan.shell.z * 0.8f);
            const float splay = glm::radians(62.0f + 34.0f * static_cast<float>(i));
            const glm::vec3 out = glm::normalize(glm::vec3(side * std::sin(splay), 0.0f, std::cos(splay)));
            // Different phases for leg and side stop the legs from moving together. The result is
            // added to the rise, so it is a share of the span: at 0.24 the knee moves by about
            // 0.005.
            const float step = 0.02f * std::sin(1.6f * time + static_cast<float>(i) * 1.3f + side);
            // Only the hindmost pair is shortened, by 5%, and only that pair can become paddles.
            Leg leg{centre + edge, out, plan.legSpan * (1.0f - 0.05f * static_cast<float>(i == 3)), plan.legRadius,
                    plan.legRise + step, plan.paddles && i == 3};
            AddWalkingLeg(mesh, s, leg, legPaint);
        }

    for (float side : {-1.0f, 1.0f}) {
        // Ranges from 0.10 to 0.34 radians, so the fingers never close fully. The two sides are
        // 3.4 radians apart, roughly half a turn, so one claw opens as the other closes.
        const float open = 0.22f + 0.12f * std::sin(1.1f * time + side * 1.7f);
        AddClaw(mesh, s, {centre + glm::vec3(side * plan.shell.x * 0.55f, -plan.shell.y * 0.2f, plan.shell.z * 0.7f), side, plan.clawSize,
                          1.0f, plan.clawLift, open, plan.clawSlender, plan.shellColour, plan.clawTips});
        // Eyes on short stalks at the front edge.
        const glm::vec3 base = centre + glm::vec3(side * plan.shell.x * 0.22f, plan.shell.y * 0.55f, plan.shell.z * 0.85f);
        const glm::vec3 look = glm::normalize(glm::vec3(side * 0.35f, 0.9f, 0.45f));
        const glm::vec3 pts[] = {base, base + look * 0.035f};
        AddTube(mesh, RingsAlong(pts, kForward, [](float) { return glm::vec2(0.009f); }), 6, Solid(plan.shellColour), TubeEnd::Open,
                TubeEnd::Open);
        // The ball is centred just past the stalk's end and has a radius of 0.016, so it covers
        // the open tube. The paint lightens the part facing between the look direction and up,
        // like a glint.
        AddBlob(mesh, base + look * 0.042f, glm::mat3(1.0f), glm::vec3(0.016f), 8, 6, [&](const SurfacePoint& p) {
            return Blend(plan.eyes, Shade(plan.eyes, 0.5f), glm::smoothstep(0.6f, 1.0f, glm::dot(p.outward, glm::normalize(look + kUp))));
        });
        if (plan.horns) {
            const glm::vec3 root = centre + glm::vec3(side * plan.shell.x * 0.12f, plan.shell.y * 0.3f, plan.shell.z * 0.9f);
            const glm::vec3 horn[] = {root, root + glm::vec3(side * 0.02f, 0.01f, 0.09f)};
            AddTube(mesh, RingsAlong(horn, kUp, [](float t) { return glm::vec2(0.014f * (1.0f - 0.5f * t)); }), 5, Solid(plan.shellColour),
                    TubeEnd::Open, TubeEnd::Pointed);
        }
    }
}

// Also the starting point for the velvet crab, so a change of body height, leg thickness, leg rise
// or claw size here reaches that one too.
CrabPlan ShoreCrabPlan(const ModelSettings& s) {
    CrabPlan p;
    p.shell = {0.2f, 0.075f, 0.165f};
    p.bodyHeight = 0.14f;
    p.legSpan = 0.24f;
    p.legRadius = 0.022f;
    p.legRise = 0.32f;
    p.clawSize = 0.15f;
    p.clawLift = 1.0f;
    p.rim = Rim::Teeth;
    p.shellColour = s.Colour(0, Rgb(0x4E6A2C));
    p.blotch = s.Colour(1, Rgb(0x2E4219));
    p.underside = s.Colour(2, Rgb(0xCDB85E));
    p.legs = s.Colour(3, Rgb(0x5C7634));
    // Derived from the shell colour, so it has to come after it and follows a palette change.
    p.clawTips = Shade(p.shellColour, -0.45f);
    p.eyes = Rgb(0x151510);
    p.legBands = p.legs;
    return p;
}

} // namespace

void BuildShoreCrab(MeshBuilder& mesh, const ModelSettings& s, float time) { BuildCrab(mesh, s, ShoreCrabPlan(s), time); }

void BuildVelvetCrab(MeshBuilder& mesh, const ModelSettings& s, float time) {
    // Copies the shore crab's proportions, then overrides what differs. Claw tips and leg bands
    // were worked out from the shore crab's colours and do not follow the new ones, so they are
    // set again below.
    CrabPlan p = ShoreCrabPlan(s);
    p.shell = {0.19f, 0.065f, 0.16f};
    p.legSpan = 0.23f;
    p.clawLift = 0.8f;
    p.rim = Rim::Teeth;
    p.paddles = true;
    p.mottling = 0.2f;
    p.shellColour = s.Colour(0, Rgb(0x4A3A34));
    p.blotch = s.Colour(1, Rgb(0x2F2A3A));
    p.underside = s.Colour(2, Rgb(0x9C8C84));
    p.legs = s.Colour(3, Rgb(0x46393A));
    p.legBands = Rgb(0x4466B8);
    p.bands = 0.9f;
    p.clawTips = Rgb(0x2A2F52);
    p.eyes = Rgb(0xE0241C);
    BuildCrab(mesh, s, p, time);
}

void BuildEdibleCrab(MeshBuilder& mesh, const ModelSettings& s, float time) {
    CrabPlan p;
    p.shell = {0.27f, 0.1f, 0.19f};
    // With a half-height of 0.1 and RimShape drawing the underside in to 0.75 of it, the belly
    // hangs about 0.075 above the floor.
    p.bodyHeight = 0.15f;
    p.legSpan = 0.22f;
    p.legRadius = 0.026f;
    p.legRise = 0.28f;
    p.clawSize = 0.19f;
    p.clawLift = 0.45f;
    p.rim = Rim::PieCrust;
    p.mottling = 0.15f;
    p.shellColour = s.Colour(0, Rgb(0xB35F2F));
    p.blotch = s.Colour(1, Rgb(0x8C4322));
    p.underside = s.Colour(2, Rgb(0xE9D3A4));
    p.legs = s.Colour(3, Rgb(0xB7683A));
    p.clawTips = Rgb(0x121212);
    p.eyes = Rgb(0x151510);
    p.legBands = p.legs;
    BuildCrab(mesh, s, p, time);
}

void BuildSpiderCrab(MeshBuilder& mesh, const ModelSettings& s, float time) {
    CrabPlan p;
    p.shell = {0.15f, 0.1f, 0.2f};
    p.bodyHeight = 0.2f;
    // Long legs with a high rise lift the knees to about 0.38, well above the top of the shell at
    // about 0.3.
    p.legSpan = 0.5f;
    p.legRadius = 0.015f;
    p.legRise = 0.42f;
    p.clawSize = 0.11f;
    p.clawLift = 0.3f;
    p.clawSlender = 1.0f;
    p.rim = Rim::Spines;
    p.horns = true;
    p.mottling = 0.3f;
    p.shellColour = s.Colour(0, Rgb(0xC2613A));
    p.blotch = s.Colour(1, Rgb(0x8E3E28));
    p.underside = s.Colour(2, Rgb(0xE2B088));
    p.legs = s.Colour(3, Rgb(0xC86E45));
    p.clawTips = Shade(p.shellColour, -0.3f);
    p.eyes = Rgb(0x151510);
    p.legBands = p.legs;
    BuildCrab(mesh, s, p, time);
}

// Builds the shell first, settles it on the floor, and then places the crab relative to the moved
// opening. The order matters: the settling shifts everything added since the mark, which must be
// the shell alone.
void BuildHermitCrab(MeshBuilder& mesh, const ModelSettings& s, float time) {
    const glm::vec4 crab = s.Colour(0, Rgb(0xC4512C)), bands = s.Colour(1, Rgb(0xEE9A74));
    const glm::vec4 shell = s.Colour(2, Rgb(0xCDB592)), shellBands = s.Colour(3, Rgb(0x8C6B48));
    // The shell lies on the floor behind, its spire back and a little up,
    // its opening forward; the crab sits in the opening.
    const glm::vec3 spire = glm::normalize(glm::vec3(0.2f, 0.3f, -1.0f));
    const glm::vec3 opening(0.0f, 0.15f, 0.02f);
    const MeshBuilder::Mark shellMark = mesh.Here();
    AddWhelkShell(mesh, s, opening, AxesAlong(spire, kUp), 0.42f, shell, shellBands);
    // Starts far above any vertex, so the first one replaces it. If the lowest point is at -0.06,
    // the shell moves up by 0.055 and ends 0.005 into the floor.
    float lowest = 1e9f;
    for (std::uint32_t v = shellMark.vertex; v < mesh.VertexCount(); ++v) lowest = std::min(lowest, mesh.Position(v).y);
    const glm::vec3 settle(0.0f, -0.005f - lowest, 0.0f);
    mesh.Transform(shellMark, glm::translate(glm::mat4(1.0f), settle));

    // Adds the same shift as the shell, so the crab stays in the opening whatever the shell's
    // size.
    const glm::vec3 body = opening + settle + glm::vec3(0.0f, -0.045f, 0.05f);
    const auto crabPaint = [&](const SurfacePoint& p) {
        return Blend(crab, bands, 0.35f * glm::smoothstep(0.7f, 1.0f, std::cos(p.along * 18.0f)));
    };
    AddBlob(mesh, body, glm::mat3(1.0f), {0.06f, 0.05f, 0.06f}, s.Segments(14), s.Segments(9), crabPaint);
    for (float side : {-1.0f, 1.0f}) {
        const bool big = side > 0.0f; // the right claw is the big one
        const float open = 0.15f + 0.1f * std::sin(1.2f * time + side);
        // The right palm is 0.15 long and the left 0.09, and everything else about the claw scales
        // with it.
        AddClaw(mesh, s, {body + glm::vec3(side * 0.04f, -0.015f, 0.035f), side, big ? 0.15f : 0.09f, 0.7f, 0.3f, open, 0.0f, crab,
                          Shade(crab, -0.35f)});
        for (int i = 0; i < 2; ++i) {
            const float splay = glm::radians(50.0f + 28.0f * static_cast<float>(i));
            const glm::vec3 out = glm::normalize(glm::vec3(side * std::sin(splay), 0.0f, std::cos(splay)));
            const float step = 0.02f * std::sin(1.5f * time + static_cast<float>(i) * 1.7f + side);
            // The rise is low, at 0.12, so these legs spread out almost flat from the opening.
            AddWalkingLeg(mesh, s, {body + glm::vec3(side * 0.04f, -0.02f, -0.01f * i), out, 0.2f, 0.015f, 0.12f + step, false}, crabPaint);
        }
        const glm::vec3 base = body + glm::vec3(side * 0.02f, 0.035f, 0.045f);
        const glm::vec3 look = glm::normalize(glm::vec3(side * 0.2f, 0.8f, 0.6f));
        const glm::vec3 stalk[] = {base, base + look * 0.05f};
        AddTube(mesh, RingsAlong(stalk, kForward, [](float) { return glm::vec2(0.007f); }), 6, Solid(bands), TubeEnd::Open, TubeEnd::Open);
        AddBlob(mesh, base + look * 0.057f, glm::mat3(1.0f), glm::vec3(0.012f), 8, 6, Solid(Rgb(0x141414)));
        // Feelers.
        std::vector<glm::vec3> feeler;
        for (int k = 0; k <= 8; ++k) {
            const float t = static_cast<float>(k) / 8.0f;
            // Multiplying by t fixes the root and lets the tip swing by up to 0.03. The t inside
            // the sine bends the feeler in a wave instead of swinging it stiffly.
            const float sway = 0.03f * std::sin(1.4f * time + side * 2.0f + t * 3.0f) * t;
            feeler.push_back(base + glm::vec3(side * (0.02f + 0.14f * t) + sway, 0.03f + 0.06f * t - 0.05f * t * t, 0.02f + 0.22f * t));
        }
        AddTube(mesh, RingsAlong(feeler, kUp, [](float t) { return glm::vec2(0.0035f * (1.0f - 0.6f * t)); }), 4, Solid(crab),
                TubeEnd::Open, TubeEnd::Pointed);
    }
}

// Works from the carapace outwards: the tail hangs from its back, the fan from the tail's last
// point, and the claws, legs, feelers and eyes from offsets to its centre.
void BuildLobster(MeshBuilder& mesh, const ModelSettings& s, float time) {
    const glm::vec4 shell = s.Colour(0, Rgb(0x1E3B73)), speckle = s.Colour(1, Rgb(0x5674B4));
    const glm::vec4 under = s.Colour(2, Rgb(0xC9B46A)), feelers = s.Colour(3, Rgb(0xC55A33));
    const auto shellPaint = [&](const SurfacePoint& p) {
        glm::vec4 c = Blend(shell, speckle, Spots(p.position, 0.035f, 0.01f, s.seed) * 0.8f);
        c = Shade(c, 0.07f * ValueNoise(p.position * 40.0f, s.seed + 2u));
        // Even surfaces facing straight down keep at least 15% of the shell colour.
        return Blend(under, c, Topside(p.outward, 0.45f) * 0.85f + 0.15f);
    };
    // Carapace with its beak.
    const glm::vec3 carapace(0.0f, 0.15f, 0.12f);
    // Swells the middle by up to 10% against the two ends and flattens the underside a little.
    AddBlob(mesh, carapace, glm::mat3(1.0f), {0.085f, 0.08f, 0.2f}, s.Segments(22), s.Segments(14), shellPaint,
            [](const glm::vec3& d) { return 1.0f + 0.1f * (1.0f - std::abs(d.z)) - 0.08f * std::max(-d.y, 0.0f); });
    {
        const glm::vec3 pts[] = {carapace + glm::vec3(0.0f, 0.05f, 0.18f), carapace + glm::vec3(0.0f, 0.06f, 0.26f)};
        AddTube(mesh, RingsAlong(pts, kUp, [](float t) { return glm::vec2(0.018f * (1.0f - 0.5f * t)); }), 5, shellPaint, TubeEnd::Open,
                TubeEnd::Pointed);
    }
    // The tail: six segments curving down to a fan.
    const float flex = 0.03f * std::sin(0.9f * time);
    std::vector<glm::vec3> tail;
    const int steps = s.Segments(18);
    for (int k = 0; k <= steps; ++k) {
        const float t = static_cast<float>(k) / steps;
        // Bend and flex both grow with t², so the first point stays put inside the carapace and
        // the joint does not open. The end sits at a height of 0.075, give or take 0.03 as the
        // tail flexes.
        tail.push_back({0.0f, 0.15f - 0.075f * t * t - flex * t * t, -0.05f - 0.42f * t});
    }
    const auto tailSize = [](float t) {
        // The sine touches zero at every sixth of the length. The power of 0.3 widens the humps
        // and leaves narrow notches, where the radius drops by 7%, as joints between the segments.
        const float segment = std::pow(std::abs(std::sin(t * 6.0f * glm::pi<float>())), 0.3f);
        const float r = (0.075f - 0.025f * t) * (0.93f + 0.07f * segment);
        return glm::vec2(r * 1.05f, r * 0.85f);
    };
    AddTube(mesh, RingsAlong(tail, kUp, tailSize), s.Segments(16), shellPaint, TubeEnd::Open, TubeEnd::Rounded);
    const glm::vec3 fanRoot = tail.back();
    // Five blades from -40 to 40 degrees about straight back. They start from the tail's last
    // point, so they move with the flex.
    for (int f = -2; f <= 2; ++f) {
        const float a = glm::radians(static_cast<float>(f) * 20.0f);
        const glm::vec3 dir(std::sin(a), -0.12f, -std::cos(a));
        // u runs across a blade and v outwards from its root. w is the half-width, which grows
        // from 0.021 at the root to 0.042 at the end; the middle blade is 10% narrower.
        const auto at = [&](float u, float v) {
            const glm::vec3 across = glm::normalize(glm::vec3(std::cos(a), 0.0f, std::sin(a)));
            const float w = 0.035f * (0.6f + 0.6f * v) * (f == 0 ? 0.9f : 1.0f);
            return fanRoot + dir * (0.12f * v) + across * ((u - 0.5f) * w * 2.0f) + glm::vec3(0.0f, -0.02f * v * v, 0.0f);
        };
        AddSheet(mesh, 2, 4, at, shellPaint);
    }
    // Claws: the crusher on the right, the cutter on the left.
    for (float side : {-1.0f, 1.0f}) {
        const bool crusher = side > 0.0f;
        const float open = 0.18f + 0.1f * std::sin(0.8f * time + side * 2.0f);
        // The right palm is 0.072 in half-width against about 0.048 on the left, mostly because of
        // slenderness, as their lengths are nearly equal.
        AddClaw(mesh, s, {carapace + glm::vec3(side * 0.06f, -0.03f, 0.17f), side, crusher ? 0.3f : 0.28f, 0.7f, 0.25f, open,
                          crusher ? 0.0f : 0.8f, shell, Shade(feelers, -0.2f)});
        for (int i = 0; i < 4; ++i) {
            // The legs point to 70, 92, 114 and 136 degrees from ahead, and their roots step back
            // by 0.06 each.
            const float splay = glm::radians(70.0f + 22.0f * static_cast<float>(i));
            const glm::vec3 out = glm::normalize(glm::vec3(side * std::sin(splay), 0.0f, std::cos(splay)));
            AddWalkingLeg(mesh, s, {carapace + glm::vec3(side * 0.06f, -0.06f, 0.1f - 0.06f * i), out, 0.17f, 0.012f, 0.3f, false},
                          [&](const SurfacePoint& p) { return Blend(shell, under, 0.15f + 0.4f * p.along); });
        }
        // The long feelers sweep back over the body, the short ones forward.
        std::vector<glm::vec3> feeler;
        // The z term first carries the feeler forwards, turns near t = 0.2 and ends 0.48 behind
        // the carapace's centre, while x takes it 0.45 to the side, clear of the body.
        for (int k = 0; k <= 18; ++k) {
            const float t = static_cast<float>(k) / 18.0f;
            const float sway = 0.04f * std::sin(1.1f * time + side * 1.9f + t * 2.5f) * t;
            feeler.push_back(carapace + glm::vec3(side * (0.03f + 0.42f * t) + sway, 0.05f + 0.16f * t - 0.17f * t * t,
                                                  0.22f + 0.45f * t - 1.15f * t * t));
        }
        AddTube(mesh, RingsAlong(feeler, kUp, [](float t) { return glm::vec2(0.008f * (1.0f - 0.7f * t)); }), 5, Solid(feelers),
                TubeEnd::Open, TubeEnd::Pointed);
        const glm::vec3 stalkBase = carapace + glm::vec3(side * 0.03f, 0.055f, 0.19f);
        AddBlob(mesh, stalkBase, glm::mat3(1.0f), glm::vec3(0.014f), 8, 6, Solid(Rgb(0x0C0C10)));
    }
}

// Hangs everything on one spine that runs from tail to head. Legs, swimming legs, head parts and
// tail fan all take their places from its points, so a change to the curve moves them along.
void BuildPrawn(MeshBuilder& mesh, const ModelSettings& s, float time) {
    const glm::vec4 body = s.Colour(0, Rgb(0xE4D5CB)), lines = s.Colour(1, Rgb(0xA45444)), spots = s.Colour(2, Rgb(0xE3C54A));
    const auto bodyPaint = [&](const SurfacePoint& p) {
        // Mixing height into the length slants the stripes. Only the top of the sine is kept,
        // which gives thin lines about 0.066 apart along the body.
        const float stripe = glm::smoothstep(0.82f, 0.98f, std::sin((p.position.y * 1.6f + p.position.z) * 95.0f));
        const float belly = 1.0f - Topside(p.outward, 0.5f);
        const glm::vec4 c = Blend(Blend(body, lines, stripe * 0.75f), Shade(body, 0.2f), belly * 0.5f);
        return Blend(c, spots, Spots(p.position, 0.025f, 0.004f, s.seed) * 0.8f); // fine yellow and blue speckles
    };
    // The body, humped, thinner than it is tall.
    std::vector<glm::vec3> spine;
    const int steps = s.Segments(22);
    for (int k = 0; k <= steps; ++k) {
        const float t = static_cast<float>(k) / steps; // 0 at the tail
        // The hump peaks at a height of about 0.16 near t = 0.6 and comes down to about 0.1 at the
        // head, from z = -0.24 to 0.19.
        spine.push_back({0.0f, 0.05f + 0.13f * std::sin(t * 2.5f) - 0.03f * t, -0.24f + 0.43f * t});
    }
    const auto size = [](float t) {
        // The min holds the sine steady from t = 0.87 on, so that only the last factor narrows the
        // head. The width is three quarters of the height.
        const float r = 0.018f + 0.036f * std::sin(std::min(1.0f, t * 1.15f) * glm::half_pi<float>() + 0.2f) * (1.0f - 0.25f * t);
        return glm::vec2(r * 0.75f, r);
    };
    AddTube(mesh, RingsAlong(spine, kUp, size), s.Segments(12), bodyPaint, TubeEnd::Rounded, TubeEnd::Rounded);
    const glm::vec3 head = spine.back();
    // Beak, eyes and feelers.
    {
        const glm::vec3 pts[] = {head + glm::vec3(0.0f, 0.03f, 0.0f), head + glm::vec3(0.0f, 0.045f, 0.07f),
                                 head + glm::vec3(0.0f, 0.065f, 0.13f)};
        const float r[] = {0.012f, 0.007f, 0.002f};
        AddLimb(mesh, pts, r, 4, bodyPaint, glm::vec3(1.0f, 0.0f, 0.0f), [](float t) { return glm::vec2(0.5f, 1.0f + 0.3f * t); });
    }
    for (float side : {-1.0f, 1.0f}) {
        AddBlob(mesh, head + glm::vec3(side * 0.028f, 0.02f, 0.01f), glm::mat3(1.0f), glm::vec3(0.014f), 8, 6, Solid(Rgb(0x121214)));
        // Two feelers a side. The long one goes forwards a little and then sweeps back to about
        // 0.47 behind the head; the short one runs straight ahead to about 0.22.
        for (int f = 0; f < 2; ++f) {
            const bool longOne = f == 0;
            std::vector<glm::vec3> feeler;
            for (int k = 0; k <= 16; ++k) {
                const float t = static_cast<float>(k) / 16.0f;
                const float sway = 0.04f * std::sin(1.6f * time + side * 1.3f + f + t * 3.0f) * t;
                const float length = longOne ? 0.75f : 0.22f;
                feeler.push_back(head + glm::vec3(side * (0.012f + length * 0.28f * t) + sway, 0.01f + length * (0.25f * t - 0.3f * t * t),
                                                  0.02f + length * (longOne ? 0.55f * t - 1.2f * t * t : 0.9f * t)));
            }
            AddTube(mesh, RingsAlong(feeler, kUp, [](float t) { return glm::vec2(0.0032f * (1.0f - 0.6f * t)); }), 3,
                    Solid(Shade(lines, 0.3f)), TubeEnd::Open, TubeEnd::Pointed);
        }
        // Walking legs under the head, swimming legs under the tail.
        for (int i = 0; i < 5; ++i) {
            const float splay = glm::radians(40.0f + 20.0f * static_cast<float>(i));
            const glm::vec3 out = glm::normalize(glm::vec3(side * std::sin(splay), 0.0f, std::cos(splay)));
            // Counts back from the head, so the five legs use the points steps - 3 down to steps -
            // 7. The root is set below the spine, near the belly.
            const glm::vec3 root = glm::vec3(side * 0.012f, spine[steps - 3 - i].y - 0.035f, spine[steps - 3 - i].z);
            AddWalkingLeg(mesh, s, {root, out, 0.1f, 0.004f, 0.25f, false}, [&](const SurfacePoint& p) {
                // One step up and one step down leave a single coloured band, strongest at 0.55 of
                // the leg's length.
                return Blend(Shade(body, -0.08f), spots, glm::smoothstep(0.45f, 0.55f, p.along) * (1.0f - glm::smoothstep(0.55f, 0.65f, p.along)));
            });
        }
        for (int i = 0; i < 4; ++i) {
            // Uses the spine points 4, 7, 10 and 13, counted from the tail, so the spine needs at
            // least 13 steps.
            const glm::vec3 root = spine[4 + 3 * i] + glm::vec3(side * 0.01f, -0.03f, 0.0f);
            // Each pair lags the one before by 0.9 radians, so the strokes pass along the body as
            // a wave.
            const float beat = 0.4f * std::sin(6.0f * time + static_cast<float>(i) * 0.9f);
            const glm::vec3 dir = glm::normalize(glm::vec3(side * 0.25f, -1.0f, 0.25f * beat));
            const glm::vec3 pts[] = {root, root + dir * 0.035f};
            AddTube(mesh, RingsAlong(pts, kForward, [](float) { return glm::vec2(0.004f, 0.008f); }), 4, Solid(Shade(body, -0.1f)),
                    TubeEnd::Open, TubeEnd::Rounded);
        }
    }
    // The tail fan.
    const glm::vec3 tail = spine.front();
    // Five blades from -36 to 36 degrees about straight back, starting at the first spine point,
    // which is the tail. Each one widens from 0.012 to 0.026 either side of its middle.
    for (int f = -2; f <= 2; ++f) {
        const float a = glm::radians(static_cast<float>(f) * 18.0f);
        const glm::vec3 dir(std::sin(a), -0.25f, -std::cos(a));
        const glm::vec3 across = glm::normalize(glm::vec3(std::cos(a), 0.0f, std::sin(a)));
        AddSheet(mesh, 2, 3,
                 [&](float u, float v) { return tail + dir * (0.09f * v) + across * ((u - 0.5f) * 0.04f * (0.6f + 0.7f * v)); },
                 [&](const SurfacePoint& p) { return Blend(body, lines, p.along * 0.5f); });
    }
}

} // namespace project::presentation

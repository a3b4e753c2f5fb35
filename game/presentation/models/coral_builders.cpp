#include "game/presentation/models/coral_builders.hpp"

#include <algorithm>
#include <cmath>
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


glm::vec3 AnyPerpendicular(const glm::vec3& d) {
    const glm::vec3 other = std::abs(d.y) < 0.9f ? kUp : glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::normalize(glm::cross(d, other));
}

struct Twig {
    glm::vec3 start;
    glm::vec3 direction;
    float length;
    float radius;
    int depth; // forks still to come
    // True for the trunk alone, which gets a rounded start; later twigs begin inside their
    // parent's end and are left open.
    bool first;
};

// A forking growth: each twig bends towards the light and splits in two
// (sometimes three), thinner and shorter, until the depth runs out.
// `inPlane` keeps every fork in the x-y plane (a sea fan).
void Grow(MeshBuilder& mesh, const ModelSettings& s, ModelRandom& random, const Twig& twig, bool inPlane, int sides, float height,
          const glm::vec4& base, const glm::vec4& tip) {
    // At least three steps, so that a twig still bends at low detail.
    const int steps = std::max(3, s.Segments(5));
    std::vector<glm::vec3> points;
    glm::vec3 p = twig.start, d = twig.direction;
    const float step = twig.length / static_cast<float>(steps);
    for (int i = 0; i <= steps; ++i) {
        points.push_back(p);
        d = glm::normalize(d + kUp * 0.08f + (inPlane ? glm::vec3(random.Range(-0.06f, 0.06f), 0.0f, 0.0f) : random.OnSphere() * 0.05f));
        // Overwrites z rather than adding to it, so the drift cannot build up and carry the fan
        // out of its plane. This changes the length, hence the second normalise.
        if (inPlane) d.z = 0.015f * std::sin(p.x * 9.0f); // a gentle ripple across the fan
        d = glm::normalize(d);
        p += d * step;
    }
    // A trunk of radius 0.04 ends at 0.0312 and its forks start at 0.0288, so their open starts
    // fit inside its rounded end.
    const float r0 = twig.radius, r1 = twig.radius * 0.78f;
    const auto size = [&](float t) { return glm::vec2(r0 + (r1 - r0) * t); };
    const auto paint = [&](const SurfacePoint& sp) {
        // Colour follows the height in the whole coral, not the place along the twig, so twigs
        // match where they join. Squaring holds the base colour low down: half height gives a
        // blend of 0.25. The last twigs get an extra push towards the tip colour along their
        // length.
        const float t = std::clamp(sp.position.y / height, 0.0f, 1.0f);
        return Shade(Blend(base, tip, t * t + (twig.depth == 0 ? sp.along * 0.5f : 0.0f)), 0.06f * ValueNoise(sp.position * 20.0f, s.seed));
    };
    AddTube(mesh, RingsAlong(points, AnyPerpendicular(twig.direction), size), sides, paint, twig.first ? TubeEnd::Rounded : TubeEnd::Open,
            TubeEnd::Rounded);
    // Depth counts down to 0 inclusive, so a fan of depth 6 has seven levels and 127 twigs. Each
    // extra level about doubles the mesh.
    if (twig.depth == 0) return;
    const glm::vec3 end = points.back();
    const int forks = (!inPlane && random.Next01() < 0.25f) ? 3 : 2;
    for (int k = 0; k < forks; ++k) {
        // The first fork turns one way and the second the other. A third turns by a fifth of the
        // angle, 4.4 to 7.6 degrees, and so carries on almost straight.
        const float spread = glm::radians(random.Range(22.0f, 38.0f)) * (k == 0 ? -1.0f : 1.0f) * (k == 2 ? 0.2f : 1.0f);
        // Outside a fan, each fork draws its own axis at right angles to d. Turning about z
        // instead keeps a fan's forks in the x-y plane.
        glm::vec3 axis = inPlane ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::rotate(AnyPerpendicular(d), random.Range(0.0f, 6.283f), d);
        const glm::vec3 next = glm::normalize(glm::rotate(d, spread, axis));
        Grow(mesh, s, random, {end, next, twig.length * random.Range(0.68f, 0.82f), twig.radius * 0.72f, twig.depth - 1, false}, inPlane,
             sides, height, base, tip);
    }
}

// Sets the sway weight (UV.y) of everything since `from`.
void SetSway(MeshBuilder& mesh, const MeshBuilder::Mark& from, float weight) {
    // Reaches to the end of the mesh, so call it before adding anything that should keep its own
    // weight.
    for (std::uint32_t v = from.vertex; v < mesh.VertexCount(); ++v) mesh.Uv(v).y = weight;
}

} // namespace

void BuildBranchingCoral(MeshBuilder& mesh, const ModelSettings& s) {
    ModelRandom random(s.seed);
    const glm::vec4 base = s.Colour(0, Rgb(0xD98A2B)), tip = s.Colour(1, Rgb(0xF5CF66));
    const glm::vec3 lean = glm::normalize(kUp + glm::vec3(random.Range(-0.2f, 0.2f), 0.0f, random.Range(-0.2f, 0.2f)));
    // The trunk starts below the floor, which buries its rounded end. The 0.8 is the height at
    // which the paint reaches the tip colour and does not limit growth.
    Grow(mesh, s, random, {{0.0f, -0.04f, 0.0f}, lean, 0.2f, 0.04f, 4 + random.Below(2), true}, false, s.Segments(7), 0.8f, base, tip);
}

void BuildFanCoral(MeshBuilder& mesh, const ModelSettings& s) {
    ModelRandom random(s.seed);
    const glm::vec4 base = s.Colour(0, Rgb(0xE0607A)), tip = s.Colour(1, Rgb(0xF7C4D0));
    Grow(mesh, s, random, {{0.0f, -0.03f, 0.0f}, kUp, 0.2f, 0.03f, 6, true}, true, s.Segments(5), 0.85f, base, tip);
    // A flattened blob around the trunk's foot gives the fan a holdfast.
    AddBlob(mesh, {0.0f, 0.0f, 0.0f}, glm::mat3(1.0f), {0.05f, 0.035f, 0.04f}, s.Segments(10), s.Segments(6), Solid(Shade(base, -0.2f)));
}

// One blob whose ridges come from the meander function. Shape and paint both call it, so the ridge
// colour falls on the raised parts.
void BuildMoundCoral(MeshBuilder& mesh, const ModelSettings& s) {
    const glm::vec4 ridge = s.Colour(0, Rgb(0xD8B46C)), groove = s.Colour(1, Rgb(0x7F6136));
    ModelRandom random(s.seed);
    const glm::vec3 offset = random.OnSphere() * 5.0f;
    const auto meander = [&](const glm::vec3& d) {
        // Folding smooth noise through a sine draws winding lines: m = 2.5 gives 1 and m = 3 gives
        // 0, so the grooves follow the curves where m is a whole number.
        const float m = ValueNoise(d * 2.6f + offset, s.seed) * 5.0f + ValueNoise(d * 1.3f - offset, s.seed + 1u) * 3.0f;
        return std::abs(std::sin(m * glm::pi<float>())); // 1 on a ridge, 0 in a groove
    };
    const glm::vec3 radii(0.4f * random.Range(0.9f, 1.1f), 0.24f * random.Range(0.85f, 1.15f), 0.36f * random.Range(0.9f, 1.1f));
    const glm::vec3 centre(0.0f, radii.y * 0.35f, 0.0f);
    const auto shape = [&](const glm::vec3& d) { return 1.0f + 0.05f * meander(d) + 0.05f * ValueNoise(d * 1.5f, s.seed + 2u); };
    const auto paint = [&](const SurfacePoint& p) {
        // Dividing by the radii undoes the ellipsoid's stretch, so the paint looks up the same
        // direction that shaped the surface.
        const glm::vec3 d = glm::normalize((p.position - centre) / radii);
        return Shade(Blend(groove, ridge, std::pow(meander(d), 0.7f)), 0.05f * ValueNoise(p.position * 12.0f, s.seed + 3u));
    };
    const MeshBuilder::Mark mark = mesh.Here();
    AddBlob(mesh, centre, glm::mat3(1.0f), radii, s.Segments(60), s.Segments(30), paint, shape);
    // Flattens the underside. With a vertical radius of 0.24 the centre is at 0.084 and the blob
    // would reach down to about -0.156; its lower part is pressed up to -0.03.
    for (std::uint32_t v = mark.vertex; v < mesh.VertexCount(); ++v) mesh.Position(v).y = std::max(mesh.Position(v).y, -0.03f);
}

void BuildSponge(MeshBuilder& mesh, const ModelSettings& s) {
    ModelRandom random(s.seed);
    const glm::vec4 outside = s.Colour(0, Rgb(0xE27934)), inside = s.Colour(1, Rgb(0x5C2A14));
    const int count = s.CountOr(4);
    const int sides = s.Segments(14);
    for (int i = 0; i < count; ++i) {
        const float angle = static_cast<float>(i) / count * glm::two_pi<float>() + random.Range(-0.4f, 0.4f);
        // The first chimney stands upright in the middle and the others around it. Their lean
        // grows with their distance: at 0.16 it is about 19 degrees outwards.
        const float reach = i == 0 ? 0.0f : random.Range(0.08f, 0.16f);
        const glm::vec3 foot(std::sin(angle) * reach, -0.03f, std::cos(angle) * reach);
        const float height = random.Range(0.3f, 0.55f) * (i == 0 ? 1.1f : 1.0f);
        const float radius = random.Range(0.05f, 0.075f);
        const glm::vec3 lean = glm::normalize(kUp + glm::vec3(foot.x, 0.0f, foot.z) * 2.2f);
        std::vector<glm::vec3> outer, inner;
        const int steps = s.Segments(7);
        for (int k = 0; k <= steps; ++k) {
            const float t = static_cast<float>(k) / steps;
            outer.push_back(foot + lean * (height * t) + glm::vec3(0.01f * std::sin(t * 5.0f + angle), 0.0f, 0.0f));
        }
        // Runs from 45% of the height below the rim up to the rim itself, deepest point first, so
        // p.along reaches 1 at the opening, where the paint turns lighter.
        for (int k = 0; k <= 3; ++k) inner.push_back(outer.back() - lean * (height * 0.45f * static_cast<float>(3 - k) / 3.0f));
        const auto outerSize = [&](float t) {
            const float r = radius * (0.8f + 0.45f * t) * (1.0f - 0.1f * glm::smoothstep(0.9f, 1.0f, t));
            return glm::vec2(r);
        };
        const auto paint = [&](const SurfacePoint& p) {
            return Shade(outside, 0.12f * ValueNoise(p.position * 30.0f, s.seed + static_cast<std::uint32_t>(i)) - 0.15f * (1.0f - p.along));
        };
        AddTube(mesh, RingsAlong(outer, AnyPerpendicular(lean), outerSize), sides, paint, TubeEnd::Rounded, TubeEnd::Open);
        // 1.25 * 0.9 repeats what outerSize gives at t = 1, so the hole is 78% of the rim's
        // radius. Change the two together, or the wall thickness changes.
        const auto innerSize = [&](float) { return glm::vec2(radius * 1.25f * 0.9f * 0.78f); };
        const MeshBuilder::Mark mark = mesh.Here();
        AddTube(mesh, RingsAlong(inner, AnyPerpendicular(lean), innerSize), sides,
                [&](const SurfacePoint& p) { return Blend(inside, Shade(outside, -0.2f), glm::smoothstep(0.8f, 1.0f, p.along)); },
                TubeEnd::Rounded, TubeEnd::Open);
        // A tube faces outwards; turning its faces makes the inner wall visible from inside the
        // chimney. The mark keeps the outer wall out of it.
        mesh.FlipFaces(mark);
        // The lip between the outer wall and the inner one.
        const std::vector<TubeRing> outerRings = RingsAlong(outer, AnyPerpendicular(lean), outerSize);
        const TubeRing& top = outerRings.back();
        const std::uint32_t first = mesh.VertexCount();
        for (int j = 0; j < sides; ++j) {
            const float a = static_cast<float>(j) / sides * glm::two_pi<float>();
            const glm::vec3 dir = top.side * std::cos(a) + top.up * std::sin(a);
            mesh.AddVertex(top.centre + dir * top.width, Shade(outside, 0.1f));
            mesh.AddVertex(top.centre + dir * innerSize(1.0f).x + lean * 0.004f, Shade(outside, 0.1f));
        }
        for (int j = 0; j < sides; ++j) {
            // Outer vertices have even offsets and inner ones odd. The modulo closes the ring:
            // with 14 sides, the last quad joins offsets 26 and 0.
            const std::uint32_t a = first + 2 * j, b = first + 2 * ((j + 1) % sides);
            mesh.AddQuad(a, b, b + 1, a + 1, lean);
        }
    }
}

void BuildAnemone(MeshBuilder& mesh, const ModelSettings& s) {
    ModelRandom random(s.seed);
    const glm::vec4 tentacle = s.Colour(0, Rgb(0x9DB889)), tip = s.Colour(1, Rgb(0xB566B8)), column = s.Colour(2, Rgb(0x6E5A4A));
    const MeshBuilder::Mark still = mesh.Here();
    AddBlob(mesh, {0.0f, 0.03f, 0.0f}, glm::mat3(1.0f), {0.06f, 0.05f, 0.06f}, s.Segments(14), s.Segments(8), Solid(column));
    // Must run before the tentacles are added, or they would be covered too.
    SetSway(mesh, still, 0.0f);
    const int count = s.CountOr(36);
    const int sides = std::max(3, s.Segments(5));
    for (int i = 0; i < count; ++i) {
        // The jitter is at most 0.3 of the spacing, so neighbouring tentacles keep their order
        // round the column.
        const float angle = glm::two_pi<float>() * (static_cast<float>(i) + random.Range(-0.3f, 0.3f)) / count;
        const float ring = (i % 3 == 0) ? 0.025f : 0.045f;
        const glm::vec3 out(std::sin(angle), 0.0f, std::cos(angle));
        const glm::vec3 root = glm::vec3(0.0f, 0.075f, 0.0f) + out * ring;
        const float length = random.Range(0.18f, 0.28f);
        const float rise = random.Range(0.5f, 1.1f);
        std::vector<glm::vec3> points;
        const int steps = s.Segments(8);
        for (int k = 0; k <= steps; ++k) {
            const float t = static_cast<float>(k) / steps;
            // Up and out, then drooping over at the end.
            const float y = length * (rise * t - 0.9f * t * t * (rise * 0.6f));
            // The height works out as length * rise * (t - 0.54 t²), which peaks near t = 0.93.
            // The cross product adds a sideways curl that differs with the angle.
            points.push_back(root + out * (length * 0.8f * t) + glm::vec3(0.0f, y, 0.0f) +
                             glm::cross(kUp, out) * (0.03f * std::sin(t * 4.0f + angle * 3.0f)));
        }
        const auto size = [](float t) { return glm::vec2(0.009f * (1.0f - 0.6f * t)); };
        const MeshBuilder::Mark mark = mesh.Here();
        AddTube(mesh, RingsAlong(points, kUp, size), sides,
                [&](const SurfacePoint& p) { return Blend(tentacle, tip, glm::smoothstep(0.55f, 1.0f, p.along)); }, TubeEnd::Open,
                TubeEnd::Rounded);
        // Squares the value the tube left in UV.y and scales it: 0.5 becomes 0.0875 and 1 becomes
        // 0.35. The root stays almost still while the tip moves most.
        for (std::uint32_t v = mark.vertex; v < mesh.VertexCount(); ++v) mesh.Uv(v).y = 0.35f * mesh.Uv(v).y * mesh.Uv(v).y;
    }
}

void BuildUrchin(MeshBuilder& mesh, const ModelSettings& s) {
    ModelRandom random(s.seed);
    const glm::vec4 body = s.Colour(0, Rgb(0x6B3D7C)), spine = s.Colour(1, Rgb(0x9A62AE));
    const glm::vec3 centre(0.0f, 0.085f, 0.0f);
    const glm::vec3 radii(0.12f, 0.095f, 0.12f);
    AddBlob(mesh, centre, glm::mat3(1.0f), radii, s.Segments(16), s.Segments(10), [&](const SurfacePoint& p) {
        return Shade(body, 0.1f * ValueNoise(p.position * 40.0f, s.seed));
    });
    const int count = s.CountOr(80);
    for (int i = 0; i < count; ++i) {
        // Spread evenly over the ball (a Fibonacci spiral), leaving the underside bare.
        const float y = 1.0f - 1.6f * (static_cast<float>(i) + 0.5f) / count;
        // The radius of the unit ball at height y, guarded against a slightly negative value from
        // rounding. With 80 spines y runs from 0.99 to -0.59.
        const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const float a = static_cast<float>(i) * 2.39996323f;
        const glm::vec3 d = glm::normalize(glm::vec3(r * std::cos(a), y, r * std::sin(a)) + random.OnSphere() * 0.12f);
        // Starts just inside the body, so the spine's open end is hidden.
        const glm::vec3 root = centre + d * radii * 0.95f;
        const glm::vec3 pts[] = {root, root + d * random.Range(0.1f, 0.15f)};
        const auto size = [](float t) { return glm::vec2(0.0065f * (1.0f - 0.5f * t)); };
        AddTube(mesh, RingsAlong(pts, AnyPerpendicular(d), size), 3,
                [&](const SurfacePoint& p) { return Blend(spine, Shade(spine, 0.5f), p.along); }, TubeEnd::Open, TubeEnd::Pointed);
    }
}

} // namespace project::presentation

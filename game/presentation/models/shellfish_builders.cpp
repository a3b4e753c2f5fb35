#include "game/presentation/models/shellfish_builders.hpp"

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


} // namespace

void BuildMussels(MeshBuilder& mesh, const ModelSettings& s) {
    ModelRandom random(s.seed);
    const glm::vec4 shell = s.Colour(0, Rgb(0x16181F)), sheen = s.Colour(1, Rgb(0x34405A)), stone = s.Colour(2, Rgb(0x6A665E));
    const glm::vec4 mantle = Rgb(0xE0913E); // the flesh's edge, where a shell gapes
    AddBlob(mesh, {0.0f, 0.0f, 0.0f}, glm::mat3(1.0f), {0.26f, 0.06f, 0.22f}, s.Segments(20), s.Segments(8),
            [&](const SurfacePoint& p) { return Shade(stone, 0.12f * ValueNoise(p.position * 9.0f, s.seed)); },
            [&](const glm::vec3& d) { return 1.0f + 0.12f * ValueNoise(d * 2.0f, s.seed + 1u); });
    const int count = s.CountOr(8);
    for (int i = 0; i < count; ++i) {
        const float angle = static_cast<float>(i) / count * glm::two_pi<float>() * 1.6f + random.Range(-0.3f, 0.3f);
        // Two rings: the inner shells stand taller in the middle of the clump.
        const bool inner = i % 2 == 1;
        const float reach = inner ? random.Range(0.0f, 0.03f) : random.Range(0.05f, 0.09f);
        const glm::vec3 out(std::sin(angle), 0.0f, std::cos(angle));
        const glm::vec3 foot = out * reach + glm::vec3(0.0f, 0.06f, 0.0f);
        const float scale = random.Range(0.8f, 1.15f) * (i == 0 ? 1.15f : 1.0f);
        // Standing on the pointed end, leaning outwards, flat faces sideways.
        // Hinges together in the middle, shells fanning out and lying low.
        const glm::vec3 axis = glm::normalize(kUp * (inner ? random.Range(0.55f, 0.9f) : random.Range(0.2f, 0.45f)) + out);
        const glm::mat3 axes = AxesAlong(axis, glm::rotate(out, random.Range(-0.8f, 0.8f), kUp));
        const glm::vec3 radii = glm::vec3(0.04f, 0.14f, 0.027f) * scale;
        const glm::vec3 centre = foot + axis * radii.y * 0.85f;
        const auto shape = [](const glm::vec3& d) {
            // Pointed at the hinge, broad and round at the far end, one edge straighter.
            return 1.0f - 0.68f * std::pow(std::max(-d.y, 0.0f), 1.3f) + 0.1f * d.y - 0.14f * std::max(d.x, 0.0f) * (1.0f - d.y * d.y);
        };
        const glm::vec3 thickness = axes[2];
        const bool gaping = i % 3 == 0;
        const auto paint = [&](const SurfacePoint& p) {
            const float along = glm::dot(p.position - centre, axis) / radii.y; // -1 at the hinge, 1 at the far end
            const float seam = 1.0f - glm::smoothstep(0.06f, 0.2f, std::abs(glm::dot(p.outward, thickness)));
            // Growth lines round the far end, the sheen on top, the worn brown hinge end.
            const float growth = glm::smoothstep(0.3f, 0.9f, std::sin(along * 26.0f + 3.0f * ValueNoise(p.position * 20.0f, s.seed)));
            glm::vec4 c = Blend(shell, sheen, 0.4f * std::max(0.0f, glm::dot(p.outward, kUp)) + 0.18f * growth);
            c = Blend(c, Rgb(0x5A4A38), glm::smoothstep(-0.4f, -1.0f, along) * 0.7f);
            return Blend(c, gaping && along > -0.5f ? mantle : Rgb(0x6B5A3E), seam * 0.85f);
        };
        AddBlob(mesh, centre, axes, radii, s.Segments(16), s.Segments(10), paint, shape);
        for (int t = 0; t < 3; ++t) {
            const glm::vec3 root = foot + axis * 0.01f;
            const glm::vec3 end = glm::vec3(root.x, 0.05f, root.z) + random.OnSphere() * glm::vec3(0.06f, 0.0f, 0.06f);
            const glm::vec3 pts[] = {root, glm::mix(root, end, 0.5f) + glm::vec3(0.0f, -0.005f, 0.0f), end};
            AddTube(mesh, RingsAlong(pts, glm::vec3(1.0f, 0.0f, 0.0f), [](float) { return glm::vec2(0.003f); }), 3,
                    Solid(Rgb(0x8A7A4E)), TubeEnd::Open, TubeEnd::Open);
        }
    }
}

void BuildQueenScallop(MeshBuilder& mesh, const ModelSettings& s, float time) {
    const glm::vec4 shell = s.Colour(0, Rgb(0xDE7A44)), blotch = s.Colour(1, Rgb(0xA8485A)), inside = s.Colour(2, Rgb(0x8A5446));
    const glm::vec4 eye = s.Colour(3, Rgb(0x1C2C70));
    constexpr float kRadius = 0.22f;
    const float hingeZ = -kRadius * 0.85f;
    const glm::vec3 hinge(0.0f, 0.035f, hingeZ);
    const float open = glm::radians(7.0f + 2.5f * std::sin(0.7f * time));
    // One valve: a ribbed dome over a fan of angles round the hinge.
    const auto valve = [&](float dome, float lift) {
        return [=](float u, float v) {
            const float a = glm::radians(-72.0f + 144.0f * u); // round the fan, 0 straight ahead
            const float reach = kRadius * 1.75f * v * (0.92f + 0.08f * std::cos(a * 2.0f));
            // About twenty rounded ribs fanning out from the hinge.
            const float rib = 0.016f * (std::pow(std::abs(std::cos(a * 9.5f)), 0.6f) - 0.5f) * std::sqrt(v);
            const glm::vec3 flat(std::sin(a) * reach, 0.0f, std::cos(a) * reach);
            // Highest a third of the way out, back down to the rim so the valves meet.
            const float height = dome * kRadius * 0.36f * std::pow(std::max(0.0f, std::sin(glm::pi<float>() * v)), 0.7f) * (1.0f - 0.25f * v) + rib;
            const glm::vec3 p = hinge + flat + glm::vec3(0.0f, height, 0.0f);
            return glm::rotateX(p - hinge, -lift) + hinge;
        };
    };
    const glm::vec3 middle = hinge + glm::vec3(0.0f, 0.0f, kRadius * 0.9f);
    const auto paint = [&](const SurfacePoint& p) {
        // The inner faces look into the shell, at its middle.
        if (glm::dot(p.outward, middle - p.position) > 0.0f) return inside;
        const float band = 0.5f + 0.5f * std::sin(p.along * 26.0f + std::sin(p.around * 40.0f) * 0.8f);
        glm::vec4 c = Blend(shell, blotch, Blotches(p.position, 0.05f, 0.4f, s.seed) * 0.8f);
        c = Blend(c, Shade(shell, 0.4f), band * 0.25f);
        const float rib = std::pow(std::abs(std::cos(glm::radians(-72.0f + 144.0f * p.around) * 9.5f)), 0.6f);
        return Shade(c, 0.2f * rib - 0.1f);
    };
    AddSheet(mesh, s.Segments(40), s.Segments(10), valve(-1.0f, 0.0f), paint);
    AddSheet(mesh, s.Segments(40), s.Segments(10), valve(0.85f, open), paint);
    // The ears either side of the hinge.
    for (float side : {-1.0f, 1.0f}) {
        const auto ear = [=](float u, float v) {
            const float x = side * (0.02f + 0.12f * u);
            return hinge + glm::vec3(x, 0.004f, -0.015f + 0.09f * v * (1.0f - 0.45f * u));
        };
        AddSheet(mesh, 2, 2, ear, paint);
    }
    // The eyes along the gape.
    for (int i = 0; i < 22; ++i) {
        const float a = glm::radians(-60.0f + 120.0f * (static_cast<float>(i) + 0.5f) / 22.0f);
        const float reach = kRadius * 1.7f * (0.92f + 0.08f * std::cos(a * 2.0f));
        const glm::vec3 p = hinge + glm::vec3(std::sin(a) * reach, 0.01f, std::cos(a) * reach);
        AddBlob(mesh, p, glm::mat3(1.0f), glm::vec3(0.0055f), 6, 4, [&](const SurfacePoint& sp) {
            return Blend(eye, Rgb(0x9AB8FF), glm::smoothstep(0.5f, 1.0f, sp.outward.y) * 0.5f);
        });
    }
}

void AddWhelkShell(MeshBuilder& mesh, const ModelSettings& s, const glm::vec3& aperture, const glm::mat3& axes, float length,
                   const glm::vec4& shell, const glm::vec4& bands) {
    // A spindle round the shell's axis: the broad body whorl low down, the
    // spire tapering to the tip, each whorl swelling between sunken seams
    // that spiral up to the tip.
    constexpr float kTurns = 5.0f;
    const float width = length * 0.34f;
    const glm::vec3 radii(width, length * 0.5f, width);
    // The opening sits low on one side of the body whorl; the shell is
    // placed so that it is at `aperture`.
    const glm::vec3 openingLocal(0.0f, -length * 0.22f, width * 0.85f);
    const glm::vec3 centre = aperture - axes * openingLocal;
    const auto spiral = [](const glm::vec3& d) {
        const float turn = std::atan2(d.z, d.x) / glm::two_pi<float>();
        const float t = (d.y + 1.0f) * 0.5f * kTurns + turn;
        return t - std::floor(t); // 0 and 1 at the seams
    };
    const auto shape = [&](const glm::vec3& d) {
        const float taper = 1.0f - 0.72f * glm::smoothstep(-0.45f, 1.0f, d.y);
        const float swell = std::sin(glm::pi<float>() * spiral(d));
        return taper * (0.9f + 0.12f * swell);
    };
    const glm::vec3 opening = glm::normalize(openingLocal);
    const auto paint = [&](const SurfacePoint& p) {
        const glm::vec3 d = glm::normalize(glm::transpose(axes) * (p.position - centre) / radii);
        const float seam = 1.0f - glm::smoothstep(0.0f, 0.16f, std::min(spiral(d), 1.0f - spiral(d)));
        const float cords = 0.5f + 0.5f * std::sin(d.y * 70.0f);
        glm::vec4 c = Blend(shell, bands, cords * 0.45f);
        c = Blend(c, Shade(bands, -0.4f), seam * 0.85f);
        const float mouth = glm::smoothstep(0.8f, 0.93f, glm::dot(d, opening));
        c = Blend(c, Rgb(0x3A2418), mouth);
        return Shade(c, 0.1f * ValueNoise(p.position * 25.0f, s.seed + 41u));
    };
    AddBlob(mesh, centre, axes, radii, s.Segments(40), s.Segments(36), paint, shape);
}

} // namespace project::presentation

#include "game/presentation/models/scenery_builders.hpp"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "game/presentation/models/model_noise.hpp"
#include "game/presentation/models/model_paint.hpp"
#include "game/presentation/models/model_parts.hpp"

namespace project::presentation {

namespace {

// How far from the origin the resting place stays flat, and where the
// dunes have come back in full.
constexpr float kRestingFlat = 2.4f;
constexpr float kDunesBack = 6.0f;
// The share of the floor's depth in front of the origin (towards -z, where
// the camera is); the rest lies behind.
constexpr float kNearShare = 0.3f;

// The scale of 0.085 stretches one noise cell over about 12 units, and the fixed middle coordinate
// takes a flat slice through the 3D noise. The result is proportional to size.y.
float Dunes(const ModelSettings& s, float x, float z) noexcept {
    return FractalNoise({x * 0.085f, 0.37f, z * 0.085f}, s.seed, 3) * s.size.y;
}

// Grid lines closer together near the middle, where the camera looks.
float Spread(float t) noexcept { return std::copysign(std::pow(std::abs(t), 1.45f), t); }

} // namespace

float SeaFloorHeight(const ModelSettings& s, float x, float z) noexcept {
    const float relief = s.size.y;
    // Weighting z makes the flat place an ellipse, reaching 2.4 along x but only about 2.1 along
    // z.
    const float distance = std::sqrt(x * x + z * z * 1.3f);
    const float dunes = Dunes(s, x, z) * glm::smoothstep(kRestingFlat, kDunesBack, distance);
    // Ripples are not held back near the origin, so the resting place still varies by up to 0.012.
    const float ripples = 0.012f * std::sin(x * 7.0f + z * 3.1f + 3.0f * ValueNoise({x * 0.6f, 1.3f, z * 0.6f}, s.seed + 7u));
    // Raises the floor into a bank behind the scene, and the next line does so at both sides. For
    // a size.y of 0.5 the banks end 1.6 and 1.1 higher, and they add up in the far corners.
    const float back = glm::smoothstep(4.0f, 16.0f, z) * relief * 3.2f;
    const float sides = glm::smoothstep(7.0f, 18.0f, std::abs(x)) * relief * 2.2f;
    // The smoothstep fades the ripples out as the relief goes to 0, so a size.y of 0 gives a
    // perfectly flat floor.
    return dunes + ripples * glm::smoothstep(0.0f, 1.0f, relief) + back + sides;
}

void BuildSeaFloor(MeshBuilder& mesh, const ModelSettings& s) {
    const glm::vec4 sand = s.Colour(0, Rgb(0xD2C099));
    const glm::vec4 damp = s.Colour(1, Rgb(0xB29E78));
    const glm::vec4 crest = s.Colour(2, Rgb(0xE6DABA));
    const glm::vec4 weedy = s.Colour(3, Rgb(0x8C8E6C));
    // The cap bounds the grid at 1025 x 1025 vertices, about a million, however high the detail is
    // set.
    const int columns = std::min(s.Segments(110), 1024);
    const int rows = std::min(s.Segments(90), 1024);
    const float halfWidth = s.size.x * 0.5f;
    const auto at = [&](float u, float v) {
        // Spread maps 0.5 to 0.37, so half of the columns fall within the middle 37% of the width.
        const float x = Spread(u * 2.0f - 1.0f) * halfWidth;
        const float t = Spread(v * 2.0f - 1.0f);
        // A depth of 20 runs from z = -6 to z = 14. Both halves give 0 at t = 0, so the grid has
        // no gap where they meet.
        const float z = t * s.size.z * (t < 0.0f ? kNearShare : 1.0f - kNearShare);
        return glm::vec3(x, SeaFloorHeight(s, x, z), z);
    };
    // The mesh may already hold vertices, so the grid's indices count from here.
    const std::uint32_t first = mesh.VertexCount();
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            const glm::vec3 p = at(static_cast<float>(c) / columns, static_cast<float>(r) / rows);
            // Taken without the flattening round the origin, so crest colour also marks the
            // resting place.
            const float dunes = Dunes(s, p.x, p.z);
            glm::vec4 colour = Blend(sand, damp, Blotches(p, 2.6f, 0.45f, s.seed + 11u));
            // Dividing by size.y leaves the bare noise, so the markings do not change with the
            // height of the dunes. The max guards the division on a flat floor.
            colour = Blend(colour, crest, glm::smoothstep(0.1f, 0.9f, dunes / std::max(s.size.y, 1e-3f)) * 0.7f);
            // Weed colour comes in with distance: at x = 10, z = 6 the sum is 10, halfway through
            // the range, for a share of 0.375.
            colour = Blend(colour, weedy, glm::smoothstep(5.0f, 15.0f, p.z + std::abs(p.x) * 0.4f) * 0.75f);
            colour = Shade(colour, 0.06f * ValueNoise(p * 1.7f, s.seed + 5u));
            // Texture coordinates follow the position, 2 units to one whole step, so the uneven
            // grid does not stretch the picture.
            mesh.AddVertex(p, colour, {p.x * 0.5f, p.z * 0.5f});
        }
    const auto index = [&](int r, int c) { return first + static_cast<std::uint32_t>(r * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            mesh.AddQuad(index(r, c), index(r, c + 1), index(r + 1, c + 1), index(r + 1, c), {0.0f, 1.0f, 0.0f});
}

void BuildRock(MeshBuilder& mesh, const ModelSettings& s) {
    const glm::vec4 stone = s.Colour(0, Rgb(0x847B6E));
    const glm::vec4 crevice = s.Colour(1, Rgb(0x3F3C38));
    const glm::vec4 crust = s.Colour(2, Rgb(0xC4847F));
    const glm::vec4 film = s.Colour(3, Rgb(0x6A7F48));
    ModelRandom random(s.seed);
    const glm::vec3 radii(0.6f * random.Range(0.85f, 1.2f), 0.45f * random.Range(0.8f, 1.25f), 0.55f * random.Range(0.85f, 1.2f));
    // Moves the noise lookups to another region for each seed.
    const glm::vec3 offset = random.OnSphere() * 10.0f;
    // Broad lumps, stepped into ledges, with sharper cracks and grain on top.
    const auto relief = [&](const glm::vec3& d) {
        const float broad = FractalNoise(d * 1.1f + offset, s.seed, 4);
        // Rounds to the nearest quarter. A broad value of 0.3 becomes 0.25, and the mix below
        // settles at about 0.27, so ledges show without hard steps.
        const float ledge = std::floor(broad * 4.0f + 0.5f) / 4.0f;
        // Highest where the noise crosses zero, which traces thin lines. The sixth power narrows
        // them: noise of 0.1 leaves 0.53 of the depth, noise of 0.5 under 0.02.
        const float crack = 1.0f - std::abs(ValueNoise(d * 3.2f + offset, s.seed + 3u));
        const float grain = ValueNoise(d * 9.0f - offset, s.seed + 4u);
        return 1.0f + 0.3f * glm::mix(broad, ledge, 0.55f) - 0.07f * std::pow(crack, 6.0f) + 0.025f * grain;
    };
    const glm::vec3 centre(0.0f, radii.y * 0.62f, 0.0f);
    const auto paint = [&](const SurfacePoint& p) {
        // Undoing the centre and radii recovers the direction the blob was shaped with, so relief
        // returns the same value here as it did for the shape. This holds only while the blob's
        // axes are unrotated.
        const glm::vec3 d = glm::normalize((p.position - centre) / radii);
        const float depth = relief(d) - 1.0f; // low where the surface dips
        glm::vec4 c = Blend(stone, Shade(stone, 0.12f), ValueNoise(p.position * 2.5f, s.seed + 31u) * 0.5f + 0.5f);
        c = Blend(c, crevice, glm::smoothstep(0.0f, -0.2f, depth));
        const float up = glm::smoothstep(0.2f, 0.75f, p.outward.y);
        c = Blend(c, crust, up * Blotches(p.position, 0.3f, 0.45f, s.seed + 17u) * 0.85f);
        // The shift keeps the film's patches from following the crust's; where both fall, the film
        // lies on top.
        c = Blend(c, film, up * Blotches(p.position + glm::vec3(3.1f), 0.4f, 0.5f, s.seed + 23u) * 0.75f);
        c = Blend(c, Shade(stone, -0.3f), glm::smoothstep(0.15f, -0.1f, p.position.y) * 0.6f); // dark where it meets the sand
        return Shade(c, 0.12f * ValueNoise(p.position * 7.0f, s.seed + 29u));
    };
    const MeshBuilder::Mark mark = mesh.Here();
    AddBlob(mesh, centre, glm::mat3(1.0f), radii, s.Segments(44), s.Segments(24), paint, relief);
    // Flat underneath, a little below the sand, so it sits rather than perches.
    constexpr float kSunk = -0.06f;
    // Must follow AddBlob, because paint needs the unflattened positions to recover its
    // directions. The mark keeps earlier vertices of the mesh out of it.
    for (std::uint32_t v = mark.vertex; v < mesh.VertexCount(); ++v) mesh.Position(v).y = std::max(mesh.Position(v).y, kSunk);
}

void BuildPebbles(MeshBuilder& mesh, const ModelSettings& s) {
    ModelRandom random(s.seed);
    const glm::vec4 stone = s.Colour(0, Rgb(0x8E8678)), dark = s.Colour(1, Rgb(0x5A554D)), shell = s.Colour(2, Rgb(0xE8DCC8));
    const float radius = s.size == glm::vec3(1.0f) ? 1.5f : s.size.x;
    const int count = s.CountOr(40);
    for (int i = 0; i < count; ++i) {
        const float a = random.Range(0.0f, glm::two_pi<float>());
        // The square root spreads pebbles evenly over the disc: a draw of 0.25 lands at half the
        // radius.
        const float r = radius * std::sqrt(random.Next01());
        const glm::vec3 at(std::cos(a) * r, 0.0f, std::sin(a) * r);
        // About one in seven is 1.8 times larger, up to 0.09.
        const float size = random.Range(0.015f, 0.05f) * (random.Next01() < 0.15f ? 1.8f : 1.0f);
        const bool isShell = random.Next01() < 0.25f;
        const glm::vec4 colour = isShell ? shell : Blend(stone, dark, random.Next01());
        // A pebble takes two more draws than a shell here, so changing the share of shells also
        // rearranges the pieces that follow.
        const glm::vec3 radii = isShell ? glm::vec3(size, size * 0.25f, size * 0.8f) : glm::vec3(size, size * random.Range(0.35f, 0.6f), size * random.Range(0.7f, 1.0f));
        // Tilts the piece by at most about 16 degrees from upright, and turns it by an angle
        // derived from its place.
        const glm::mat3 axes = AxesAlong(glm::normalize(glm::vec3(random.Range(-0.2f, 0.2f), 1.0f, random.Range(-0.2f, 0.2f))),
                                         glm::vec3(std::cos(a * 3.0f), 0.0f, std::sin(a * 3.0f)));
        // Lifted by only 0.4 of its half-height, an untilted piece has 30% of its height below y =
        // 0 and looks bedded in.
        AddBlob(mesh, at + glm::vec3(0.0f, radii.y * 0.4f, 0.0f), axes, radii, 8, 5, [&](const SurfacePoint& p) {
            return Shade(colour, 0.15f * ValueNoise(p.position * 40.0f, s.seed + i) + (isShell ? 0.1f * std::sin(p.along * 30.0f) : 0.0f));
        });
    }
}

void BuildSkyDome(MeshBuilder& mesh, const ModelSettings& s) {
    const glm::vec4 zenith = s.Colour(0, Rgb(0x6FB7BE));
    const glm::vec4 horizon = s.Colour(1, Rgb(0x1F5C6B));
    const glm::vec4 below = s.Colour(2, Rgb(0x0D3340));
    const glm::vec4 clouds = s.Colour(3, Rgb(0x5A6066));
    const float cover = std::clamp(static_cast<float>(s.count) / 100.0f, 0.0f, 1.0f);
    const auto paint = [&](const SurfacePoint& p) {
        const float y = p.outward.y;
        if (y < 0.0f) return Blend(horizon, below, std::pow(-y, 0.6f));
        const glm::vec4 clear = Blend(horizon, zenith, std::pow(y, 0.8f));
        if (cover <= 0.0f) return clear;
        // Banks of cloud, stretched out flat towards the horizon.
        const glm::vec3 d = p.outward / std::max(y + 0.15f, 0.15f);
        const float n = 0.5f + 0.5f * FractalNoise(glm::vec3(d.x * 1.2f, 0.0f, d.z * 2.4f), s.seed + 17u, 4);
        const float cloud = glm::smoothstep(1.0f - cover, 1.15f - cover * 0.7f, n) * glm::smoothstep(0.0f, 0.08f, y);
        return Blend(clear, Shade(clouds, 0.12f * (n - 0.5f)), cloud);
    };
    const MeshBuilder::Mark mark = mesh.Here();
    AddBlob(mesh, glm::vec3(0.0f), glm::mat3(1.0f), glm::vec3(std::max(s.size.x, 1.0f)), s.Segments(32), s.Segments(18), paint);
    mesh.FlipFaces(mark);
}

void BuildLightShafts(MeshBuilder& mesh, const ModelSettings& s) {
    const glm::vec4 colour = s.Colour(0, {0.62f, 0.9f, 0.84f, 0.11f});
    ModelRandom random(s.seed);
    const glm::vec3 lean = glm::normalize(glm::vec3(0.22f, -1.0f, 0.12f));
    const int count = s.CountOr(7);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 top(random.Range(-0.5f, 0.5f) * s.size.x, s.size.y, random.Range(-0.5f, 0.5f) * s.size.z);
        // Dividing by the lean's downward part makes the drop, not the slanted length, 1 to 1.25
        // times size.y. Each shaft therefore reaches y = 0 or lower.
        const float length = s.size.y * random.Range(1.0f, 1.25f) / -lean.y;
        const float width = random.Range(0.7f, 1.7f);
        const float strength = random.Range(0.55f, 1.0f);
        for (int plane = 0; plane < 2; ++plane) {
            const float turn = random.Range(0.0f, glm::pi<float>()) + static_cast<float>(plane) * glm::half_pi<float>();
            const glm::vec3 across(std::cos(turn), 0.0f, std::sin(turn));
            const auto at = [&](float u, float v) {
                const float spread = width * (0.75f + 0.6f * v);
                return top + lean * (length * v) + across * ((u - 0.5f) * spread);
            };
            const auto paint = [&](const SurfacePoint& p) {
                // Fades in over the first 18% and out towards the lower end, while the squared
                // sine brings both side edges to zero. Only alpha changes, so the outline of the
                // sheet vanishes only with a material that blends.
                const float along = glm::smoothstep(0.0f, 0.18f, p.along) * std::pow(1.0f - p.along, 1.6f);
                const float edge = std::sin(glm::pi<float>() * p.around);
                return glm::vec4(glm::vec3(colour), colour.w * strength * along * edge * edge);
            };
            AddSheet(mesh, 2, s.Segments(6), at, paint);
        }
    }
}

void BuildSeaSurface(MeshBuilder& mesh, const ModelSettings& s, float time) {
    const glm::vec4 deep = s.Colour(0, Rgb(0x2B5767));
    const glm::vec4 crest = s.Colour(1, Rgb(0x6C9AA8));
    const glm::vec4 foam = s.Colour(2, Rgb(0xEEF3F2));
    const float wave = s.size.y;
    // Rough water (waves over about half a unit) peaks into sharp crests and breaks into foam.
    const float rough = glm::smoothstep(0.3f, 1.2f, wave);
    const auto height = [&](float x, float z) {
        const float phase = 0.55f * x + 0.25f * z + 0.9f * time;
        const float rolling = std::sin(phase);
        const float peaked = 1.0f - 2.0f * std::pow(std::abs(std::sin(0.5f * phase)), 1.4f); // pointed crests, broad troughs
        const float swell = 0.55f * glm::mix(rolling, peaked, rough) + 0.3f * std::sin(0.8f * z - 0.35f * x - 1.2f * time);
        const float chop = 0.35f * FractalNoise({x * 0.45f, time * 0.15f, z * 0.45f}, s.seed, 3);
        const float h = swell + chop;
        return wave * std::copysign(std::pow(std::abs(h), 0.85f), h); // sharper crests, broader troughs
    };
    const auto at = [&](float u, float v) {
        const float x = (u - 0.5f) * s.size.x, z = (v - 0.5f) * s.size.z;
        return glm::vec3(x, height(x, z), z);
    };
    const auto paint = [&](const SurfacePoint& p) {
        const float t = wave > 0.0f ? p.position.y / wave : 0.0f;
        glm::vec4 c = Blend(deep, crest, t * 0.5f + 0.5f);
        const float froth = rough * glm::smoothstep(0.2f, 0.55f, t) * (0.6f + 0.4f * ValueNoise(p.position * 3.0f, s.seed + 1u));
        // Streaks of foam drawn down the faces of the waves.
        const float streaks = rough * glm::smoothstep(0.55f, 0.85f, FractalNoise(p.position * glm::vec3(2.2f, 1.0f, 0.7f), s.seed + 2u, 3)) *
                              glm::smoothstep(-0.4f, 0.2f, t);
        return Blend(c, foam, std::max(froth, streaks * 0.8f));
    };
    AddSheet(mesh, s.Segments(64), s.Segments(64), at, paint);
}

} // namespace project::presentation

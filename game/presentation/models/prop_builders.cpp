#include "game/presentation/models/prop_builders.hpp"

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

void BuildBoat(MeshBuilder& mesh, const ModelSettings& s) {
    const glm::vec4 hull = s.Colour(0, Rgb(0xEEF1F2)), stripe = s.Colour(1, Rgb(0x2B5FA0));
    const glm::vec4 antifouling = s.Colour(2, Rgb(0x9C3A2C)), cabin = s.Colour(3, Rgb(0xE2E6E4));
    constexpr float kDeck = 0.09f;
    std::vector<glm::vec3> keel;
    const int steps = s.Segments(20);
    for (int k = 0; k <= steps; ++k) {
        const float t = static_cast<float>(k) / steps; // 0 at the stern
        // The cubed term keeps the keel nearly level until the bow: it has risen 0.015 at t = 0.5
        // and 0.12 at t = 1.
        keel.push_back({0.0f, 0.02f + 0.12f * t * t * t, -0.8f + 1.65f * t});
    }
    const auto size = [](float t) {
        // The beam widens slowly from 0.343 at the stern to 0.36 at t = 0.6, then closes along a
        // quarter ellipse, with 0.312 left at t = 0.8. The inner max keeps rounding from putting a
        // negative number under the root, and the 0.012 below keeps the last ring from collapsing.
        const float beam = 0.36f * (t < 0.6f ? 1.0f - 0.08f * (0.6f - t) : std::sqrt(std::max(0.0f, 1.0f - std::pow((t - 0.6f) / 0.4f, 2.0f))));
        return glm::vec2(std::max(beam, 0.012f), 0.3f);
    };
    // Bands go by height above the waterline, not by position round the tube, so they stay level
    // where the keel rises. The stripe covers y from 0.017 to 0.053.
    const auto paint = [&](const SurfacePoint& p) {
        if (p.position.y < -0.02f) return antifouling;
        if (p.position.y >= kDeck - 1e-4f) return Rgb(0xC7CBC6); // the deck
        return std::abs(p.position.y - 0.035f) < 0.018f ? stripe : hull;
    };
    // Limits the flattening below to the hull's vertices, leaving alone whatever the mesh held
    // before.
    const MeshBuilder::Mark mark = mesh.Here();
    AddTube(mesh, RingsAlong(keel, kUp, size), s.Segments(18), paint, TubeEnd::Rounded, TubeEnd::Pointed);
    // A flat deck where the tube rises above it.
    for (std::uint32_t v = mark.vertex; v < mesh.VertexCount(); ++v)
        if (mesh.Position(v).y > kDeck) {
            // Has to happen before the cabin and mast are added, or they would be pressed down to
            // the deck too.
            mesh.Position(v).y = kDeck;
            mesh.Colour(v) = Rgb(0xC7CBC6);
        }
    // The cabin, a rounded box with a band of windows.
    const glm::vec3 cabinCentre(0.0f, kDeck + 0.13f, -0.12f);
    // Scales a unit direction out to a rounded cube. Along an axis the factor is 1; towards a
    // corner, with each part 0.577, n is about 0.72 and the factor 1.39, which pushes the corners
    // out.
    const auto boxy = [](const glm::vec3& d) {
        const float n = std::pow(std::pow(std::abs(d.x), 5.0f) + std::pow(std::abs(d.y), 5.0f) + std::pow(std::abs(d.z), 5.0f), 0.2f);
        return 1.0f / std::max(n, 1e-3f);
    };
    AddBlob(mesh, cabinCentre, glm::mat3(1.0f), {0.22f, 0.14f, 0.3f}, s.Segments(18), s.Segments(12), [&](const SurfacePoint& p) {
        const float y = p.position.y - cabinCentre.y;
        // The limit on outward.y keeps the band on the walls and off faces that turn up towards
        // the roof.
        const bool window = y > 0.0f && y < 0.08f && std::abs(p.outward.y) < 0.5f;
        return window ? Rgb(0x26374A) : cabin;
    }, boxy);
    // Mast, lamp and flag.
    const glm::vec3 mastFoot = cabinCentre + glm::vec3(0.0f, 0.13f, -0.08f);
    const glm::vec3 mast[] = {mastFoot, mastFoot + kUp * 0.5f};
    // The mast itself runs along kUp, so its rings need another reference direction, here +z. Its
    // open foot is hidden 0.01 under the cabin roof.
    AddTube(mesh, RingsAlong(mast, glm::vec3(0.0f, 0.0f, 1.0f), [](float) { return glm::vec2(0.012f); }), 6, Solid(Rgb(0xB8BCBE)),
            TubeEnd::Open, TubeEnd::Rounded);
    AddBlob(mesh, mastFoot + kUp * 0.52f, glm::mat3(1.0f), glm::vec3(0.03f), 8, 6, Solid(Rgb(0x3A7BE0)));
    AddSheet(mesh, 6, 3, [&](float u, float v) {
        return mastFoot + kUp * (0.3f + 0.15f * v) + glm::vec3(0.01f * std::sin(u * 5.0f), 0.0f, -0.22f * u);
    }, [&](const SurfacePoint& p) { return p.along > 0.5f ? Rgb(0x2E8A4E) : Rgb(0xF2F2EC); });
}

void BuildTanker(MeshBuilder& mesh, const ModelSettings& s) {
    const glm::vec4 hull = s.Colour(0, Rgb(0x22262B)), antifouling = s.Colour(1, Rgb(0x8C2E24));
    const glm::vec4 deck = s.Colour(2, Rgb(0x6E3A2E)), superstructure = s.Colour(3, Rgb(0xE4E6E2));
    constexpr float kDeck = 0.3f;
    const auto boxy = [](float power) {
        return [power](const glm::vec3& d) {
            const float n = std::pow(std::pow(std::abs(d.x), power) + std::pow(std::abs(d.y), power) + std::pow(std::abs(d.z), power), 1.0f / power);
            return 1.0f / std::max(n, 1e-3f);
        };
    };
    // A long, slab-sided hull, black above the red antifouling, its deck flat.
    const MeshBuilder::Mark mark = mesh.Here();
    AddBlob(mesh, {0.0f, 0.02f, 0.0f}, glm::mat3(1.0f), {0.36f, 0.42f, 2.0f}, s.Segments(24), s.Segments(16), [&](const SurfacePoint& p) {
        if (p.position.y < -0.06f) return antifouling;
        return std::abs(p.position.y - 0.2f) < 0.012f ? Rgb(0xD8DAD4) : hull;
    }, boxy(6.0f));
    for (std::uint32_t v = mark.vertex; v < mesh.VertexCount(); ++v)
        if (mesh.Position(v).y > kDeck) {
            mesh.Position(v).y = kDeck;
            mesh.Colour(v) = deck;
        }
    // The pipes along the deck.
    for (float x : {-0.08f, 0.08f}) {
        const glm::vec3 run[] = {{x, kDeck + 0.03f, -1.2f}, {x, kDeck + 0.03f, 1.6f}};
        AddTube(mesh, RingsAlong(run, kUp, [](float) { return glm::vec2(0.02f); }), 6, Solid(Rgb(0x9A9C98)));
    }
    // The bridge at the stern, with a band of windows, and the funnel behind it.
    const glm::vec3 bridge(0.0f, kDeck + 0.26f, -1.5f);
    AddBlob(mesh, bridge, glm::mat3(1.0f), {0.3f, 0.26f, 0.2f}, s.Segments(16), s.Segments(12), [&](const SurfacePoint& p) {
        const float y = p.position.y - bridge.y;
        return y > 0.12f && y < 0.19f && std::abs(p.outward.y) < 0.5f ? Rgb(0x26374A) : superstructure;
    }, boxy(5.0f));
    const glm::vec3 funnel(0.0f, kDeck + 0.62f, -1.72f);
    AddBlob(mesh, funnel, glm::mat3(1.0f), {0.1f, 0.17f, 0.12f}, s.Segments(12), s.Segments(10), [&](const SurfacePoint& p) {
        return p.position.y > funnel.y + 0.1f ? hull : antifouling;
    }, boxy(4.0f));
}

void BuildGhostNet(MeshBuilder& mesh, const ModelSettings& s) {
    const glm::vec4 netting = s.Colour(0, Rgb(0x5F8F7F)), floats = s.Colour(1, Rgb(0xE0802E));
    const glm::vec3 size = s.SizeOr({1.6f, 0.7f, 1.4f});
    const int cells = s.CountOr(14);
    const auto height = [&](float x, float z) {
        const float r = std::sqrt(std::pow(x / (size.x * 0.5f), 2.0f) + std::pow(z / (size.z * 0.5f), 2.0f));
        const float mound = size.y * std::pow(std::max(0.0f, 1.0f - r * r * 0.8f), 1.4f);
        return mound + 0.03f * ValueNoise({x * 4.0f, 0.0f, z * 4.0f}, s.seed) + 0.012f;
    };
    const auto torn = [&](float x, float z) { return ValueNoise({x * 2.2f, 5.0f, z * 2.2f}, s.seed + 1u) > 0.42f; };
    const int samples = 3; // points between knots
    for (int direction = 0; direction < 2; ++direction)
        for (int line = 0; line <= cells; ++line) {
            std::vector<glm::vec3> strand;
            const auto flush = [&] {
                if (strand.size() >= 2)
                    AddTube(mesh, RingsAlong(strand, direction == 0 ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0), [](float) {
                                return glm::vec2(0.006f);
                            }), 3, [&](const SurfacePoint& p) { return Shade(netting, 0.15f * ValueNoise(p.position * 7.0f, s.seed + 2u)); },
                            TubeEnd::Open, TubeEnd::Open);
                strand.clear();
            };
            for (int k = 0; k <= cells * samples; ++k) {
                const float a = (static_cast<float>(line) / cells - 0.5f);
                const float b = (static_cast<float>(k) / (cells * samples) - 0.5f);
                const float x = (direction == 0 ? a : b) * size.x, z = (direction == 0 ? b : a) * size.z;
                if (torn(x, z)) {
                    flush();
                    continue;
                }
                strand.emplace_back(x, height(x, z), z);
            }
            flush();
        }
    // Floats along the head rope.
    for (int i = 0; i <= 6; ++i) {
        const float x = (static_cast<float>(i) / 6.0f - 0.5f) * size.x * 0.95f, z = -size.z * 0.5f;
        AddBlob(mesh, {x, height(x, z) + 0.04f, z}, glm::mat3(1.0f), {0.05f, 0.04f, 0.05f}, 10, 7, Solid(floats));
    }
}

void BuildSun(MeshBuilder& mesh, const ModelSettings& s) {
    const glm::vec4 centre = s.Colour(0, Rgb(0xFFF4C0)), rim = s.Colour(1, Rgb(0xFFC247)), rays = s.Colour(2, Rgb(0xFFB43C));
    // Turns the blob's y axis, its thin one, towards +z, so the disc faces the viewer.
    const glm::mat3 facing = AxesAlong({0.0f, 0.0f, 1.0f}, kUp);
    AddBlob(mesh, glm::vec3(0.0f), facing, {0.5f, 0.06f, 0.5f}, s.Segments(36), s.Segments(10), [&](const SurfacePoint& p) {
        return Blend(centre, rim, glm::smoothstep(0.1f, 0.5f, glm::length(glm::vec2(p.position.x, p.position.y))));
    });
    const int count = s.CountOr(12);
    for (int i = 0; i < count; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / count;
        // Rays start at 0.58, clear of the disc's edge at 0.5, and end at 1.0 or 0.86 in turn. An
        // odd count puts two long rays side by side where the circle closes.
        const float length = (i % 2 == 0) ? 0.42f : 0.28f;
        const glm::vec3 out(std::cos(a), std::sin(a), 0.0f), across(-std::sin(a), std::cos(a), 0.0f);
        AddSheet(mesh, 2, 2, [&](float u, float v) {
            // The width falls from 0.16 at the root to nothing at v = 1, which makes the sheet a
            // spike.
            return out * (0.58f + length * v) + across * ((u - 0.5f) * 0.16f * (1.0f - v)) + glm::vec3(0.0f, 0.0f, 0.01f);
        }, [&](const SurfacePoint& p) { return Blend(rays, rim, 1.0f - p.along); });
    }
}

void BuildOilSlick(MeshBuilder& mesh, const ModelSettings& s) {
    ModelRandom random(s.seed);
    const glm::vec4 oil = s.Colour(0, Rgb(0x0D0D10));
    const glm::vec4 sheen[3] = {s.Colour(1, Rgb(0x6A3A9A)), s.Colour(2, Rgb(0x2A8A68)), s.Colour(3, Rgb(0x9A8A2A))};
    const int count = s.CountOr(6);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 centre(random.Range(-0.8f, 0.8f), 0.01f, random.Range(-0.8f, 0.8f));
        const glm::vec3 radii(random.Range(0.25f, 0.55f), 0.025f, random.Range(0.25f, 0.55f));
        const glm::vec3 offset = random.OnSphere() * 4.0f;
        const auto shape = [&](const glm::vec3& d) { return 1.0f + 0.35f * FractalNoise(d * 1.8f + offset, s.seed + i, 3); };
        const auto paint = [&](const SurfacePoint& p) {
            const float edge = glm::smoothstep(0.5f, 0.95f, glm::length(glm::vec2(p.position.x - centre.x, p.position.z - centre.z)) /
                                                                std::max(radii.x, radii.z));
            // Crude oil is black where it is thick; only the thin film at
            // its edges and in streaks shows the rainbow sheen.
            const float film = 0.5f + 0.5f * std::sin(FractalNoise(p.position * 5.0f, s.seed + 9u, 2) * 9.0f);
            const glm::vec4 rainbow = Blend(Blend(sheen[0], sheen[1], film), sheen[2], std::max(0.0f, film * 2.0f - 1.0f));
            const float streak = glm::smoothstep(0.55f, 0.9f, FractalNoise(p.position * 2.5f + offset, s.seed + 5u, 3));
            return Blend(oil, rainbow, edge * 0.45f + 0.22f * streak * Topside(p.outward));
        };
        AddBlob(mesh, centre, glm::mat3(1.0f), radii, s.Segments(28), s.Segments(6), paint, shape);
    }
    for (int i = 0; i < 5; ++i) {
        const glm::vec3 p(random.Range(-0.9f, 0.9f), random.Range(0.05f, 0.3f), random.Range(-0.9f, 0.9f));
        AddBlob(mesh, p, glm::mat3(1.0f), glm::vec3(random.Range(0.02f, 0.05f)), 10, 7, Solid(oil));
    }
}

void BuildPlankton(MeshBuilder& mesh, const ModelSettings& s) {
    ModelRandom random(s.seed);
    const glm::vec4 diatom = s.Colour(0, Rgb(0xB9C45A)), copepod = s.Colour(1, Rgb(0xD9A86A));
    const float radius = s.size == glm::vec3(1.0f) ? 0.6f : s.size.x;
    const int count = s.CountOr(40);
    for (int i = 0; i < count; ++i) {
        // The cube root spreads the points evenly through the ball's volume: a draw of 0.125 lands
        // at half the radius. Without it they would crowd at the centre.
        const glm::vec3 at = random.OnSphere() * (radius * std::cbrt(random.Next01()));
        const glm::vec3 facing = random.OnSphere();
        const glm::mat3 axes = AxesAlong(facing);
        // Kinds take turns, so 40 gives 14 diatoms, 13 chains and 13 copepods.
        switch (i % 3) {
        case 0: { // a round diatom, ribbed like a wheel
            const float r = random.Range(0.025f, 0.05f);
            AddBlob(mesh, at, axes, {r, r * 0.35f, r}, 14, 6, [&](const SurfacePoint& p) {
                return Blend(Shade(diatom, -0.2f), diatom, 0.5f + 0.5f * std::cos(p.around * glm::two_pi<float>() * 10.0f));
            });
            break;
        }
        case 1: { // a chain of small cells
            const int cells = 3 + random.Below(4);
            const float r = random.Range(0.012f, 0.02f);
            // Centres are 2.1 r apart while a cell is 2.2 r long, so neighbours overlap slightly
            // and the chain has no gaps.
            for (int c = 0; c < cells; ++c)
                AddBlob(mesh, at + facing * (static_cast<float>(c) * r * 2.1f), axes, {r, r * 1.1f, r}, 8, 5,
                        Solid(Shade(diatom, random.Range(-0.15f, 0.15f))));
            break;
        }
        default: { // a copepod: a teardrop body, a tail and two long feelers
            const float r = random.Range(0.015f, 0.025f);
            AddBlob(mesh, at, axes, {r, r * 2.2f, r}, 10, 7, Solid(copepod));
            const glm::vec3 side = axes[0];
            for (float sgn : {-1.0f, 1.0f}) {
                // The body reaches 2.2 r forward, so a root at 1.8 r hides the feeler's open end
                // inside it.
                const glm::vec3 root = at + facing * (r * 1.8f);
                const glm::vec3 pts[] = {root, root + (side * sgn * 0.8f + facing * 0.3f) * (r * 3.0f),
                                         root + (side * sgn * 1.2f - facing * 0.4f) * (r * 5.0f)};
                AddTube(mesh, RingsAlong(pts, facing, [r](float t) { return glm::vec2(r * 0.12f * (1.0f - 0.6f * t)); }), 3,
                        Solid(Shade(copepod, -0.2f)), TubeEnd::Open, TubeEnd::Pointed);
            }
            break;
        }
        }
    }
}

} // namespace project::presentation

#include "game/presentation/models/weed_builders.hpp"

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


// Weights by height: the stalk bends little, the tips the most.
void SwayByHeight(MeshBuilder& mesh, const MeshBuilder::Mark& from, float height) {
    for (std::uint32_t v = from.vertex; v < mesh.VertexCount(); ++v) {
        // Points can lie outside 0 to height: weed roots start at y = -0.02 and long fronds can
        // end above size.y. Without the clamp a negative base would make pow return NaN.
        const float t = std::clamp(mesh.Position(v).y / height, 0.0f, 1.0f);
        // Half way up the weight is 0.5^1.4, about 0.38. UV.x is left as the part set it.
        mesh.Uv(v).y = std::pow(t, 1.4f);
    }
}


} // namespace

void BuildKelp(MeshBuilder& mesh, const ModelSettings& s) {
    ModelRandom random(s.seed);
    const glm::vec4 stalk = s.Colour(0, Rgb(0x5E4E22)), blade = s.Colour(1, Rgb(0x8A7630)), edge = s.Colour(2, Rgb(0xB9A34A));
    const glm::vec3 size = s.SizeOr({1.0f, 2.6f, 1.0f});
    const float height = size.y;
    const MeshBuilder::Mark mark = mesh.Here();
    const int plants = s.CountOr(3);
    for (int i = 0; i < plants; ++i) {
        const float angle = random.Range(0.0f, glm::two_pi<float>());
        const float reach = i == 0 ? 0.0f : random.Range(0.3f, 1.0f) * size.x * 0.5f;
        const glm::vec3 foot(std::sin(angle) * reach, 0.0f, std::cos(angle) * reach);
        const float scale = random.Range(0.75f, 1.05f);
        AddBlob(mesh, foot + glm::vec3(0.0f, 0.02f, 0.0f), glm::mat3(1.0f), {0.07f, 0.04f, 0.07f}, s.Segments(8), s.Segments(5),
                Solid(Shade(stalk, -0.2f)));

        // The stalk, leaning a little with the swell.
        const glm::vec3 lean = glm::normalize(kUp + glm::vec3(random.Range(-0.15f, 0.25f), 0.0f, random.Range(-0.15f, 0.15f)));
        const float stalkLength = height * 0.42f * scale;
        std::vector<glm::vec3> stem;
        for (int k = 0; k <= 6; ++k) {
            const float t = static_cast<float>(k) / 6.0f;
            stem.push_back(foot + lean * (stalkLength * t) + glm::vec3(0.04f * std::sin(t * 3.0f + angle), 0.0f, 0.0f));
        }
        AddTube(mesh, RingsAlong(stem, glm::vec3(1.0f, 0.0f, 0.0f), [](float t) { return glm::vec2(0.024f - 0.01f * t); }),
                s.Segments(7), Solid(stalk), TubeEnd::Open, TubeEnd::Rounded);

        // The blade: fingers fanning out from the top of the stalk.
        const glm::vec3 top = stem.back();
        const int fingers = 2 + random.Below(3);
        const float bladeLength = height * 0.62f * scale;
        for (int f = 0; f < fingers; ++f) {
            const float spread = (static_cast<float>(f) / std::max(fingers - 1, 1) - 0.5f) * 1.1f;
            const float facing = angle + random.Range(-0.3f, 0.3f);
            const glm::vec3 across(std::cos(facing), 0.0f, -std::sin(facing));
            const glm::vec3 flat(std::sin(facing), 0.0f, std::cos(facing));
            const float width = random.Range(0.09f, 0.14f) * scale;
            const float droop = random.Range(0.15f, 0.45f);
            const float phase = random.Range(0.0f, 6.0f);
            const auto at = [&](float u, float v) {
                const glm::vec3 centre = top + lean * (bladeLength * v * (1.0f - droop * v * 0.5f)) + across * (spread * v * 0.45f) +
                                         flat * (droop * v * v * 0.6f);
                const float w = width * std::sin(glm::pi<float>() * std::min(1.0f, 0.15f + v)) * (1.0f - 0.5f * v);
                const float ruffle = 0.025f * std::sin(v * 14.0f + phase) * std::abs(u - 0.5f) * 2.0f;
                return centre + across * ((u - 0.5f) * w * 2.0f) + flat * ruffle;
            };
            const auto paint = [&](const SurfacePoint& p) {
                const float rim = std::abs(p.around - 0.5f) * 2.0f;
                return Shade(Blend(blade, edge, rim * rim + p.along * 0.3f), 0.08f * ValueNoise(p.position * 6.0f, s.seed + f));
            };
            AddSheet(mesh, 2, s.Segments(14), at, paint);
        }
    }
    SwayByHeight(mesh, mark, height);
}

void BuildWeed(MeshBuilder& mesh, const ModelSettings& s) {
    ModelRandom random(s.seed);
    const glm::vec4 base = s.Colour(0, Rgb(0x9E3833)), tip = s.Colour(1, Rgb(0xD7735A));
    const glm::vec3 size = s.SizeOr({0.25f, 0.45f, 0.25f});
    const MeshBuilder::Mark mark = mesh.Here();
    const int fronds = s.CountOr(12);
    for (int i = 0; i < fronds; ++i) {
        const float angle = random.Range(0.0f, glm::two_pi<float>());
        const glm::vec3 out(std::sin(angle), 0.0f, std::cos(angle));
        const glm::vec3 across = glm::cross(kUp, out);
        const glm::vec3 foot = out * (random.Range(0.0f, 0.5f) * size.x) + glm::vec3(0.0f, -0.02f, 0.0f);
        const float length = size.y * random.Range(0.6f, 1.15f);
        const float splay = random.Range(0.25f, 0.8f);
        const float width = random.Range(0.025f, 0.05f);
        const float twist = random.Range(-1.2f, 1.2f);
        const auto at = [&](float u, float v) {
            const glm::vec3 centre = foot + kUp * (length * v * (1.0f - 0.25f * splay * v)) + out * (length * splay * v * v * 0.7f);
            const float w = width * std::sin(glm::pi<float>() * std::min(1.0f, 0.2f + v * 0.9f));
            const float a = twist * v;
            const glm::vec3 dir = across * std::cos(a) + out * std::sin(a);
            return centre + dir * ((u - 0.5f) * w * 2.0f);
        };
        const float shade = random.Range(-0.12f, 0.12f);
        const auto paint = [&](const SurfacePoint& p) { return Shade(Blend(base, tip, p.along), shade); };
        AddSheet(mesh, 1, s.Segments(8), at, paint);
    }
    SwayByHeight(mesh, mark, size.y);
}

} // namespace project::presentation

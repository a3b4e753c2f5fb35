/*
 * Builds quads, grids, boxes and spheres as plain vertex and index lists. Each function checks its
 * arguments, adds vertices through AddVertex, then joins the returned indices with AddTriangle,
 * which settles the winding from an outward direction. Vertices must be added before the triangles
 * that use them, because AddTriangle reads their positions.
 */
#include "engine/render/mesh_shapes.hpp"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/errors.hpp"

namespace engine {

namespace {

constexpr int kMostSegments = 1024;

void CheckSegments(int count) {
    if (count < 1 || count > kMostSegments) throw ArgumentOutOfRangeError("segments", std::to_string(count));
}

void CheckPositive(float value, const char* name) {
    // NaN compares false with everything, so the finite test is what stops it.
    if (!std::isfinite(value) || value <= 0.0f) throw ArgumentOutOfRangeError(name, std::to_string(value));
}

// Fills all four vertex lists together, which keeps them the same length as Mesh::Validate
// demands, and returns the new vertex's index.
std::uint32_t AddVertex(MeshData& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    m.colors.emplace_back(1.0f);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// Adds the triangle with its front towards `outward`, whatever order the
// corners come in: shapes are built by position and the rule is applied once, here.
void AddTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
    const glm::vec3& pa = m.positions[a];
    const glm::vec3 normal = glm::cross(m.positions[b] - pa, m.positions[c] - pa);
    // Swapping two corners reverses the cross product. A zero dot product, as from a triangle
    // without area, keeps the given order.
    if (glm::dot(normal, outward) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

} // namespace

MeshData MakeQuad(glm::vec2 size) {
    CheckPositive(size.x, "size");
    CheckPositive(size.y, "size");
    MeshData m;
    const glm::vec2 h = size * 0.5f;
    // The corners bl, tl, tr give a cross product along -z, which agrees with this normal, so
    // neither triangle is swapped.
    const glm::vec3 n(0.0f, 0.0f, -1.0f);
    const auto bl = AddVertex(m, {-h.x, -h.y, 0.0f}, n, {0.0f, 0.0f});
    const auto tl = AddVertex(m, {-h.x, h.y, 0.0f}, n, {0.0f, 1.0f});
    const auto tr = AddVertex(m, {h.x, h.y, 0.0f}, n, {1.0f, 1.0f});
    const auto br = AddVertex(m, {h.x, -h.y, 0.0f}, n, {1.0f, 0.0f});
    AddTriangle(m, bl, tl, tr, n);
    AddTriangle(m, bl, tr, br, n);
    return m;
}

float GridReliefHeight(float x, float z, float relief, int seed) noexcept {
    if (relief <= 0.0f) return 0.0f;
    // Three slanted waves of different lengths: dunes without visible repetition
    // over a reef-sized floor, and cheap enough to place props with.
    const float s = static_cast<float>(seed % 9973) * 0.6180339f;
    // The weights 0.5, 0.3 and 0.2 add up to 1, so w stays within -1..1 and the height within half
    // the relief. At x = 0, z = 0 with seed 0 only the cosine remains: w is 0.2, and a relief of 2
    // gives a height of 0.2.
    const float w = 0.5f * std::sin(x * 0.31f + s) * std::cos(z * 0.23f + 1.7f * s) +
                    0.3f * std::sin(x * 0.83f + z * 0.57f + 2.3f * s) + 0.2f * std::cos(x * 1.61f - z * 1.37f + 0.7f * s);
    return 0.5f * relief * w;
}

MeshData MakeGrid(glm::vec2 size, glm::ivec2 segments, float relief, int seed) {
    CheckPositive(size.x, "size");
    CheckPositive(size.y, "size");
    CheckSegments(segments.x);
    CheckSegments(segments.y);
    if (!std::isfinite(relief) || relief < 0.0f) throw ArgumentOutOfRangeError("relief", std::to_string(relief));
    MeshData m;
    // One more vertex than cells in each row, as neighbouring cells share their corners.
    const int columns = segments.x + 1;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    for (int j = 0; j <= segments.y; ++j)
        for (int i = 0; i <= segments.x; ++i) {
            const glm::vec2 uv(static_cast<float>(i) / segments.x, static_cast<float>(j) / segments.y);
            const float x = (uv.x - 0.5f) * size.x;
            const float z = (uv.y - 0.5f) * size.y;
            // The height depends on the position, not on the cell, so GridReliefHeight gives the
            // same answer at a vertex. Between vertices the mesh is flat triangles and may differ
            // slightly from the wave.
            AddVertex(m, {x, GridReliefHeight(x, z, relief, seed), z}, up, uv);
        }
    for (int j = 0; j < segments.y; ++j)
        for (int i = 0; i < segments.x; ++i) {
            // Rows follow one another in the list. With 2 cells per row, columns is 3, and cell i
            // = 1, j = 1 has a = 4, b = 5, c = 7, d = 8.
            const auto a = static_cast<std::uint32_t>(j * columns + i);
            const auto b = a + 1;
            const auto c = a + static_cast<std::uint32_t>(columns);
            const auto d = c + 1;
            AddTriangle(m, a, c, d, up);
            AddTriangle(m, a, d, b, up);
        }
    // Needs the finished triangles, and overwrites the upward normals that are right only for a
    // flat floor.
    if (relief > 0.0f) ComputeSmoothNormals(m);
    return m;
}

MeshData MakeBox(glm::vec3 size) {
    CheckPositive(size.x, "size");
    CheckPositive(size.y, "size");
    CheckPositive(size.z, "size");
    MeshData m;
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            const glm::vec3 n = axes[axis] * sign;
            // The next two axes in cyclic order span the face, and their cross product is the
            // positive axis. Faces with sign -1 thus come out reversed, and AddTriangle turns them
            // round.
            const glm::vec3 u = axes[(axis + 1) % 3];
            const glm::vec3 v = axes[(axis + 2) % 3];
            const glm::vec3 centre = n * h;
            const glm::vec3 du = u * h;
            const glm::vec3 dv = v * h;
            const auto a = AddVertex(m, centre - du - dv, n, {0.0f, 0.0f});
            const auto b = AddVertex(m, centre + du - dv, n, {1.0f, 0.0f});
            const auto c = AddVertex(m, centre + du + dv, n, {1.0f, 1.0f});
            const auto d = AddVertex(m, centre - du + dv, n, {0.0f, 1.0f});
            AddTriangle(m, a, b, c, n);
            AddTriangle(m, a, c, d, n);
        }
    return m;
}

MeshData MakeSphere(float radius, int segments, int rings) {
    CheckPositive(radius, "radius");
    CheckSegments(segments);
    CheckSegments(rings);
    if (segments < 3 || rings < 2) throw ArgumentOutOfRangeError("segments", std::to_string(std::min(segments, rings)),
                                                                 "A sphere needs at least 3 segments and 2 rings.");
    MeshData m;
    const float pi = glm::pi<float>();
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / rings;
        const float latitude = (v - 0.5f) * pi;
        // The last column repeats the first one's positions with u = 1 instead of 0; sharing those
        // vertices would squeeze the whole picture backwards into the final strip.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            const float longitude = u * 2.0f * pi;
            const glm::vec3 n(std::cos(latitude) * std::sin(longitude), std::sin(latitude), std::cos(latitude) * std::cos(longitude));
            AddVertex(m, n * radius, n, {u, v});
        }
    }
    const int columns = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto a = static_cast<std::uint32_t>(r * columns + s);
            const auto b = a + 1;
            const auto c = a + static_cast<std::uint32_t>(columns);
            const auto d = c + 1;
            // Each quad's two triangles, faced outwards from the centre; the
            // slivers at the poles (two corners in one point) are skipped.
            const glm::vec3 centre = (m.positions[a] + m.positions[b] + m.positions[c] + m.positions[d]) * 0.25f;
            // Ring 0 starts at the bottom pole, where a and b meet; the last ring ends at the top,
            // where c and d meet. So 16 segments and 16 rings make 2 * 16 * 15 = 480 triangles.
            if (r != 0) AddTriangle(m, a, b, d, centre);
            if (r != rings - 1) AddTriangle(m, a, d, c, centre);
        }
    return m;
}

} // namespace engine

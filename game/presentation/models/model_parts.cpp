/*
 * Turns paths, radii and directions into vertices and triangles appended to a MeshBuilder that may
 * already hold other parts. RingsAlong makes the frames AddTube takes, and AxesAlong makes the
 * axes AddBlob takes. Each of the three Add functions notes the vertex count before its rows, adds
 * them in a fixed order and then computes indices from that order, so the vertex loops and the
 * index lambdas must change together. Triangles are handed over with a rough outward vector, and
 * vertex colours come through ColourOf.
 */
#include "game/presentation/models/model_parts.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/errors.hpp"

namespace project::presentation {

namespace {

// Lengths of 1e-8 or less take the fallback, which is returned as it is, so callers pass one that
// is already unit length.
glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    const float length = glm::length(v);
    return length > 1e-8f ? v / length : fallback;
}

glm::vec3 RingPoint(const TubeRing& r, float angle) {
    return r.centre + r.side * (std::cos(angle) * r.width) + r.up * (std::sin(angle) * r.height);
}

// Uses the neighbours on both sides, or one side at the ends. If those centres coincide, side x up
// stands in, which is the path direction for frames made by RingsAlong.
glm::vec3 RingTangent(std::span<const TubeRing> rings, std::size_t i) {
    const std::size_t a = i == 0 ? 0 : i - 1;
    const std::size_t b = std::min(i + 1, rings.size() - 1);
    return SafeNormalize(rings[b].centre - rings[a].centre, glm::cross(rings[i].side, rings[i].up));
}

// Closes a tube end with a fan to `tip`, facing `outward`.
void AddFan(MeshBuilder& mesh, std::uint32_t first, int sides, std::uint32_t tip, const glm::vec3& outward) {
    for (int j = 0; j < sides; ++j) {
        const std::uint32_t a = first + static_cast<std::uint32_t>(j);
        // The modulo joins the last triangle to the first ring vertex, so the fan closes.
        const std::uint32_t b = first + static_cast<std::uint32_t>((j + 1) % sides);
        mesh.AddTriangle(a, b, tip, outward);
    }
}

// The colour `paint` gives `point`, or a placeholder when the builder is not painting.
glm::vec4 ColourOf(const MeshBuilder& mesh, const Painter& paint, const SurfacePoint& point) {
    // When the mesh is not painting, the painter is not called at all, which saves its noise
    // lookups; a painter must therefore have no side effects the shape depends on.
    return mesh.Painting() ? paint(point) : glm::vec4(1.0f);
}

} // namespace

Painter Solid(const glm::vec4& colour) {
    // The colour is captured by value, so the painter may outlive the argument.
    return [colour](const SurfacePoint&) { return colour; };
}

void AddTube(MeshBuilder& mesh, std::span<const TubeRing> rings, int sides, const Painter& paint, TubeEnd start, TubeEnd end) {
    if (rings.size() < 2) throw engine::ArgumentOutOfRangeError("rings", std::to_string(rings.size()), "A tube needs two rings or more.");
    sides = std::max(sides, 3);

    // The rings to draw: the authored ones plus the domes of rounded ends.
    std::vector<TubeRing> all;
    std::vector<float> along;
    all.reserve(rings.size() + 2);
    // A rounded end is one extra ring plus the tip from closeEnd. For a mean radius of 0.1 the
    // extra ring sits 0.062 out with radius 0.078, and the tip a further 0.0351, so the dome ends
    // about 0.097 beyond the authored ring.
    const auto dome = [](const TubeRing& r, const glm::vec3& out) {
        TubeRing d = r;
        const float mean = (r.width + r.height) * 0.5f;
        d.centre += out * (mean * 0.62f);
        d.width *= 0.78f;
        d.height *= 0.78f;
        return d;
    };
    // Both directions come from the authored rings, so the domes extend the path without bending
    // it.
    const glm::vec3 startOut = -RingTangent(rings, 0);
    const glm::vec3 endOut = RingTangent(rings, rings.size() - 1);
    if (start == TubeEnd::Rounded) all.push_back(dome(rings.front(), startOut));
    for (const TubeRing& r : rings) all.push_back(r);
    if (end == TubeEnd::Rounded) all.push_back(dome(rings.back(), endOut));
    // The along value counts rings, not distance, and includes the domes. Three authored rings
    // with two rounded ends sit at 0.25, 0.5 and 0.75. At least two rings are present here, so the
    // divisor is not zero.
    for (std::size_t i = 0; i < all.size(); ++i) along.push_back(static_cast<float>(i) / static_cast<float>(all.size() - 1));

    const std::uint32_t first = mesh.VertexCount();
    for (std::size_t i = 0; i < all.size(); ++i)
        for (int j = 0; j < sides; ++j) {
            const float around = static_cast<float>(j) / static_cast<float>(sides);
            const float angle = around * glm::two_pi<float>();
            const glm::vec3 p = RingPoint(all[i], angle);
            // This is the direction away from the ring's centre, not the exact normal of an
            // ellipse or of a tapering wall. A ring of zero size uses its up vector.
            const glm::vec3 out = SafeNormalize(p - all[i].centre, all[i].up);
            mesh.AddVertex(p, ColourOf(mesh, paint, {p, out, along[i], around}), {around, along[i]});
        }
    // Vertices lie ring by ring, sides to a ring. Wrapping j reuses a ring's first vertex for the
    // closing quad, so there is no second seam column.
    const auto at = [&](std::size_t i, int j) { return first + static_cast<std::uint32_t>(i * sides + (j % sides)); };
    for (std::size_t i = 0; i + 1 < all.size(); ++i)
        for (int j = 0; j < sides; ++j) {
            const std::uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            // Adding the radial offsets of two opposite corners gives one direction for the whole
            // quad, even where the two rings differ in size or tilt.
            const glm::vec3 out = (mesh.Position(a) - all[i].centre) + (mesh.Position(c) - all[i + 1].centre);
            mesh.AddQuad(a, b, c, d, out);
        }

    // Tips are added after all the ring vertices, so the indices from at() stay valid. A rounded
    // end is measured from its dome ring, which is why all.front() and all.back() are passed
    // rather than the authored rings.
    const auto closeEnd = [&](TubeEnd kind, const TubeRing& r, const glm::vec3& out, std::size_t ringIndex, float tipAlong) {
        if (kind == TubeEnd::Open) return;
        const float mean = (r.width + r.height) * 0.5f;
        const float reach = kind == TubeEnd::Pointed ? mean : mean * 0.45f;
        const glm::vec3 p = r.centre + out * reach;
        const std::uint32_t tip = mesh.AddVertex(p, ColourOf(mesh, paint, {p, out, tipAlong, 0.0f}), {0.5f, tipAlong});
        AddFan(mesh, at(ringIndex, 0), sides, tip, out);
    };
    closeEnd(start, all.front(), startOut, 0, 0.0f);
    closeEnd(end, all.back(), endOut, all.size() - 1, 1.0f);
}

std::vector<TubeRing> RingsAlong(std::span<const glm::vec3> points, const glm::vec3& upHint,
                                 const std::function<glm::vec2(float)>& halfSize) {
    std::vector<TubeRing> rings;
    // Too few points give an empty list, which AddTube rejects with its exception.
    if (points.size() < 2) return rings;
    rings.reserve(points.size());
    glm::vec3 tangent = SafeNormalize(points[1] - points[0], glm::vec3(0.0f, 0.0f, 1.0f));
    glm::vec3 side = SafeNormalize(glm::cross(upHint, tangent), glm::vec3(1.0f, 0.0f, 0.0f));
    glm::vec3 up = glm::cross(tangent, side);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::size_t a = i == 0 ? 0 : i - 1;
        const std::size_t b = std::min(i + 1, points.size() - 1);
        // If the neighbouring points coincide, the last tangent is kept and the frame does not
        // turn.
        const glm::vec3 next = SafeNormalize(points[b] - points[a], tangent);
        // Carry the frame by the smallest turn from the last tangent to this one.
        const glm::quat turn = glm::rotation(tangent, next);
        side = SafeNormalize(turn * side, side);
        // The turned side is only nearly perpendicular to the new tangent after rounding.
        // Rebuilding up and then side from cross products stops that error from building up along
        // a long path, and keeps side x up equal to the tangent.
        up = SafeNormalize(glm::cross(next, side), up);
        side = glm::cross(up, next);
        tangent = next;
        // Here t counts points, not distance: the third of five points gets 0.5 however they are
        // spaced. Evenly spaced points are needed for halfSize to follow the true length.
        const float t = static_cast<float>(i) / static_cast<float>(points.size() - 1);
        const glm::vec2 size = halfSize(t);
        rings.push_back({points[i], side, up, size.x, size.y});
    }
    return rings;
}

void AddBlob(MeshBuilder& mesh, const glm::vec3& centre, const glm::mat3& axes, const glm::vec3& radii, int segments, int rings,
             const Painter& paint, const BlobShape& shape) {
    segments = std::max(segments, 3);
    // With three rings there are still two rows between the poles, enough for one band of quads.
    rings = std::max(rings, 3);
    const auto place = [&](const glm::vec3& d) {
        // An empty shape leaves the ellipsoid unchanged. The factor scales all three radii
        // together, so a point moves straight out from or in towards the centre.
        const float factor = shape ? shape(d) : 1.0f;
        return centre + axes * (d * radii * factor);
    };
    const auto addPoint = [&](const glm::vec3& d, float along, float around) {
        const glm::vec3 p = place(d);
        // Dividing by the radii gives the ellipsoid's normal rather than the direction from the
        // centre: with radii 0.2 and 0.1 across x and y, a diagonal d leans towards y, the
        // flattened axis. The shape factor is not taken into account, and the lower limit avoids
        // dividing by a zero radius.
        const glm::vec3 out = SafeNormalize(axes * (d / glm::max(radii, glm::vec3(1e-6f))), axes[1]);
        return mesh.AddVertex(p, ColourOf(mesh, paint, {p, out, along, around}), {around, along});
    };
    // Each pole is a single vertex, added before and after the rows; at() counts from the first
    // row and expects ring numbers from 1 to rings - 1.
    const std::uint32_t bottom = addPoint({0.0f, -1.0f, 0.0f}, 0.0f, 0.0f);
    const std::uint32_t first = mesh.VertexCount();
    for (int i = 1; i < rings; ++i) {
        const float along = static_cast<float>(i) / static_cast<float>(rings);
        const float polar = along * glm::pi<float>();
        const float y = -std::cos(polar), r = std::sin(polar);
        for (int j = 0; j < segments; ++j) {
            const float around = static_cast<float>(j) / static_cast<float>(segments);
            const float a = around * glm::two_pi<float>();
            addPoint({r * std::cos(a), y, r * std::sin(a)}, along, around);
        }
    }
    const std::uint32_t top = addPoint({0.0f, 1.0f, 0.0f}, 1.0f, 0.0f);
    const auto at = [&](int ring, int j) { return first + static_cast<std::uint32_t>((ring - 1) * segments + (j % segments)); };
    // An offset from the centre points out of the blob as long as the shape factor stays positive.
    const auto outOf = [&](std::uint32_t v) { return mesh.Position(v) - centre; };
    for (int j = 0; j < segments; ++j) {
        mesh.AddTriangle(bottom, at(1, j), at(1, j + 1), outOf(at(1, j)) + outOf(bottom));
        mesh.AddTriangle(top, at(rings - 1, j), at(rings - 1, j + 1), outOf(at(rings - 1, j)) + outOf(top));
    }
    for (int i = 1; i + 1 < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const std::uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            mesh.AddQuad(a, b, c, d, outOf(a) + outOf(c));
        }
}

void AddSheet(MeshBuilder& mesh, int columns, int rows, const std::function<glm::vec3(float, float)>& at, const Painter& paint) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    const float du = 1.0f / static_cast<float>(columns), dv = 1.0f / static_cast<float>(rows);
    // Every point placed once; the front's direction comes from the grid's
    // neighbours (one-sided at the edges).
    std::vector<glm::vec3> grid(static_cast<std::size_t>((rows + 1) * (columns + 1)));
    const auto point = [&](int r, int c) -> glm::vec3& { return grid[static_cast<std::size_t>(r * (columns + 1) + c)]; };
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) point(r, c) = at(static_cast<float>(c) * du, static_cast<float>(r) * dv);
    // Clamping the neighbours at the border turns the central difference into a one-sided one, so
    // edge points need no positions outside the sheet.
    const auto facingAt = [&](int r, int c) {
        const glm::vec3 alongU = point(r, std::min(c + 1, columns)) - point(r, std::max(c - 1, 0));
        const glm::vec3 alongV = point(std::min(r + 1, rows), c) - point(std::max(r - 1, 0), c);
        return glm::cross(alongU, alongV);
    };
    // Summing opposite edges still gives a direction when one edge of the cell has shrunk to a
    // point, as at the tip of a blade.
    const auto facingOfCell = [&](int r, int c) {
        const glm::vec3 alongU = (point(r, c + 1) - point(r, c)) + (point(r + 1, c + 1) - point(r + 1, c));
        const glm::vec3 alongV = (point(r + 1, c) - point(r, c)) + (point(r + 1, c + 1) - point(r, c + 1));
        return glm::cross(alongU, alongV);
    };
    // The two sides share positions but not vertices, because their normals are opposite and a
    // painter may colour them differently. A sheet of 4 columns and 2 rows calls at 15 times and
    // adds 30 vertices.
    for (int sideIndex = 0; sideIndex < 2; ++sideIndex) {
        const float sign = sideIndex == 0 ? 1.0f : -1.0f;
        const std::uint32_t first = mesh.VertexCount();
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c) {
                const float u = static_cast<float>(c) * du, v = static_cast<float>(r) * dv;
                const glm::vec3& p = point(r, c);
                const glm::vec3 out = SafeNormalize(facingAt(r, c) * sign, glm::vec3(0.0f, sign, 0.0f));
                // The painter receives v as along and u as around, while the UV keeps the order
                // (u, v).
                mesh.AddVertex(p, ColourOf(mesh, paint, {p, out, v, u}), {u, v});
            }
        const auto index = [&](int r, int c) { return first + static_cast<std::uint32_t>(r * (columns + 1) + c); };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                mesh.AddQuad(index(r, c), index(r, c + 1), index(r + 1, c + 1), index(r + 1, c), facingOfCell(r, c) * sign);
    }
}

glm::mat3 AxesAlong(const glm::vec3& direction, const glm::vec3& forwardHint) {
    const glm::vec3 y = SafeNormalize(direction, glm::vec3(0.0f, 1.0f, 0.0f));
    glm::vec3 x = glm::cross(y, forwardHint);
    // A direction parallel to the hint leaves no cross product to use, so the x axis replaces it.
    // With the default hint, +y gives the identity, while +z takes this path and gives columns +y,
    // +z, +x, still right-handed.
    if (glm::length(x) < 1e-4f) x = glm::cross(y, glm::vec3(1.0f, 0.0f, 0.0f));
    x = glm::normalize(x);
    const glm::vec3 z = glm::cross(x, y);
    return glm::mat3(x, y, z);
}

} // namespace project::presentation

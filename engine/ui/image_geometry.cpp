/*
 * Adds the triangles of whole, nine-slice and partly filled pictures to a mesh. Whole pictures and
 * linear fills are one quad over a part of the normalised square, where (0, 0) is the bottom left
 * corner and (1, 1) the top right. For radial fills, SectorOf chooses a centre, a start direction
 * and a full range, and AddRadial builds a triangle fan from them. At() maps position and texture
 * coordinate from the same normalised point, so a cut picture is cropped and not squeezed.
 */
#include "engine/ui/image_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine::ui {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

UiVertex At(const Rect& rect, const UvRect& uv, glm::vec2 normalized, const Color& color) {
    return {glm::vec3(rect.PointAt(normalized), 0.0f), uv.At(normalized), color};
}

// A quad over the normalised part [lo, hi] of the rectangle.
void AddPart(UiMesh& mesh, const Rect& rect, const UvRect& uv, glm::vec2 lo, glm::vec2 hi, const Color& color) {
    // The corners go round from lo: up, across, then down. AddSlicedQuads uses the same order.
    mesh.AddQuad(At(rect, uv, lo, color), At(rect, uv, {lo.x, hi.y}, color), At(rect, uv, hi, color),
                 At(rect, uv, {hi.x, lo.y}, color));
}

glm::vec2 Rotate(glm::vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Where the ray from `centre` (inside or on the unit square) along
// `direction` leaves the square.
glm::vec2 ExitPoint(glm::vec2 centre, glm::vec2 direction) {
    // Components this small count as zero. Rotate leaves tiny remainders in directions that should
    // lie along an axis, and on an edge they could make the ray leave at once.
    constexpr float kTiny = 1e-6f;
    float t = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 2; ++i) {
        if (direction[i] > kTiny) t = std::min(t, (1.0f - centre[i]) / direction[i]);
        else if (direction[i] < -kTiny) t = std::min(t, -centre[i] / direction[i]);
    }
    // t stays infinite only when both components are tiny, and then the centre itself is returned.
    // The clamp removes rounding just outside the square.
    return std::isfinite(t) ? glm::clamp(centre + direction * t, glm::vec2(0.0f), glm::vec2(1.0f)) : centre;
}

struct Sector {
    glm::vec2 centre;
    glm::vec2 start; // unit direction where the fill begins
    float range;     // radians swept by a full fill
};

Sector SectorOf(ImageFillMethod method, int origin, bool clockwise) {
    // Angles grow counter-clockwise (y up); a clockwise fill sweeps the other way.
    const float towardsSweep = clockwise ? -1.0f : 1.0f;
    // Wraps every origin into 0 to 3 so that it can index the tables below; -1 becomes 3, where a
    // plain % would leave it negative.
    origin = ((origin % 4) + 4) % 4;
    switch (method) {
    case ImageFillMethod::Radial90: {
        static constexpr glm::vec2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const glm::vec2 corner = corners[origin];
        const glm::vec2 diagonal = glm::normalize(glm::vec2(0.5f) - corner);
        // The start lies 45 degrees from the diagonal, against the sweep. For the bottom left
        // corner filled clockwise, the diagonal points up and right, the start is (0, 1), and the
        // sweep ends at (1, 0).
        glm::vec2 start = Rotate(diagonal, -towardsSweep * kPi / 4.0f);
        start = glm::round(start); // exactly along an edge
        return {corner, start, kPi / 2.0f};
    }
    case ImageFillMethod::Radial180: {
        static constexpr glm::vec2 centres[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static constexpr glm::vec2 inwards[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        // A quarter turn back from the inward direction: at the bottom edge, clockwise, (0, 1)
        // becomes (-1, 0), so the fill runs from the left over the top to the right.
        glm::vec2 start = glm::round(Rotate(inwards[origin], -towardsSweep * kPi / 2.0f));
        return {centres[origin], start, kPi};
    }
    default: {
        static constexpr glm::vec2 starts[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        return {{0.5f, 0.5f}, starts[origin], 2.0f * kPi};
    }
    }
}

void AddRadial(UiMesh& mesh, const Rect& rect, const UvRect& uv, const FillSettings& fill, float amount, const Color& color) {
    const Sector sector = SectorOf(fill.method, fill.origin, fill.clockwise);
    const float sign = fill.clockwise ? -1.0f : 1.0f;
    const float sweep = amount * sector.range;
    const float startAngle = std::atan2(sector.start.y, sector.start.x);

    struct Point {
        float angle;
        glm::vec2 at;
    };
    // Six is the limit: the start point, up to four corners and the end point.
    Point points[6];
    int count = 0;
    // Stays at index 0; the sort below begins after it.
    points[count++] = {0.0f, ExitPoint(sector.centre, sector.start)};
    static constexpr glm::vec2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    constexpr float kEdge = 1e-5f;
    for (glm::vec2 corner : corners) {
        const glm::vec2 d = corner - sector.centre;
        if (glm::length(d) < kEdge) continue;
        // The angle from the start in the direction of the sweep, brought into 0 to 2 pi. A
        // clockwise quarter of Radial360 from the bottom meets corner (0, 0) at pi/4, so the fan
        // runs (0.5, 0), (0, 0), (0, 0.5) and covers exactly that quarter.
        float angle = sign * (std::atan2(d.y, d.x) - startAngle);
        angle = std::fmod(angle, 2.0f * kPi);
        if (angle < 0.0f) angle += 2.0f * kPi;
        // Corners on the start or end ray are left out, because those two points are added
        // separately and a repeat would make an empty triangle.
        if (angle > kEdge && angle < sweep - kEdge) points[count++] = {angle, corner};
    }
    // At most four corners: a plain insertion sort.
    for (int i = 2; i < count; ++i)
        for (int j = i; j > 1 && points[j].angle < points[j - 1].angle; --j) std::swap(points[j], points[j - 1]);
    points[count++] = {sweep, ExitPoint(sector.centre, Rotate(sector.start, sign * sweep))};

    const UiVertex centre = At(rect, uv, sector.centre, color);
    for (int i = 0; i + 1 < count; ++i)
        mesh.AddTriangle(centre, At(rect, uv, points[i].at, color), At(rect, uv, points[i + 1].at, color));
}
} // namespace

void AddSimpleQuad(UiMesh& mesh, const Rect& rect, const UvRect& uv, const Color& color) {
    AddPart(mesh, rect, uv, {0, 0}, {1, 1}, color);
}

void AddSlicedQuads(UiMesh& mesh, const Rect& rect, const UvRect& uv, const glm::vec4& uvBorder, const glm::vec4& border,
                    bool fillCenter, const Color& color) {
    // The four grid lines across: a rectangle at x 0, 100 wide, with borders of 10 and 20 gives 0,
    // 10, 80, 100. xs pairs with us and ys with vs, index by index.
    const float xs[4] = {rect.x, rect.x + border.x, rect.x + rect.width - border.z, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + border.y, rect.y + rect.height - border.w, rect.y + rect.height};
    const float us[4] = {0.0f, uvBorder.x, 1.0f - uvBorder.z, 1.0f};
    const float vs[4] = {0.0f, uvBorder.y, 1.0f - uvBorder.w, 1.0f};
    auto vertex = [&](int ix, int iy) {
        return UiVertex{glm::vec3(xs[ix], ys[iy], 0.0f), uv.At({us[ix], vs[iy]}), color};
    };
    for (int iy = 0; iy < 3; ++iy) {
        for (int ix = 0; ix < 3; ++ix) {
            if (ix == 1 && iy == 1 && !fillCenter) continue;
            // Drops rows and columns without size, such as a side with no border or a middle that
            // shrunken borders have used up.
            if (xs[ix + 1] - xs[ix] <= 0.0f || ys[iy + 1] - ys[iy] <= 0.0f) continue;
            mesh.AddQuad(vertex(ix, iy), vertex(ix, iy + 1), vertex(ix + 1, iy + 1), vertex(ix + 1, iy));
        }
    }
}

void AddFilledQuads(UiMesh& mesh, const Rect& rect, const UvRect& uv, const FillSettings& fill, const Color& color) {
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (!(amount > 0.0f)) return;
    switch (fill.method) {
    case ImageFillMethod::Horizontal:
        // For the linear fills, any origin other than 1 counts as 0; there is no wrapping as in
        // SectorOf.
        if (fill.origin == 1) AddPart(mesh, rect, uv, {1.0f - amount, 0.0f}, {1.0f, 1.0f}, color);
        else AddPart(mesh, rect, uv, {0.0f, 0.0f}, {amount, 1.0f}, color);
        return;
    case ImageFillMethod::Vertical:
        if (fill.origin == 1) AddPart(mesh, rect, uv, {0.0f, 1.0f - amount}, {1.0f, 1.0f}, color);
        else AddPart(mesh, rect, uv, {0.0f, 0.0f}, {1.0f, amount}, color);
        return;
    case ImageFillMethod::Radial90:
    case ImageFillMethod::Radial180:
    case ImageFillMethod::Radial360:
        // A full turn covers the whole square, so one quad replaces the fan. The other radial
        // methods go through AddRadial even when full.
        if (amount >= 1.0f && fill.method == ImageFillMethod::Radial360) {
            AddSimpleQuad(mesh, rect, uv, color);
            return;
        }
        AddRadial(mesh, rect, uv, fill, amount, color);
        return;
    }
}

} // namespace engine::ui

// The shapes every model is made of: tubes along a path (arms, legs, bodies,
// stalks), closed blobs around a centre (mantles, shells, rocks, eyes) and
// two-sided sheets (fins, blades, fans). Each adds itself to a MeshBuilder,
// with every triangle's front facing out of the shape, and asks a Painter for
// the colour of each vertex.
//
// Conventions: sizes are half-widths (radii); angles in radians. A tube
// ring's point at angle a is centre + side * cos(a) * width + up * sin(a) *
// height, so "around" 0.25 is the ring's up side and 0.75 its underside.
// Segment counts below 3 are raised to 3.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/presentation/models/mesh_builder.hpp"

namespace project::presentation {

// Models are built with +y up.
inline constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Where on a shape a vertex lies, for painting it.
struct SurfacePoint {
    glm::vec3 position{0.0f};
    glm::vec3 outward{0.0f, 1.0f, 0.0f}; // unit, away from the shape's axis or centre
    float along = 0.0f;                  // 0..1 from a tube's start / a blob's bottom pole / a sheet's first row
    float around = 0.0f;                 // 0..1 round a tube or blob / across a sheet
};

using Painter = std::function<glm::vec4(const SurfacePoint&)>;

[[nodiscard]] Painter Solid(const glm::vec4& colour);

struct TubeRing {
    glm::vec3 centre{0.0f};
    glm::vec3 side{1.0f, 0.0f, 0.0f}; // unit
    glm::vec3 up{0.0f, 1.0f, 0.0f};   // unit
    float width = 0.1f;
    float height = 0.1f;
};

enum class TubeEnd {
    Open,    // left open (the end is hidden inside another part)
    Pointed, // closed by a point one mean radius beyond the ring
    Rounded, // closed by a short dome
};

// A tube through `rings` (at least 2). UV is (around, along).
void AddTube(MeshBuilder& mesh, std::span<const TubeRing> rings, int sides, const Painter& paint, TubeEnd start = TubeEnd::Rounded,
             TubeEnd end = TubeEnd::Rounded);

// Rings through `points` with frames carried along the path without
// twisting, starting from `upHint` (which must not lie along the first
// segment); `halfSize(t)` gives (width, height) at t = 0..1 along the path.
[[nodiscard]] std::vector<TubeRing> RingsAlong(std::span<const glm::vec3> points, const glm::vec3& upHint,
                                               const std::function<glm::vec2(float)>& halfSize);

// Changes the shape of a blob: from a unit direction in the blob's own axes
// to a factor on its radius there (1 keeps the ellipsoid).
using BlobShape = std::function<float(const glm::vec3&)>;

// A closed blob: the ellipsoid of `radii` about `centre` with its axes
// along the columns of `axes`, reshaped by `shape`. `rings` run from the
// bottom pole (-y of the blob) to the top; UV is (around, along).
void AddBlob(MeshBuilder& mesh, const glm::vec3& centre, const glm::mat3& axes, const glm::vec3& radii, int segments, int rings,
             const Painter& paint, const BlobShape& shape = {});

// A two-sided sheet over u, v in [0, 1]: `at(u, v)` places its points.
// The front faces along d(at)/du x d(at)/dv. UV is (u, v).
void AddSheet(MeshBuilder& mesh, int columns, int rows, const std::function<glm::vec3(float, float)>& at, const Painter& paint);

// Axes turning +y towards `direction` (unit), for blobs that lean.
[[nodiscard]] glm::mat3 AxesAlong(const glm::vec3& direction, const glm::vec3& forwardHint = glm::vec3(0.0f, 0.0f, 1.0f));

} // namespace project::presentation

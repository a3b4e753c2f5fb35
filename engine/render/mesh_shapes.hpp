// Procedural meshes: the building blocks of the reef scene.
//
// Every shape is centred on the origin, has normals, UVs (0..1, v up) and
// white vertex colours, and follows the winding rule of mesh.hpp. Segment
// counts are limited to 1..1024 on each axis (ArgumentOutOfRangeError
// naming "segments"), sizes must be finite and positive ("size"/"radius").
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/mesh.hpp"

namespace engine {

// A rectangle in the x-y plane facing -z, towards a camera looking along +z.
[[nodiscard]] MeshData MakeQuad(glm::vec2 size);
// A rectangle in the x-z plane facing +y (a floor), split into cells.
// With `relief` above 0 the heights roll smoothly within +-relief/2, in a
// pattern chosen by `seed` (the same seed gives the same floor).
[[nodiscard]] MeshData MakeGrid(glm::vec2 size, glm::ivec2 segments, float relief = 0.0f, int seed = 0);
// A box with flat faces (four vertices each, so edges stay sharp).
[[nodiscard]] MeshData MakeBox(glm::vec3 size);
// A sphere of `segments` around its vertical axis and `rings` from pole to pole.
[[nodiscard]] MeshData MakeSphere(float radius, int segments, int rings);

// The height of MakeGrid's relief at (x, z), for placing things on the floor.
[[nodiscard]] float GridReliefHeight(float x, float z, float relief, int seed) noexcept;

} // namespace engine

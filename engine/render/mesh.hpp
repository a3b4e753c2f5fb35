// Meshes: triangle lists with per-vertex positions, normals, texture
// coordinates and colours, and their bounds.
//
// Conventions: axes as everywhere (x right, y up, z forward, left-handed);
// a triangle's front is the side from which its corners run CLOCKWISE, and
// its normal, cross(b - a, c - a), points out of the front. UV (0, 0) is the
// bottom-left corner of a picture. Indices are 32-bit, three per triangle.
//
// The GPU copy is refreshed whenever Version changes. A mesh asset may be
// authored as a shape ("Shape": "Sphere", "Size": [1, 1, 1], ...), built
// when it loads; code fills one with SetData or SwapData.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/asset.hpp"
#include "engine/render/bounds.hpp"

namespace engine {

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals; // empty, or one per position
    std::vector<glm::vec2> uvs;     // empty, or one per position
    std::vector<glm::vec4> colors;  // empty (white), or one per position
    std::vector<std::uint32_t> indices;

    void Clear() noexcept;
};

// Smooth normals: each vertex gets the area-weighted mean of the normals of
// the triangles that use it (a vertex no triangle uses gets (0, 1, 0)).
void ComputeSmoothNormals(MeshData& data);

enum class MeshShape : std::int32_t { None = 0, Quad = 1, Grid = 2, Box = 3, Sphere = 4 };

class Mesh final : public Asset {
    ENGINE_OBJECT(Mesh, Asset)

public:
    // Replaces the mesh. Throws ArgumentError naming "normals", "uvs" or
    // "colors" when that list is neither empty nor one per position,
    // "indices" when their count is not a multiple of 3, and
    // ArgumentOutOfRangeError ("indices") for an index past the last
    // position; the mesh is unchanged then. Recomputes the bounds.
    void SetData(MeshData data);
    // The same, handing the previous lists back in `data` so a mesh rebuilt
    // every frame (particles) reuses their memory.
    void SwapData(MeshData& data);
    [[nodiscard]] const MeshData& Data() const noexcept { return data_; }

    [[nodiscard]] std::size_t VertexCount() const noexcept { return data_.positions.size(); }
    [[nodiscard]] std::size_t TriangleCount() const noexcept { return data_.indices.size() / 3; }
    // The box around every position (all zero for an empty mesh).
    [[nodiscard]] const Bounds& GetBounds() const noexcept { return bounds_; }
    // ComputeSmoothNormals on the mesh's own data.
    void RecalculateNormals();
    [[nodiscard]] std::uint64_t Version() const noexcept { return version_; }

    // Authored shape, built after loading (see mesh_shapes.hpp for the meaning).
    MeshShape Shape = MeshShape::None;
    glm::vec3 Size{1.0f, 1.0f, 1.0f};
    glm::ivec2 Segments{16, 16};
    float Relief = 0.0f; // Grid: height of the rolling dunes
    int Seed = 0;
    glm::vec4 Tint{1.0f}; // vertex colour of the built shape
    // Builds the authored shape now (nothing for None).
    void BuildShape();

    void OnAfterLoad() override;
    static void Describe(TypeBuilder<Mesh>& t);

private:
    static void Validate(const MeshData& data);
    void Changed();

    MeshData data_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

} // namespace engine

template <>
struct engine::EnumTraits<engine::MeshShape> {
    static constexpr std::array Entries{EnumEntry<MeshShape>{"None", MeshShape::None},
                                        EnumEntry<MeshShape>{"Quad", MeshShape::Quad},
                                        EnumEntry<MeshShape>{"Grid", MeshShape::Grid},
                                        EnumEntry<MeshShape>{"Box", MeshShape::Box},
                                        EnumEntry<MeshShape>{"Sphere", MeshShape::Sphere}};
};

/*
 * Holds a mesh's vertex lists and keeps its bounds and version in step with them. New data,
 * whether handed in by code or built from the authored shape, passes Validate before it replaces
 * the old, and Changed then recomputes the bounds and raises the version. Later code can therefore
 * index positions without checking.
 */
#include "engine/render/mesh.hpp"

#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/errors.hpp"
#include "engine/log/log.hpp"
#include "engine/render/mesh_shapes.hpp"

namespace engine {

void MeshData::Clear() noexcept {
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
}

// Does no range check of its own: the indices must already point inside positions.
void ComputeSmoothNormals(MeshData& data) {
    data.normals.assign(data.positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3) {
        const std::uint32_t a = data.indices[i], b = data.indices[i + 1], c = data.indices[i + 2];
        // The unnormalised cross product is twice the area: big triangles weigh more.
        const glm::vec3 n = glm::cross(data.positions[b] - data.positions[a], data.positions[c] - data.positions[a]);
        data.normals[a] += n;
        data.normals[b] += n;
        data.normals[c] += n;
    }
    for (glm::vec3& n : data.normals) {
        // The sum is zero for an unused vertex or when opposite triangles cancel; dividing by it
        // would give NaN, so such a vertex points up.
        const float length = glm::length(n);
        n = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

void Mesh::Validate(const MeshData& data) {
    const std::size_t count = data.positions.size();
    const auto checkSize = [count](std::size_t size, const char* name) {
        if (size != 0 && size != count)
            throw ArgumentError("The mesh has " + std::to_string(count) + " positions but " + std::to_string(size) + " " + name + ".",
                                name);
    };
    checkSize(data.normals.size(), "normals");
    checkSize(data.uvs.size(), "uvs");
    checkSize(data.colors.size(), "colors");
    if (data.indices.size() % 3 != 0)
        throw ArgumentError("Triangles need three indices each; got " + std::to_string(data.indices.size()) + ".", "indices");
    // With no positions even index 0 is refused, since count is 0.
    for (const std::uint32_t index : data.indices)
        if (index >= count)
            throw ArgumentOutOfRangeError("indices", std::to_string(index),
                                          "An index points past the last of the mesh's " + std::to_string(count) + " positions.");
}

void Mesh::SetData(MeshData data) {
    Validate(data);
    data_ = std::move(data);
    Changed();
}

void Mesh::SwapData(MeshData& data) {
    // Runs before the swap, so a throw leaves both the mesh and the caller's lists as they were.
    Validate(data);
    std::swap(data_, data);
    Changed();
}

void Mesh::RecalculateNormals() {
    ComputeSmoothNormals(data_);
    // Positions have not moved, so the bounds stay valid and only the version needs to rise.
    ++version_;
}

void Mesh::Changed() {
    // Raised before the early return, so emptying a mesh also counts as a change.
    ++version_;
    if (data_.positions.empty()) {
        bounds_ = {};
        return;
    }
    glm::vec3 lo = data_.positions.front();
    glm::vec3 hi = lo;
    for (const glm::vec3& p : data_.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

// None leaves the present data alone. Quad ignores Size.z, Grid ignores Size.y, and Sphere reads
// Size.x as its diameter: 3 gives a radius of 1.5.
void Mesh::BuildShape() {
    MeshData built;
    switch (Shape) {
    case MeshShape::None: return;
    case MeshShape::Quad: built = MakeQuad({Size.x, Size.y}); break;
    case MeshShape::Grid: built = MakeGrid({Size.x, Size.z}, Segments, Relief, Seed); break;
    case MeshShape::Box: built = MakeBox(Size); break;
    case MeshShape::Sphere: built = MakeSphere(Size.x * 0.5f, Segments.x, Segments.y); break;
    }
    // Replaces the white that the shape functions give each vertex.
    built.colors.assign(built.positions.size(), Tint);
    SetData(std::move(built));
}

void Mesh::OnAfterLoad() {
    // A bad shape in a file must not stop the rest of the content: the mesh
    // stays empty (draws nothing) and the log says why.
    try {
        BuildShape();
    } catch (const Error& e) {
        Log::Error(fmt::format("[Mesh] '{}' could not build its shape: {}", GetName(), e.what()), this);
    }
}

void Mesh::Describe(TypeBuilder<Mesh>& t) {
    t.Field("Shape", &Mesh::Shape)
        .Field("Size", &Mesh::Size)
        .Field("Segments", &Mesh::Segments)
        .Field("Relief", &Mesh::Relief)
        .Field("Seed", &Mesh::Seed)
        .Field("Tint", &Mesh::Tint);
}

} // namespace engine

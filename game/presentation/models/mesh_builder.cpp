/*
 * Gathers the vertices and triangles of a model part by part and turns them into a mesh with
 * smooth normals. Triangles are wound by testing them against a given outward direction, and later
 * moves or flips touch only what was added since a mark. Finishing drops slivers, computes the
 * normals and leaves the builder empty for the next model.
 */
#include "game/presentation/models/mesh_builder.hpp"

#include <utility>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace project::presentation {

namespace {

// Twice the area below which a triangle counts as a sliver: a millionth of
// a square unit is far below anything a model of a metre or so shows.
constexpr float kSmallestDoubleArea = 1e-9f;

} // namespace

std::uint32_t MeshBuilder::AddVertex(const glm::vec3& position, const glm::vec4& colour, const glm::vec2& uv) {
    data_.positions.push_back(position);
    data_.colors.push_back(colour);
    data_.uvs.push_back(uv);
    return static_cast<std::uint32_t>(data_.positions.size() - 1);
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward) {
    const glm::vec3& pa = data_.positions[a];
    const glm::vec3 normal = glm::cross(data_.positions[b] - pa, data_.positions[c] - pa);
    // With corners (0,0,0), (1,0,0) and (0,1,0) the normal is +z, so an outward of -z swaps b and
    // c. A dot product of zero keeps the given order.
    if (glm::dot(normal, outward) < 0.0f) std::swap(b, c);
    data_.indices.insert(data_.indices.end(), {a, b, c});
}

void MeshBuilder::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const glm::vec3& outward) {
    AddTriangle(a, b, c, outward);
    AddTriangle(a, c, d, outward);
}

void MeshBuilder::Transform(const Mark& from, const glm::mat4& matrix) {
    for (std::size_t i = from.vertex; i < data_.positions.size(); ++i)
        data_.positions[i] = glm::vec3(matrix * glm::vec4(data_.positions[i], 1.0f));
    // A mirroring matrix reverses the winding of each triangle it moves, which would turn the
    // fronts inwards.
    if (glm::determinant(glm::mat3(matrix)) < 0.0f) FlipFaces(from);
}

void MeshBuilder::FlipFaces(const Mark& from) {
    for (std::size_t i = from.index; i + 2 < data_.indices.size(); i += 3) std::swap(data_.indices[i + 1], data_.indices[i + 2]);
}

engine::MeshData MeshBuilder::Finish() {
    engine::MeshData out;
    FinishInto(out);
    return out;
}

void MeshBuilder::FinishInto(engine::MeshData& out) {
    std::vector<std::uint32_t>& indices = data_.indices;
    // Kept triangles are packed down in place; the write position never passes the read position,
    // so nothing unread is overwritten. Vertices stay even when their triangles go, so vertex
    // numbering does not depend on the pose.
    std::size_t kept = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3& a = data_.positions[indices[i]];
        const glm::vec3 n = glm::cross(data_.positions[indices[i + 1]] - a, data_.positions[indices[i + 2]] - a);
        // Both sides are squared, which saves a square root.
        if (glm::dot(n, n) <= kSmallestDoubleArea * kSmallestDoubleArea) continue;
        indices[kept] = indices[i];
        indices[kept + 1] = indices[i + 1];
        indices[kept + 2] = indices[i + 2];
        kept += 3;
    }
    indices.resize(kept);
    engine::ComputeSmoothNormals(data_);
    std::swap(out, data_);
    data_.Clear();
}

} // namespace project::presentation

// Collects the vertices and triangles of one procedural model, part by part,
// and hands them over as engine::MeshData with smooth normals.
//
// Conventions: positions in model units (x right, y up, z forward); colours
// are the vertex colours the "Standard/Lit" shader multiplies in. A triangle
// is added with the direction its front should face ("outward") and the
// builder orders its corners to match, so parts are built by position and the
// winding rule of engine/render/mesh.hpp is applied in one place. Mirroring a
// part (a negative-determinant matrix in Transform) flips its triangles back
// the right way round.
#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/mesh.hpp"

namespace project::presentation {

class MeshBuilder {
public:
    // Where a part starts: its first vertex and its first index.
    struct Mark {
        std::uint32_t vertex = 0;
        std::size_t index = 0;
    };

    std::uint32_t AddVertex(const glm::vec3& position, const glm::vec4& colour, const glm::vec2& uv = glm::vec2(0.0f));
    // The triangle a-b-c with its front towards `outward`.
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const glm::vec3& outward);
    // The quad a-b-c-d (corners in order round its edge) as two triangles.
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const glm::vec3& outward);

    // Whether parts ask their painters for colours. A model posed again
    // keeps the colours of its first build (they stay on the skin as it
    // moves, and the noise behind them is the costly part), so it turns
    // painting off; the vertices then get a placeholder colour.
    void SetPainting(bool painting) noexcept { painting_ = painting; }
    [[nodiscard]] bool Painting() const noexcept { return painting_; }

    [[nodiscard]] Mark Here() const noexcept { return {VertexCount(), data_.indices.size()}; }
    [[nodiscard]] std::uint32_t VertexCount() const noexcept { return static_cast<std::uint32_t>(data_.positions.size()); }
    [[nodiscard]] glm::vec3& Position(std::uint32_t vertex) { return data_.positions[vertex]; }
    [[nodiscard]] glm::vec4& Colour(std::uint32_t vertex) { return data_.colors[vertex]; }
    [[nodiscard]] glm::vec2& Uv(std::uint32_t vertex) { return data_.uvs[vertex]; }

    // Moves everything added since `from` by `matrix`.
    void Transform(const Mark& from, const glm::mat4& matrix);
    // Turns the triangles added since `from` to face the other way (a dome
    // seen from inside).
    void FlipFaces(const Mark& from);

    // The mesh so far with smooth normals, leaving the builder empty.
    // Triangles too small to have a direction (slivers where a part
    // narrows to a point) are left out, so every normal is well defined.
    [[nodiscard]] engine::MeshData Finish();
    // The same, into `out`, reusing its memory (models posed every frame).
    void FinishInto(engine::MeshData& out);

private:
    engine::MeshData data_;
    bool painting_ = true;
};

} // namespace project::presentation

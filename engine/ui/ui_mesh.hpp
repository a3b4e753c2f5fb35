// The geometry a graphic hands to the renderer.
//
// Vertices are in world space (for a screen-overlay canvas that is screen
// pixels from the bottom-left corner, y up). They come in quads of four:
// lower-left, upper-left, upper-right, lower-right, drawn as the triangles
// (0, 1, 2) and (2, 3, 0); a triangle is a quad whose last two vertices are
// the same point. Texture coordinates have (0, 0) at the top-left of the
// texture (its first row in memory, as Texture and the glyph atlas store
// them), v growing downwards.
//
// A mesh is split into pieces, drawn in order, each with one texture: a
// picture or render texture, a page of the glyph atlas (8-bit coverage: the
// colour's alpha is multiplied by the page's value), or nothing (solid
// colour).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/color.hpp"
#include "engine/render/texture_ref.hpp"

namespace engine {
class GlyphAtlas;
}

namespace engine::ui {

struct UiVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    Color color;
};

struct UiTexture {
    TextureRef texture;                 // a picture or render texture; none draws a solid colour
    const GlyphAtlas* atlas = nullptr;  // set for glyphs: the coverage page `atlasPage` is sampled
    std::uint32_t atlasPage = 0;

    [[nodiscard]] bool IsGlyphPage() const noexcept { return atlas != nullptr; }
    friend bool operator==(const UiTexture& a, const UiTexture& b) noexcept {
        return a.texture == b.texture && a.atlas == b.atlas && a.atlasPage == b.atlasPage;
    }
};

struct UiMeshPiece {
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0; // a multiple of 4
    UiTexture texture;
};

// Texture coordinates of a rectangle's edges: u at its left and right, v at
// its bottom and top, so a point at normalised (x, y) samples
// (lerp(uLeft, uRight, x), lerp(vBottom, vTop, y)).
struct UvRect {
    float uLeft = 0.0f, vBottom = 1.0f, uRight = 1.0f, vTop = 0.0f;

    [[nodiscard]] glm::vec2 At(glm::vec2 normalized) const noexcept {
        return {uLeft + (uRight - uLeft) * normalized.x, vBottom + (vTop - vBottom) * normalized.y};
    }
    friend bool operator==(const UvRect&, const UvRect&) = default;
};

class UiMesh {
public:
    void Clear() noexcept {
        vertices_.clear();
        pieces_.clear();
    }
    // Starts a piece drawn with `texture`; the quads added next belong to it.
    void BeginPiece(const UiTexture& texture);
    // One quad, corners in the order lower-left, upper-left, upper-right, lower-right.
    void AddQuad(const UiVertex& lowerLeft, const UiVertex& upperLeft, const UiVertex& upperRight, const UiVertex& lowerRight);
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) { AddQuad(a, b, c, c); }

    [[nodiscard]] const std::vector<UiVertex>& Vertices() const noexcept { return vertices_; }
    [[nodiscard]] std::vector<UiVertex>& Vertices() noexcept { return vertices_; }
    [[nodiscard]] const std::vector<UiMeshPiece>& Pieces() const noexcept { return pieces_; }
    [[nodiscard]] std::size_t QuadCount() const noexcept { return vertices_.size() / 4; }

private:
    std::vector<UiVertex> vertices_;
    std::vector<UiMeshPiece> pieces_;
};

} // namespace engine::ui

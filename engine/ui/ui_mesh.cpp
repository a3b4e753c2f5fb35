/*
 * Collects quads into one vertex list and divides it into consecutive pieces by texture.
 */
#include "engine/ui/ui_mesh.hpp"

namespace engine::ui {

void UiMesh::BeginPiece(const UiTexture& texture) {
    // A piece that got no quads is retargeted instead of leaving an empty one behind.
    if (!pieces_.empty() && pieces_.back().vertexCount == 0) {
        pieces_.back().texture = texture;
        return;
    }
    pieces_.push_back({static_cast<std::uint32_t>(vertices_.size()), 0, texture});
}

void UiMesh::AddQuad(const UiVertex& lowerLeft, const UiVertex& upperLeft, const UiVertex& upperRight,
                     const UiVertex& lowerRight) {
    // Quads added before any BeginPiece go into an untextured piece.
    if (pieces_.empty()) BeginPiece({});
    vertices_.push_back(lowerLeft);
    vertices_.push_back(upperLeft);
    vertices_.push_back(upperRight);
    vertices_.push_back(lowerRight);
    pieces_.back().vertexCount += 4;
}

} // namespace engine::ui

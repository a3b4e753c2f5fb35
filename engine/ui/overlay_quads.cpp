#include "engine/ui/overlay_quads.hpp"

#include <cmath>

namespace engine::ui {

namespace {

// Lower-left, upper-left, upper-right, lower-right (ui_mesh.hpp) of an
// upright rectangle share their x on each side and their y on top and bottom.
bool Upright(const UiVertex* q) noexcept {
    return q[0].position.x == q[1].position.x && q[2].position.x == q[3].position.x && q[1].position.y == q[2].position.y &&
           q[0].position.y == q[3].position.y;
}

} // namespace

void AppendOverlayQuads(const UiDrawItem& item, OverlayUv uv, std::vector<OverlayVertex>& out) {
    const bool snap = item.texture.IsGlyphPage();
    const std::uint32_t quads = item.vertexCount / 4;
    out.reserve(out.size() + static_cast<std::size_t>(quads) * 4);
    for (std::uint32_t q = 0; q < quads; ++q) {
        const UiVertex* quad = item.vertices + static_cast<std::size_t>(q) * 4;
        glm::vec2 shift(0.0f);
        if (snap && Upright(quad)) {
            const glm::vec2 corner(quad[0].position);
            shift = glm::vec2(std::round(corner.x), std::round(corner.y)) - corner;
        }
        for (int i = 0; i < 4; ++i) {
            const UiVertex& v = quad[i];
            const glm::vec2 texel = uv == OverlayUv::FromBottomRow ? glm::vec2(v.uv.x, 1.0f - v.uv.y) : v.uv;
            out.push_back({glm::vec2(v.position) + shift, texel, v.color * item.tint});
        }
    }
}

} // namespace engine::ui

#include "engine/input/touch_cursor_visualizer.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/input/input_event.hpp"
#include "engine/window/display.hpp"

namespace engine {

void TouchCursorVisualizer::Describe(TypeBuilder<TouchCursorVisualizer>& t) {
    t.Field("Cursor", &TouchCursorVisualizer::Cursor)
        .Field("Size", &TouchCursorVisualizer::Size)
        .Field("Tint", &TouchCursorVisualizer::Tint);
}

void TouchCursorVisualizer::OnEnable() {
    Engine* engine = GetEngine();
    renderer_ = engine ? RenderSystem::Of(*engine) : nullptr;
    if (!renderer_) return;
    vertices_.reserve(40);
    overlay_ = renderer_->AddOverlay([this](OverlayCanvas& canvas) { Draw(canvas); }, kOverlayOrder);
}

void TouchCursorVisualizer::OnDisable() {
    const Engine* engine = GetEngine();
    // The renderer may have gone first when the engine shuts down without it.
    if (overlay_ && engine && RenderSystem::Of(*engine) == renderer_) renderer_->RemoveOverlay(*overlay_);
    overlay_.reset();
    renderer_ = nullptr;
}

void TouchCursorVisualizer::Draw(OverlayCanvas& canvas) {
    vertices_.clear();
    const std::span<const ActivePointer> pointers = renderer_->Input().ActivePointers();
    if (pointers.empty()) return;
    const Display& screen = renderer_->GetDisplay();
    const float scale = screen.Height() > 0 ? static_cast<float>(screen.Height()) / kReferenceHeight : 1.0f;
    const float half = std::max(Size, 0.0f) * scale * 0.5f;

    const Sprite* sprite = Cursor.Get();
    Texture* texture = sprite ? sprite->SourceTexture.Get() : nullptr;
    glm::vec4 uv(0.0f, 0.0f, 1.0f, 1.0f); // left, bottom, right, top
    if (texture && texture->Width() > 0 && texture->Height() > 0) {
        const glm::vec4 r = sprite->PixelRect();
        const float w = static_cast<float>(texture->Width());
        const float h = static_cast<float>(texture->Height());
        // Sprite rectangles count rows from the top; the overlay's v from the bottom.
        uv = {r.x / w, 1.0f - (r.y + r.w) / h, (r.x + r.z) / w, 1.0f - r.y / h};
    }
    for (const ActivePointer& p : pointers) {
        if (p.kind != PointerKind::Touch) continue;
        const glm::vec2 c = p.position;
        vertices_.push_back({{c.x - half, c.y - half}, {uv.x, uv.y}, Tint});
        vertices_.push_back({{c.x - half, c.y + half}, {uv.x, uv.w}, Tint});
        vertices_.push_back({{c.x + half, c.y + half}, {uv.z, uv.w}, Tint});
        vertices_.push_back({{c.x + half, c.y - half}, {uv.z, uv.y}, Tint});
    }
    if (!vertices_.empty()) canvas.DrawQuads(vertices_, TextureRef(texture));
}

} // namespace engine

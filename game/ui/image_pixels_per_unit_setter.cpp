/*
 * Derives a sliced image's pixels-per-unit multiplier from sprite and rectangle sizes. Start and
 * resize notifications both lead to Resize, which does all the work. It writes the multiplier and
 * marks the geometry dirty only when the result is usable.
 */
#include "game/ui/image_pixels_per_unit_setter.hpp"

#include <cmath>

#include "engine/assets/texture.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/image.hpp"

namespace project::ui {

void ImagePixelsPerUnitSetter::Describe(engine::TypeBuilder<ImagePixelsPerUnitSetter>& t) {
    t.Field("Image", &ImagePixelsPerUnitSetter::Image)
        .Field("LockAxis", &ImagePixelsPerUnitSetter::LockAxis)
        .Method("Resize", &ImagePixelsPerUnitSetter::Resize);
}

void ImagePixelsPerUnitSetter::OnStart() {
    if (!Image) Image = GetComponent<engine::ui::Image>();
    Resize();
}

void ImagePixelsPerUnitSetter::OnRectResized() { Resize(); }

void ImagePixelsPerUnitSetter::Resize() {
    engine::ui::Image* image = Image.Get();
    if (!image || LockAxis == Axis::None) return;
    const engine::Sprite* sprite = image->GetSprite();
    const engine::ui::RectTransform* rect = image->GetRectTransform();
    if (!sprite || !rect) return;
    const glm::vec2 spriteSize = sprite->Size();
    const glm::vec2 rectSize = rect->Size();
    const float pixelsPerUnit = image->PixelsPerUnit();
    // A sprite 100 wide on a rectangle 200 wide, at 1 pixel per unit, gives 0.5.
    const float w = spriteSize.x / rectSize.x / pixelsPerUnit;
    const float h = spriteSize.y / rectSize.y / pixelsPerUnit;
    float multiplier = image->PixelsPerUnitMultiplier;
    switch (LockAxis) {
    case Axis::Horizontal: multiplier = w; break;
    case Axis::Vertical: multiplier = h; break;
    // A 200 by 100 rectangle takes h, the ratio of its shorter side; a square takes w.
    case Axis::All: multiplier = rectSize.x > rectSize.y ? h : w; break;
    case Axis::None: return;
    }
    // Zero sizes are caught here, after the divisions: 0/0 is NaN, which fails the comparison, and
    // 100/0 is infinite.
    if (!(multiplier > 0.0f) || !std::isfinite(multiplier)) return;
    image->PixelsPerUnitMultiplier = multiplier;
    image->MarkGeometryDirty();
}

} // namespace project::ui

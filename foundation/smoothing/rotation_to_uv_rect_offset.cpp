/*
 * Each update rewrites the image's texture region through Apply, but only if an image is set and
 * the transform has changed, and clears the flag last. A new Offset therefore shows only at the
 * next transform change.
 */
#include "foundation/smoothing/rotation_to_uv_rect_offset.hpp"

#include <cmath>

#include "engine/core/transform.hpp"

namespace veltrane {

void RotationToUvRectOffset::OnUpdate() {
    engine::ui::RawImage* image = UvImage.Get();
    engine::Transform& transform = GetTransform();
    if (!image || !transform.HasChanged()) return;
    Apply(*image);
    transform.SetHasChanged(false);
}

void RotationToUvRectOffset::Apply(engine::ui::RawImage& image) const {
    const engine::Transform& transform = GetTransform();
    const float heading = UseLocalRotation ? transform.LocalEulerAngles().y : transform.EulerAngles().y;
    // fmod keeps the sign, so negative angles are lifted by a full turn: heading 10 with Offset
    // -40 gives -30, then 330, and x is about 0.917.
    float turned = std::fmod(heading + Offset, 360.0f);
    if (turned < 0.0f) turned += 360.0f;
    image.TextureRegion = engine::ui::Rect{turned / 360.0f, 0.0f, 1.0f, 1.0f};
}

void RotationToUvRectOffset::Describe(engine::TypeBuilder<RotationToUvRectOffset>& t) {
    t.Field("UvImage", &RotationToUvRectOffset::UvImage)
        .Field("Offset", &RotationToUvRectOffset::Offset)
        .Field("UseLocalRotation", &RotationToUvRectOffset::UseLocalRotation);
}

} // namespace veltrane

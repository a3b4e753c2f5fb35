// Scrolls a raw image's texture region sideways with its object's heading,
// so a wrapping panoramic texture turns with the object.
//
// Whenever the transform reports a change (Transform::HasChanged), the
// region becomes x = ((heading + Offset) mod 360) / 360, y = 0, width = 1,
// height = 1, and the flag is cleared. The heading is the y Euler angle in
// degrees of the world rotation, or of the local one with UseLocalRotation.
// Without an image nothing happens, and the flag is left for the frame an
// image is set.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/raw_image.hpp"

namespace veltrane {

class RotationToUvRectOffset final : public engine::Component {
    ENGINE_OBJECT(RotationToUvRectOffset, engine::Component)

public:
    engine::Ref<engine::ui::RawImage> UvImage;
    float Offset = 0.0f;  // degrees, authored in 0..360
    bool UseLocalRotation = false;

    void OnUpdate() override;

    static void Describe(engine::TypeBuilder<RotationToUvRectOffset>& t);

private:
    void Apply(engine::ui::RawImage& image) const;
};

} // namespace veltrane

// ImagePixelsPerUnitSetter: keeps the borders of a sliced image in step
// with its rectangle, by setting the image's pixels-per-unit multiplier from
// the ratio of the sprite's size to the rectangle's, along LockAxis:
//
//   w = sprite width / rectangle width / the image's pixels per unit
//   h = sprite height / rectangle height / the image's pixels per unit
//   Horizontal: w   Vertical: h   All: h when the rectangle is wider than
//   high, else w   None: the multiplier is left alone
//
// It runs when the component starts and whenever the rectangle changes size.
// A rectangle or sprite of no size leaves the multiplier as it was, since
// the ratio means nothing there.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {
class Image;
}

namespace project::ui {

class ImagePixelsPerUnitSetter final : public engine::Component, public engine::ui::RectResizeListener {
    ENGINE_OBJECT(ImagePixelsPerUnitSetter, engine::Component)

public:
    enum class Axis : std::int32_t { None = 0, Horizontal = 1, Vertical = 2, All = 3 };

    // The image on this object when unset.
    engine::Ref<engine::ui::Image> Image;
    Axis LockAxis = Axis::None;

    // Recomputes the multiplier now.
    void Resize();

    void OnStart() override;
    void OnRectResized() override;
    static void Describe(engine::TypeBuilder<ImagePixelsPerUnitSetter>& t);
};

} // namespace project::ui

template <>
struct engine::EnumTraits<project::ui::ImagePixelsPerUnitSetter::Axis> {
    using Axis = project::ui::ImagePixelsPerUnitSetter::Axis;
    static constexpr std::array Entries{EnumEntry<Axis>{"None", Axis::None}, EnumEntry<Axis>{"Horizontal", Axis::Horizontal},
                                        EnumEntry<Axis>{"Vertical", Axis::Vertical}, EnumEntry<Axis>{"All", Axis::All}};
};

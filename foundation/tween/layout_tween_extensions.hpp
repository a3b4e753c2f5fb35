// LayoutTweenExtensions: a tween of a layout element's preferred size.
//
// Width and height move together as one two-component value, read from the
// element when the tween starts; the element is the tween's target. The
// layout notices the written sizes by itself. No preset is applied. Uses
// the current tween manager and throws as its To does.
#pragma once

#include <glm/vec2.hpp>

#include "engine/tween/tween.hpp"

namespace engine::ui {
class LayoutElement;
}

namespace veltrane::extensions::tween::LayoutTweenExtensions {

// x is the preferred width, y the preferred height.
engine::tween::Tween TweenPreferredSize(engine::ui::LayoutElement& target, const glm::vec2& endValue, float duration);

} // namespace veltrane::extensions::tween::LayoutTweenExtensions

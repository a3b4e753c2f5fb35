/*
 * Builds a tween that reads and writes a layout element's two preferred sizes as a single vector.
 */
#include "foundation/tween/layout_tween_extensions.hpp"

#include "engine/tween/tween_manager.hpp"
#include "engine/ui/layout_element.hpp"

namespace veltrane::extensions::tween::LayoutTweenExtensions {

engine::tween::Tween TweenPreferredSize(engine::ui::LayoutElement& target, const glm::vec2& endValue, float duration) {
    engine::ui::LayoutElement* element = &target;
    return engine::tween::To([element] { return glm::vec2(element->PreferredWidth, element->PreferredHeight); },
                             [element](const glm::vec2& size) {
                                 // Both sizes are written on every step. To move one only, pass
                                 // the other's current value: from 100 by 40, an end of (200, 40)
                                 // leaves the height at 40.
                                 element->PreferredWidth = size.x;
                                 element->PreferredHeight = size.y;
                             },
                             endValue, duration)
        .SetTarget(target);
}

} // namespace veltrane::extensions::tween::LayoutTweenExtensions

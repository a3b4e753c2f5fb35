/*
 * Builds position tweens from a getter and setter pair on the rectangle, one for two components
 * and one for three.
 */
#include "foundation/tween/rect_tween_extensions.hpp"

#include "engine/tween/tween_manager.hpp"
#include "engine/ui/rect_transform.hpp"

namespace veltrane::extensions::tween::RectTweenExtensions {

// Each step writes the whole position, so a value that other code sets on either axis meanwhile is
// overwritten.
engine::tween::Tween TweenAnchoredPosition(engine::ui::RectTransform& target, const glm::vec2& endValue, float duration) {
    engine::ui::RectTransform* rect = &target;
    return engine::tween::To([rect] { return rect->AnchoredPosition(); },
                             [rect](const glm::vec2& position) { rect->SetAnchoredPosition(position); }, endValue, duration)
        .SetTarget(target);
}

// Also drives z; pass its current value as the end to keep the depth unchanged.
engine::tween::Tween TweenAnchoredPosition3D(engine::ui::RectTransform& target, const glm::vec3& endValue, float duration) {
    engine::ui::RectTransform* rect = &target;
    return engine::tween::To([rect] { return rect->AnchoredPosition3D(); },
                             [rect](const glm::vec3& position) { rect->SetAnchoredPosition3D(position); }, endValue,
                             duration)
        .SetTarget(target);
}

} // namespace veltrane::extensions::tween::RectTweenExtensions

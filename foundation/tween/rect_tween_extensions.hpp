// RectTweenExtensions: tweens of an interface rectangle's anchored position.
//
// Both read the start from the rectangle when the tween starts (after its
// delay) and make the rectangle the tween's target, so killing the
// rectangle's tweens stops them and a destroyed rectangle is never touched.
// No preset is applied: the caller applies one (TweenExtensions::ApplySettings).
// They use the current tween manager and throw as its To does.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/tween.hpp"

namespace engine::ui {
class RectTransform;
}

namespace veltrane::extensions::tween::RectTweenExtensions {

// The two-component anchored position.
engine::tween::Tween TweenAnchoredPosition(engine::ui::RectTransform& target, const glm::vec2& endValue, float duration);
// The three-component anchored position (its z is the local z).
engine::tween::Tween TweenAnchoredPosition3D(engine::ui::RectTransform& target, const glm::vec3& endValue, float duration);

} // namespace veltrane::extensions::tween::RectTweenExtensions

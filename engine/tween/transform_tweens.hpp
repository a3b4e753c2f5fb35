// Tween creators for a Transform's placement, on the current tween manager
// (TweenManager::Current).
//
// Each reads its start from the transform when the tween starts (after its
// delay) and has the transform as its target: KillByTarget(transform) stops
// them, and a tween whose transform has been destroyed is killed before it
// would touch it. Rotations take Euler angles in degrees
// (engine/core/euler.hpp) and turn the shortest way. Throws as
// TweenManager::To does, and InvalidOperationError without a current manager.
#pragma once

#include <glm/vec3.hpp>

#include "engine/tween/tween.hpp"

namespace engine {
class Transform;
}

namespace engine::tween {

// World position.
Tween TweenPosition(Transform& transform, const glm::vec3& endValue, float duration);
Tween TweenLocalPosition(Transform& transform, const glm::vec3& endValue, float duration);
// World rotation.
Tween TweenRotation(Transform& transform, const glm::vec3& endEulerDegrees, float duration);
Tween TweenLocalRotation(Transform& transform, const glm::vec3& endEulerDegrees, float duration);
Tween TweenLocalScale(Transform& transform, const glm::vec3& endValue, float duration);
// The x component of the local scale alone; y and z keep whatever they are.
Tween TweenLocalScaleX(Transform& transform, float endValue, float duration);

} // namespace engine::tween

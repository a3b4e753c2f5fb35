/*
 * Builds tweens on the current manager from a getter and setter that work on one Transform, then
 * binds that transform as the tween's target. The closures run later, from the manager's updates,
 * so the target link is what ties them to the transform's lifetime. The creators differ only in
 * which property they read and write, and in ToRotation taking Euler degrees while its setter
 * receives a quaternion.
 */
#include "engine/tween/transform_tweens.hpp"

#include "engine/core/transform.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine::tween {

namespace {

TweenManager& Manager() { return TweenManager::CurrentOrThrow(); }

} // namespace

Tween TweenPosition(Transform& transform, const glm::vec3& endValue, float duration) {
    // The closures outlive this call, so they copy a pointer; the transform must keep its address
    // while the tween lives.
    Transform* t = &transform;
    return Manager()
        .To([t] { return t->Position(); }, [t](const glm::vec3& v) { t->SetPosition(v); }, endValue, duration)
        .SetTarget(transform);
}

Tween TweenLocalPosition(Transform& transform, const glm::vec3& endValue, float duration) {
    Transform* t = &transform;
    return Manager()
        .To([t] { return t->LocalPosition(); }, [t](const glm::vec3& v) { t->SetLocalPosition(v); }, endValue, duration)
        .SetTarget(transform);
}

Tween TweenRotation(Transform& transform, const glm::vec3& endEulerDegrees, float duration) {
    Transform* t = &transform;
    return Manager()
        .ToRotation([t] { return t->Rotation(); }, [t](const glm::quat& q) { t->SetRotation(q); }, endEulerDegrees, duration)
        .SetTarget(transform);
}

Tween TweenLocalRotation(Transform& transform, const glm::vec3& endEulerDegrees, float duration) {
    Transform* t = &transform;
    return Manager()
        .ToRotation([t] { return t->LocalRotation(); }, [t](const glm::quat& q) { t->SetLocalRotation(q); },
                    endEulerDegrees, duration)
        .SetTarget(transform);
}

Tween TweenLocalScale(Transform& transform, const glm::vec3& endValue, float duration) {
    Transform* t = &transform;
    return Manager()
        .To([t] { return t->LocalScale(); }, [t](const glm::vec3& v) { t->SetLocalScale(v); }, endValue, duration)
        .SetTarget(transform);
}

Tween TweenLocalScaleX(Transform& transform, float endValue, float duration) {
    Transform* t = &transform;
    return Manager()
        .To([t] { return t->LocalScale().x; },
            [t](float x) {
                // Read again on each write, so y or z changed by other code during the tween is
                // kept.
                glm::vec3 scale = t->LocalScale();
                scale.x = x;
                t->SetLocalScale(scale);
            },
            endValue, duration)
        .SetTarget(transform);
}

} // namespace engine::tween

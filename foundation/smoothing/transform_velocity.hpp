// Measures how fast its object moves and turns, once per frame after all
// updates, and smooths both with an exponential moving average.
//
// Velocity is in world units per second; angular velocity is the rate of
// change of the world Euler angles in degrees per second, each angle's step
// taken the short way round (so turning through 360 reads as a steady turn,
// not a spike). Both use the unscaled frame time; a frame with no time
// passing is skipped. A step that is not finite (a non-finite position,
// say) is left out of its average and the last good position or angles are
// kept, so the average recovers once the object does.
//
// With Events on, the smoothed velocity is published every frame: x, y, z,
// the vector, then its length. EventsSendLocalVelocity publishes it in the
// object's own axes and units (the world velocity through the inverse of
// the object's rotation and scale) instead of world space.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "foundation/events/events.hpp"
#include "foundation/smoothing/exponential_moving_average.hpp"

namespace engine {
class Transform;
}

namespace veltrane {

class TransformVelocity final : public engine::Component {
    ENGINE_OBJECT(TransformVelocity, engine::Component)

public:
    // Loopbacks the averages are made with at creation; below 0 counts as 0.
    std::int32_t InitialVelocityLoopback = 1;
    std::int32_t InitialAngularVelocityLoopback = 1;

    ExponentialMovingAverageVector3 Velocity{1};
    ExponentialMovingAverageVector3 AngularVelocity{1};

    bool Events = false;
    bool EventsSendLocalVelocity = true;
    events::SingleEvent XVelocityEvent;
    events::SingleEvent YVelocityEvent;
    events::SingleEvent ZVelocityEvent;
    events::Vector3Event VelocityEvent;
    events::SingleEvent VelocityMagnitudeEvent;

    [[nodiscard]] float VelocityMagnitude() const noexcept;
    [[nodiscard]] float AngularVelocityMagnitude() const noexcept;

    void OnCreate() override;
    void OnLateUpdate() override;

    static void Describe(engine::TypeBuilder<TransformVelocity>& t);

private:
    void PublishVelocity();

    glm::vec3 previousPosition{0.0f};
    glm::vec3 previousRotation{0.0f};  // Euler angles in degrees, each in [0, 360)
    engine::Transform* cachedTransform = nullptr;
};

} // namespace veltrane

/*
 * Measures how fast an object moves and turns by comparing its position and Euler angles with the
 * previous sample in each late update. OnCreate must run first, since it caches the transform and
 * takes the starting sample. The rates use unscaled time, go into two moving averages, and the
 * smoothed velocity is then sent out as events if these are on.
 */
#include "foundation/smoothing/transform_velocity.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/transform.hpp"

namespace veltrane {

namespace {

[[nodiscard]] bool IsFinite(const glm::vec3& v) noexcept {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The step from `from` to `to` the short way round, in [-180, 180).
[[nodiscard]] float AngleStep(float from, float to) noexcept {
    // From 350 to 10: -340 + 180 is -160, lifted to 200, less 180 gives a step of 20. From 10 to
    // 350 gives -20, and an exact half turn gives -180.
    const float d = std::fmod(to - from + 180.0f, 360.0f);
    return (d < 0.0f ? d + 360.0f : d) - 180.0f;
}

} // namespace

// The length of the averaged vector, not an average of speeds: movements in opposite directions
// cancel out.
float TransformVelocity::VelocityMagnitude() const noexcept { return glm::length(Velocity.Average()); }

float TransformVelocity::AngularVelocityMagnitude() const noexcept { return glm::length(AngularVelocity.Average()); }

void TransformVelocity::OnCreate() {
    cachedTransform = &GetTransform();
    previousPosition = cachedTransform->Position();
    previousRotation = cachedTransform->EulerAngles();
    // The average's constructor throws for a negative loopback, so such a setting is raised to 0.
    Velocity = ExponentialMovingAverageVector3(std::max(0, InitialVelocityLoopback));
    AngularVelocity = ExponentialMovingAverageVector3(std::max(0, InitialAngularVelocityLoopback));
}

void TransformVelocity::OnLateUpdate() {
    const float deltaTime = GetEngine()->GetTime().UnscaledDeltaTime();
    // No time has passed, so there is no rate to compute; the previous sample stays, and any
    // movement counts in the next frame.
    if (deltaTime == 0.0f) return;

    const glm::vec3 position = cachedTransform->Position();
    const glm::vec3 velocity = (position - previousPosition) / deltaTime;
    // A NaN or infinity would spoil every later average, so such a sample is dropped and the old
    // position stays the base.
    if (IsFinite(velocity)) {
        Velocity.AddDataPoint(velocity);
        previousPosition = position;
    }

    const glm::vec3 rotation = cachedTransform->EulerAngles();
    const glm::vec3 step{AngleStep(previousRotation.x, rotation.x), AngleStep(previousRotation.y, rotation.y),
                         AngleStep(previousRotation.z, rotation.z)};
    // Each axis has its own rate in degrees per second: 350 to 10 within 0.5 s gives 40, not -680.
    const glm::vec3 angularVelocity = step / deltaTime;
    if (IsFinite(angularVelocity)) {
        AngularVelocity.AddDataPoint(angularVelocity);
        previousRotation = rotation;
    }

    if (Events) PublishVelocity();
}

void TransformVelocity::PublishVelocity() {
    glm::vec3 velocity = Velocity.Average();
    // The average itself stays in world space; only this copy is converted, with the transform as
    // it stands now.
    if (EventsSendLocalVelocity) velocity = cachedTransform->InverseTransformVector(velocity);
    XVelocityEvent.Invoke(velocity.x);
    YVelocityEvent.Invoke(velocity.y);
    ZVelocityEvent.Invoke(velocity.z);
    VelocityEvent.Invoke(velocity);
    VelocityMagnitudeEvent.Invoke(glm::length(velocity));
}

// The averages and previous samples are left out; only settings, events and the two magnitude
// readers are described.
void TransformVelocity::Describe(engine::TypeBuilder<TransformVelocity>& t) {
    t.Field("InitialVelocityLoopback", &TransformVelocity::InitialVelocityLoopback)
        .Field("InitialAngularVelocityLoopback", &TransformVelocity::InitialAngularVelocityLoopback)
        .Field("Events", &TransformVelocity::Events)
        .Field("EventsSendLocalVelocity", &TransformVelocity::EventsSendLocalVelocity)
        .Field("XVelocityEvent", &TransformVelocity::XVelocityEvent)
        .Field("YVelocityEvent", &TransformVelocity::YVelocityEvent)
        .Field("ZVelocityEvent", &TransformVelocity::ZVelocityEvent)
        .Field("VelocityEvent", &TransformVelocity::VelocityEvent)
        .Field("VelocityMagnitudeEvent", &TransformVelocity::VelocityMagnitudeEvent)
        .Method("VelocityMagnitude", &TransformVelocity::VelocityMagnitude)
        .Method("AngularVelocityMagnitude", &TransformVelocity::AngularVelocityMagnitude);
}

} // namespace veltrane

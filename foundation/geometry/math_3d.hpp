// 3D lines, planes, projections, alignment and acceleration estimates.
//
// Conventions: the engine's axes (x right, y up, z forward, left-handed);
// a line is a point and a direction (any length unless a function says
// otherwise); a plane is a normal (any length) and a point on it. Angles
// are in radians except where a name or note says degrees. Functions that
// can fail return false and write the zero vector to their outputs.
//
// Nothing here touches the scene: placing an object is computed on a Pose
// (rotation and position) that the caller applies to its transform.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace veltrane::utilities::Math3D {

// A world placement without scale.
struct Pose {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 position{0.0f};
};

// --- vector length --------------------------------------------------------------------------

// The vector with its length grown by `size` (shrunk when negative).
[[nodiscard]] glm::vec3 AddVectorLength(const glm::vec3& vector, float size) noexcept;
// The vector with the given length; the zero vector when it is shorter than 1e-5.
[[nodiscard]] glm::vec3 SetVectorLength(const glm::vec3& vector, float size) noexcept;

// --- rotation arithmetic ----------------------------------------------------------------------

// a · b: b applied first, then a.
[[nodiscard]] glm::quat AddRotation(const glm::quat& a, const glm::quat& b) noexcept;
// inverse(a) · b: the rotation that, applied after a, gives b.
[[nodiscard]] glm::quat SubtractRotation(const glm::quat& a, const glm::quat& b) noexcept;
[[nodiscard]] glm::vec3 TransformDirectionMath(const glm::quat& rotation, const glm::vec3& vector) noexcept;
[[nodiscard]] glm::vec3 InverseTransformDirectionMath(const glm::quat& rotation, const glm::vec3& vector) noexcept;
// `vector` turned by the rotation that takes direction `from` onto direction `to`.
[[nodiscard]] glm::vec3 RotateVectorFromTo(const glm::vec3& from, const glm::vec3& to, const glm::vec3& vector) noexcept;
// The rotated +z, +y and +x axes.
[[nodiscard]] glm::vec3 GetForwardVector(const glm::quat& rotation) noexcept;
[[nodiscard]] glm::vec3 GetUpVector(const glm::quat& rotation) noexcept;
[[nodiscard]] glm::vec3 GetRightVector(const glm::quat& rotation) noexcept;
// The rotation of a transform matrix (its scale is divided out) and its translation.
[[nodiscard]] glm::quat QuaternionFromMatrix(const glm::mat4& matrix) noexcept;
[[nodiscard]] glm::vec3 PositionFromMatrix(const glm::mat4& matrix) noexcept;
// The rotation that turns +z onto `forward` and +y as close to `up` as it can.
[[nodiscard]] glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0.0f, 1.0f, 0.0f}) noexcept;

// --- intersections (lines are infinite) ---------------------------------------------------------

// The line where two planes meet (direction of unit length). False when the
// planes are parallel within 0.006 on the determinant |n1 × n2|² (for unit
// normals, within about 4.4°).
bool PlanePlaneIntersection(glm::vec3& linePoint, glm::vec3& lineVec, const glm::vec3& plane1Normal,
                            const glm::vec3& plane1Position, const glm::vec3& plane2Normal,
                            const glm::vec3& plane2Position) noexcept;
// False when the line is parallel to the plane (within 1e-6 of the two directions' lengths).
bool LinePlaneIntersection(glm::vec3& intersection, const glm::vec3& linePoint, const glm::vec3& lineVec,
                           const glm::vec3& planeNormal, const glm::vec3& planePoint) noexcept;
// False unless the lines are coplanar within 1e-4 and not parallel (|v1 × v2|² above 1e-4).
bool LineLineIntersection(glm::vec3& intersection, const glm::vec3& linePoint1, const glm::vec3& lineVec1,
                          const glm::vec3& linePoint2, const glm::vec3& lineVec2) noexcept;
// The two points, one on each line, closest to each other. False when the lines are parallel.
bool ClosestPointsOnTwoLines(glm::vec3& closestPointLine1, glm::vec3& closestPointLine2, const glm::vec3& linePoint1,
                             const glm::vec3& lineVec1, const glm::vec3& linePoint2, const glm::vec3& lineVec2) noexcept;

// --- projections and sides ---------------------------------------------------------------------

[[nodiscard]] glm::vec3 ProjectPointOnLine(const glm::vec3& linePoint, const glm::vec3& lineVec, const glm::vec3& point) noexcept;
// Clamped to the segment's end points.
[[nodiscard]] glm::vec3 ProjectPointOnLineSegment(const glm::vec3& linePoint1, const glm::vec3& linePoint2,
                                                  const glm::vec3& point) noexcept;
// For a point on the segment's line: 0 on the segment (ends included), 1 beyond
// the first end, 2 beyond the second.
[[nodiscard]] int PointOnWhichSideOfLineSegment(const glm::vec3& linePoint1, const glm::vec3& linePoint2,
                                                const glm::vec3& point) noexcept;
[[nodiscard]] glm::vec3 ProjectPointOnPlane(const glm::vec3& planeNormal, const glm::vec3& planePoint, const glm::vec3& point) noexcept;
// Positive on the side the normal points to.
[[nodiscard]] float SignedDistancePlanePoint(const glm::vec3& planeNormal, const glm::vec3& planePoint, const glm::vec3& point) noexcept;
[[nodiscard]] glm::vec3 ProjectVectorOnPlane(const glm::vec3& planeNormal, const glm::vec3& vector) noexcept;
// (normal × a) · b: positive when b lies on the side that a turns towards
// about the normal by the right-hand rule, negative on the other side.
[[nodiscard]] float SignedDotProduct(const glm::vec3& vectorA, const glm::vec3& vectorB, const glm::vec3& normal) noexcept;
// The angle from `referenceVector` to `otherVector` in degrees, in [-180, 180],
// positive when the turn is about `normal` by the right-hand rule.
[[nodiscard]] float SignedVectorAngle(const glm::vec3& referenceVector, const glm::vec3& otherVector,
                                      const glm::vec3& normal) noexcept;
// The angle between a vector and a plane: π/2 minus its angle to the normal.
[[nodiscard]] float AngleVectorPlane(const glm::vec3& vector, const glm::vec3& normal) noexcept;
// The angle between two vectors; the cosine is clamped to [-1, 1] first.
[[nodiscard]] float DotProductAngle(const glm::vec3& vec1, const glm::vec3& vec2) noexcept;
// The plane through three points: unit normal (b - a) × (c - a) and their
// centroid. False, with zero outputs, when the points are on one line.
bool PlaneFrom3Points(glm::vec3& planeNormal, glm::vec3& planePoint, const glm::vec3& pointA, const glm::vec3& pointB,
                      const glm::vec3& pointC) noexcept;

// --- alignment -------------------------------------------------------------------------------

// The rotation that points an object's own `customForward` along
// `alignWithVector` and its `customUp` along `alignWithNormal`.
[[nodiscard]] glm::quat LookRotationExtended(const glm::vec3& alignWithVector, const glm::vec3& alignWithNormal,
                                             const glm::vec3& customForward, const glm::vec3& customUp) noexcept;
// Moves and turns `object` so that a reference frame carried by it (forward,
// normal and position in world space, as it is now) lands on the target frame.
[[nodiscard]] Pose PreciseAlign(const Pose& object, const glm::vec3& alignWithVector, const glm::vec3& alignWithNormal,
                                const glm::vec3& alignWithPosition, const glm::vec3& triangleForward,
                                const glm::vec3& triangleNormal, const glm::vec3& trianglePosition) noexcept;
// The pose at `positionVector` looking along `directionVector` with up towards `normalVector`.
[[nodiscard]] Pose VectorsToTransform(const glm::vec3& positionVector, const glm::vec3& directionVector,
                                      const glm::vec3& normalVector) noexcept;
// Where a child ends up when its parent moves from `startParent` to `parent`,
// the child having been at `startChild`.
[[nodiscard]] Pose TransformWithParent(const Pose& parent, const Pose& startParent, const Pose& startChild) noexcept;

// --- screen tests (2D, in screen pixels) -----------------------------------------------------

// The pointer's distance to the segment between two projected points.
[[nodiscard]] float MouseDistanceToLine(const glm::vec2& pointer, const glm::vec2& linePoint1, const glm::vec2& linePoint2) noexcept;
// The pointer's distance to a projected circle's rim: negative inside.
[[nodiscard]] float MouseDistanceToCircle(const glm::vec2& pointer, const glm::vec2& center, float radius) noexcept;
// A convex quadrilateral with corners a, b, c, d in order around it; edges included.
[[nodiscard]] bool IsPointInRectangle(const glm::vec2& point, const glm::vec2& rectA, const glm::vec2& rectB,
                                      const glm::vec2& rectC, const glm::vec2& rectD) noexcept;
// True when the segment has an end inside the quadrilateral or crosses one of its edges.
[[nodiscard]] bool IsLineInRectangle(const glm::vec2& linePoint1, const glm::vec2& linePoint2, const glm::vec2& rectA,
                                     const glm::vec2& rectB, const glm::vec2& rectC, const glm::vec2& rectD) noexcept;
// True when the segments share a point (touching ends included).
[[nodiscard]] bool AreLineSegmentsCrossing(const glm::vec2& pointA1, const glm::vec2& pointA2, const glm::vec2& pointB1,
                                           const glm::vec2& pointB2) noexcept;

// --- straight lines --------------------------------------------------------------------------

// y on the line through the origin and (Qx, Qy).
[[nodiscard]] float LinearFunction2DBasic(float x, float Qx, float Qy) noexcept;
// y on the line through (Px, Py) and (Qx, Qy).
[[nodiscard]] float LinearFunction2DFull(float x, float Px, float Py, float Qx, float Qy) noexcept;

// --- acceleration estimates --------------------------------------------------------------------

// Keeps the last `samples` positions (at least 3) with their times and
// estimates the acceleration from them: the velocities of consecutive
// samples, their changes per unit time between the velocities' mid-times,
// averaged. Exact for constant acceleration, whatever the spacing of times.
class LinearAccelerationEstimator {
public:
    explicit LinearAccelerationEstimator(int samples = 3);
    // Adds a sample taken at `time` (seconds). Once the history is full,
    // writes the estimate (units per second²) and returns true; false, with
    // zero, while it fills or when two held samples share a time.
    bool LinearAcceleration(glm::vec3& vector, const glm::vec3& position, float time);

private:
    std::vector<glm::vec3> positions_;
    std::vector<float> times_;
    std::size_t capacity_;
};

// The same for rotations: the angular acceleration as an axis scaled by
// radians per second², from the shortest turns between consecutive samples.
class AngularAccelerationEstimator {
public:
    explicit AngularAccelerationEstimator(int samples = 3);
    bool AngularAcceleration(glm::vec3& vector, const glm::quat& rotation, float time);

private:
    std::vector<glm::quat> rotations_;
    std::vector<float> times_;
    std::size_t capacity_;
};

} // namespace veltrane::utilities::Math3D

/*
 * Works out vector, rotation, line, plane and screen geometry from plain values, with state kept
 * only in the two acceleration estimators at the end. The free functions build on a few helpers:
 * Unit supplies directions and reports a missing one as zero, LookRotation is the base of the
 * alignment functions, and the orientation test decides segment crossings. The functions with
 * output parameters outside the estimators zero them before reading their inputs, so an output
 * must not be the same variable as an input. Each estimator feeds a sliding window of samples into
 * one shared second-difference routine.
 */
#include "foundation/geometry/math_3d.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

#include "foundation/geometry/trigonometry.hpp"

namespace veltrane::utilities::Math3D {

namespace {

// Doubles as the mark for "no direction": RotateVectorFromTo and LookRotation compare the result
// of Unit with it exactly.
constexpr glm::vec3 kZero{0.0f};

// A zero vector comes back as zero instead of being divided by its length, which would give NaN;
// callers rely on this for degenerate lines and normals.
glm::vec3 Unit(const glm::vec3& v) noexcept {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : kZero;
}

float Cross2(const glm::vec2& u, const glm::vec2& v) noexcept { return u.x * v.y - u.y * v.x; }

// Whether q lies within the box spanned by p and r (for collinear points).
bool OnSegment(const glm::vec2& p, const glm::vec2& q, const glm::vec2& r) noexcept {
    return std::min(p.x, r.x) <= q.x && q.x <= std::max(p.x, r.x) && std::min(p.y, r.y) <= q.y &&
           q.y <= std::max(p.y, r.y);
}

// The side of the line p to q on which r lies: 1 is counter-clockwise with y up, -1 clockwise, and
// 0 means the computed product is exactly zero. AreLineSegmentsCrossing only compares the signs,
// so a y-down screen works as well.
int Orientation(const glm::vec2& p, const glm::vec2& q, const glm::vec2& r) noexcept {
    const float value = Cross2(q - p, r - p);
    return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0);
}

// The rotation vector (axis × angle in radians) of the shortest turn from a to b.
glm::vec3 TurnBetween(const glm::quat& a, const glm::quat& b) noexcept {
    // Multiplying the inverse on the right expresses the turn in the fixed outer axes, not in the
    // axes of a, so successive turns can be subtracted from each other.
    glm::quat delta = b * glm::inverse(a);
    // A quaternion and its negation are the same rotation; the one with w at or above zero
    // describes the turn of at most 180 degrees.
    if (delta.w < 0.0f) delta = -delta;
    const glm::vec3 v(delta.x, delta.y, delta.z);
    const float s = glm::length(v);
    // Here s is nearly the half angle, so 2v is already axis times angle, and the division by a
    // vanishing s is avoided.
    if (s < 1e-8f) return 2.0f * v; // small-angle limit
    // The vector part has length sin(angle/2) and w is cos(angle/2). For a quarter turn both are
    // about 0.707, atan2 gives π/4, and doubling it gives π/2.
    return v / s * (2.0f * std::atan2(s, delta.w));
}

// Average change per unit time of values sampled at `times`: the rates of
// consecutive samples, differenced between their mid-times. False when two
// samples share a time.
template <class Value, class Difference>
bool SecondDifference(const std::vector<Value>& values, const std::vector<float>& times, Difference&& difference,
                      glm::vec3& out) {
    out = kZero;
    // Needs at least three values, because the divisor below is n - 2; the estimators call this
    // only with a full history, which holds three or more.
    const std::size_t n = values.size();
    glm::vec3 sum = kZero;
    for (std::size_t i = 0; i + 2 < n; ++i) {
        const float dt0 = times[i + 1] - times[i];
        const float dt1 = times[i + 2] - times[i + 1];
        if (dt0 == 0.0f || dt1 == 0.0f) return false;
        const glm::vec3 rate0 = difference(values[i], values[i + 1]) / dt0;
        const glm::vec3 rate1 = difference(values[i + 1], values[i + 2]) / dt1;
        // Each rate belongs to the middle of its interval, and those middles lie half of dt0 + dt1
        // apart. Positions 0, 1, 4 at times 0, 1, 2 give rates 1 and 3, one unit of time apart, so
        // the acceleration is 2.
        sum += (rate1 - rate0) / (0.5f * (dt0 + dt1));
    }
    out = sum / static_cast<float>(n - 2);
    return true;
}

// The lower bound is applied while the number is still signed, so a negative request becomes 3
// instead of a huge unsigned size.
std::size_t HistorySize(int samples) { return static_cast<std::size_t>(std::max(samples, 3)); }

// Drops the oldest entry before appending, so the size never exceeds the capacity and the storage
// reserved by the constructors is never outgrown.
template <class T>
void Push(std::vector<T>& history, std::size_t capacity, const T& value) {
    if (history.size() == capacity) history.erase(history.begin());
    history.push_back(value);
}

} // namespace

// --- vector length ---------------------------------------------------------------------------

glm::vec3 AddVectorLength(const glm::vec3& vector, float size) noexcept {
    // A negative size larger than the vector's length makes the target length negative, which
    // reverses the vector: length 5 with size -7 gives length 2 the other way.
    return SetVectorLength(vector, glm::length(vector) + size);
}

glm::vec3 SetVectorLength(const glm::vec3& vector, float size) noexcept {
    const float length = glm::length(vector);
    // Too short to hold a reliable direction, so zero is returned whatever size was asked for.
    if (length < 1e-5f) return kZero;
    return vector * (size / length);
}

// --- rotation arithmetic -------------------------------------------------------------------------

glm::quat AddRotation(const glm::quat& a, const glm::quat& b) noexcept { return a * b; }

// AddRotation(a, result) gives b back.
glm::quat SubtractRotation(const glm::quat& a, const glm::quat& b) noexcept { return glm::inverse(a) * b; }

glm::vec3 TransformDirectionMath(const glm::quat& rotation, const glm::vec3& vector) noexcept { return rotation * vector; }

glm::vec3 InverseTransformDirectionMath(const glm::quat& rotation, const glm::vec3& vector) noexcept {
    return glm::inverse(rotation) * vector;
}

glm::vec3 RotateVectorFromTo(const glm::vec3& from, const glm::vec3& to, const glm::vec3& vector) noexcept {
    const glm::vec3 a = Unit(from), b = Unit(to);
    // Without two directions there is no turn to apply, so the vector stays as it is.
    if (a == kZero || b == kZero) return vector;
    const float cosine = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    glm::vec3 axis = glm::cross(a, b);
    // A vanishing cross product means the directions are parallel. If they are opposite, the
    // helper axis is x unless a itself lies close to x, where that cross product would vanish
    // again.
    if (glm::length(axis) < 1e-6f) {
        if (cosine > 0.0f) return vector;
        // Opposite directions: half a turn about any axis perpendicular to them.
        axis = glm::cross(a, std::fabs(a.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    }
    // Turns about from × to by the angle between them: from +z to +x the axis is +y and the angle
    // 90 degrees.
    return glm::angleAxis(std::acos(cosine), glm::normalize(axis)) * vector;
}

glm::vec3 GetForwardVector(const glm::quat& rotation) noexcept { return rotation * glm::vec3(0, 0, 1); }
glm::vec3 GetUpVector(const glm::quat& rotation) noexcept { return rotation * glm::vec3(0, 1, 0); }
glm::vec3 GetRightVector(const glm::quat& rotation) noexcept { return rotation * glm::vec3(1, 0, 0); }

glm::quat QuaternionFromMatrix(const glm::mat4& matrix) noexcept {
    // The first three columns are the transformed axes, and their lengths hold the scale. They
    // must be unit length here because quat_cast expects a pure rotation.
    const glm::mat3 rotation(Unit(glm::vec3(matrix[0])), Unit(glm::vec3(matrix[1])), Unit(glm::vec3(matrix[2])));
    return glm::normalize(glm::quat_cast(rotation));
}

glm::vec3 PositionFromMatrix(const glm::mat4& matrix) noexcept { return glm::vec3(matrix[3]); }

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) noexcept {
    const glm::vec3 f = Unit(forward);
    // A zero forward gives no direction to look along, so the result is the identity rotation (w
    // is the first argument).
    if (f == kZero) return glm::quat(1, 0, 0, 0);
    glm::vec3 right = glm::cross(up, f);
    // A zero up vector also ends here, since its cross product is zero too.
    if (glm::length(right) < 1e-6f) // up along forward: any up will do
        right = glm::cross(std::fabs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1), f);
    right = glm::normalize(right);
    // The matrix columns are the images of x, y and z. Recomputing up as f × right makes it
    // perpendicular to forward even when the given up is slanted.
    return glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(f, right), f)));
}

// --- intersections ---------------------------------------------------------------------------

bool PlanePlaneIntersection(glm::vec3& linePoint, glm::vec3& lineVec, const glm::vec3& plane1Normal,
                            const glm::vec3& plane1Position, const glm::vec3& plane2Normal,
                            const glm::vec3& plane2Position) noexcept {
    linePoint = lineVec = kZero;
    const glm::vec3 direction = glm::cross(plane1Normal, plane2Normal);
    // The squared length of the cross product, which shrinks to zero as the planes become parallel
    // and is the divisor for the point below.
    const float determinant = glm::dot(direction, direction);
    if (determinant <= 0.006f) return false;
    // Each plane becomes the equation normal · p = d. For the planes x = 2 and y = 3, d1 is 2, d2
    // is 3, the direction is +z and the point found is (2, 3, 0).
    const float d1 = glm::dot(plane1Normal, plane1Position);
    const float d2 = glm::dot(plane2Normal, plane2Position);
    // The point of the line nearest the origin.
    linePoint = (d1 * glm::cross(plane2Normal, direction) + d2 * glm::cross(direction, plane1Normal)) / determinant;
    lineVec = glm::normalize(direction);
    return true;
}

bool LinePlaneIntersection(glm::vec3& intersection, const glm::vec3& linePoint, const glm::vec3& lineVec,
                           const glm::vec3& planeNormal, const glm::vec3& planePoint) noexcept {
    intersection = kZero;
    const float denominator = glm::dot(lineVec, planeNormal);
    // Scaling the tolerance by both lengths makes this a test of the angle alone. Equality counts
    // as parallel, so a zero direction or zero normal is refused before the division.
    if (std::fabs(denominator) <= 1e-6f * glm::length(lineVec) * glm::length(planeNormal)) return false;
    // Measured in multiples of lineVec, and may be negative because the line is infinite. From
    // height 5 with direction (0, -2, 0) to the plane y = 1, t is -4 / -2 = 2.
    const float t = glm::dot(planePoint - linePoint, planeNormal) / denominator;
    intersection = linePoint + lineVec * t;
    return true;
}

bool LineLineIntersection(glm::vec3& intersection, const glm::vec3& linePoint1, const glm::vec3& lineVec1,
                          const glm::vec3& linePoint2, const glm::vec3& lineVec2) noexcept {
    intersection = kZero;
    const glm::vec3 between = linePoint2 - linePoint1;
    const glm::vec3 cross = glm::cross(lineVec1, lineVec2);
    const float crossSquared = glm::dot(cross, cross);
    // The first product is zero when both lines share a plane. Both limits are absolute, so the
    // lengths of the direction vectors influence them.
    if (std::fabs(glm::dot(between, cross)) >= 1e-4f || crossSquared <= 1e-4f) return false;
    // Steps along lineVec1 to the meeting point. For the x axis from the origin and a line through
    // (3, -2, 0) along y, s is 3 and the point is (3, 0, 0).
    const float s = glm::dot(glm::cross(between, lineVec2), cross) / crossSquared;
    intersection = linePoint1 + lineVec1 * s;
    return true;
}

bool ClosestPointsOnTwoLines(glm::vec3& closestPointLine1, glm::vec3& closestPointLine2, const glm::vec3& linePoint1,
                             const glm::vec3& lineVec1, const glm::vec3& linePoint2, const glm::vec3& lineVec2) noexcept {
    closestPointLine1 = closestPointLine2 = kZero;
    const float a = glm::dot(lineVec1, lineVec1);
    const float b = glm::dot(lineVec1, lineVec2);
    const float e = glm::dot(lineVec2, lineVec2);
    // Equals the squared length of lineVec1 × lineVec2, so comparing it with a · e tests the
    // squared sine of the angle, independent of the vectors' lengths.
    const float d = a * e - b * b;
    if (d <= 1e-10f * a * e || a == 0.0f || e == 0.0f) return false;
    const glm::vec3 r = linePoint1 - linePoint2;
    const float c = glm::dot(lineVec1, r);
    const float f = glm::dot(lineVec2, r);
    // The two factors make the connecting line perpendicular to both directions. For the x axis
    // and a line through (3, 4, 5) along y they are 3 and -4, giving (3, 0, 0) and (3, 0, 5).
    closestPointLine1 = linePoint1 + lineVec1 * ((b * f - c * e) / d);
    closestPointLine2 = linePoint2 + lineVec2 * ((a * f - b * c) / d);
    return true;
}

// --- projections and sides ---------------------------------------------------------------------

glm::vec3 ProjectPointOnLine(const glm::vec3& linePoint, const glm::vec3& lineVec, const glm::vec3& point) noexcept {
    // With unit length the dot product below is a distance along the line. A zero lineVec makes
    // the result linePoint itself.
    const glm::vec3 direction = Unit(lineVec);
    return linePoint + direction * glm::dot(point - linePoint, direction);
}

glm::vec3 ProjectPointOnLineSegment(const glm::vec3& linePoint1, const glm::vec3& linePoint2,
                                    const glm::vec3& point) noexcept {
    // The projection comes first because the side codes are defined for points on the line; codes
    // 1 and 2 then select the nearer end. If both ends coincide, the code is 0 and the projection
    // is already that end.
    const glm::vec3 projected = ProjectPointOnLine(linePoint1, linePoint2 - linePoint1, point);
    switch (PointOnWhichSideOfLineSegment(linePoint1, linePoint2, projected)) {
    case 1: return linePoint1;
    case 2: return linePoint2;
    default: return projected;
    }
}

int PointOnWhichSideOfLineSegment(const glm::vec3& linePoint1, const glm::vec3& linePoint2, const glm::vec3& point) noexcept {
    const glm::vec3 segment = linePoint2 - linePoint1;
    const float lengthSquared = glm::dot(segment, segment);
    if (lengthSquared == 0.0f) return 0;
    // The position as a fraction of the segment, 0 at the first end and 1 at the second: on a
    // segment from 0 to 4, a point at 6 has t = 1.5 and yields 2.
    const float t = glm::dot(point - linePoint1, segment) / lengthSquared;
    return t < 0.0f ? 1 : (t > 1.0f ? 2 : 0);
}

glm::vec3 ProjectPointOnPlane(const glm::vec3& planeNormal, const glm::vec3& planePoint, const glm::vec3& point) noexcept {
    // Both factors use the unit normal, so its given length has no effect; a zero normal leaves
    // the point where it is.
    return point - Unit(planeNormal) * SignedDistancePlanePoint(planeNormal, planePoint, point);
}

float SignedDistancePlanePoint(const glm::vec3& planeNormal, const glm::vec3& planePoint, const glm::vec3& point) noexcept {
    return glm::dot(Unit(planeNormal), point - planePoint);
}

glm::vec3 ProjectVectorOnPlane(const glm::vec3& planeNormal, const glm::vec3& vector) noexcept {
    const glm::vec3 n = Unit(planeNormal);
    return vector - n * glm::dot(vector, n);
}

float SignedDotProduct(const glm::vec3& vectorA, const glm::vec3& vectorB, const glm::vec3& normal) noexcept {
    // The result grows with the lengths of all three vectors, so only its sign is independent of
    // them.
    return glm::dot(glm::cross(normal, vectorA), vectorB);
}

float SignedVectorAngle(const glm::vec3& referenceVector, const glm::vec3& otherVector, const glm::vec3& normal) noexcept {
    const float degrees = glm::degrees(DotProductAngle(referenceVector, otherVector));
    // The normal only picks the sign; the size is the full angle between the vectors, not one
    // projected onto the plane. From +x to +z about +y the cross product is -y, giving -90.
    // Exactly opposite vectors have a zero cross product and give +180.
    return glm::dot(normal, glm::cross(referenceVector, otherVector)) < 0.0f ? -degrees : degrees;
}

float AngleVectorPlane(const glm::vec3& vector, const glm::vec3& normal) noexcept {
    // In radians, and negative when the vector points away from the normal's side: along the
    // normal it is π/2, against it -π/2.
    return glm::half_pi<float>() - DotProductAngle(vector, normal);
}

float DotProductAngle(const glm::vec3& vec1, const glm::vec3& vec2) noexcept {
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN. A zero vector gives a cosine of 0 and so an angle of π/2.
    return std::acos(std::clamp(glm::dot(Unit(vec1), Unit(vec2)), -1.0f, 1.0f));
}

bool PlaneFrom3Points(glm::vec3& planeNormal, glm::vec3& planePoint, const glm::vec3& pointA, const glm::vec3& pointB,
                      const glm::vec3& pointC) noexcept {
    planeNormal = planePoint = kZero;
    const glm::vec3 normal = glm::cross(pointB - pointA, pointC - pointA);
    // The cross product's length is twice the triangle's area, so this also refuses coinciding
    // points before normalize would divide by zero.
    if (glm::dot(normal, normal) < 1e-12f) return false;
    planeNormal = glm::normalize(normal);
    planePoint = (pointA + pointB + pointC) / 3.0f;
    return true;
}

// --- alignment ---------------------------------------------------------------------------------

glm::quat LookRotationExtended(const glm::vec3& alignWithVector, const glm::vec3& alignWithNormal,
                               const glm::vec3& customForward, const glm::vec3& customUp) noexcept {
    // Read from right to left: the inverse turns the object's custom axes onto +z and +y, then the
    // first factor turns those onto the target directions.
    return LookRotation(alignWithVector, alignWithNormal) * glm::inverse(LookRotation(customForward, customUp));
}

Pose PreciseAlign(const Pose& object, const glm::vec3& alignWithVector, const glm::vec3& alignWithNormal,
                  const glm::vec3& alignWithPosition, const glm::vec3& triangleForward, const glm::vec3& triangleNormal,
                  const glm::vec3& trianglePosition) noexcept {
    const glm::quat turn = LookRotationExtended(alignWithVector, alignWithNormal, triangleForward, triangleNormal);
    Pose result;
    result.rotation = glm::normalize(turn * object.rotation);
    // Places the object so that its turned offset to the reference point ends at the target. With
    // no turn, an object at x = 0 whose reference point is at x = 1 moves to x = 4 for a target at
    // x = 5.
    result.position = alignWithPosition - turn * (trianglePosition - object.position);
    return result;
}

Pose VectorsToTransform(const glm::vec3& positionVector, const glm::vec3& directionVector,
                        const glm::vec3& normalVector) noexcept {
    return Pose{LookRotation(directionVector, normalVector), positionVector};
}

// Expresses the child in the start parent's axes, then applies the new parent to that local pose.
// A child at (1, 0, 0) of a parent at the origin ends at (0, 0, 4) when the parent moves to (0, 0,
// 5) and turns 90 degrees about +y.
Pose TransformWithParent(const Pose& parent, const Pose& startParent, const Pose& startChild) noexcept {
    const glm::quat toLocal = glm::inverse(startParent.rotation);
    const glm::quat localRotation = toLocal * startChild.rotation;
    const glm::vec3 localPosition = toLocal * (startChild.position - startParent.position);
    return Pose{glm::normalize(parent.rotation * localRotation), parent.position + parent.rotation * localPosition};
}

// --- screen tests ------------------------------------------------------------------------------

float MouseDistanceToLine(const glm::vec2& pointer, const glm::vec2& linePoint1, const glm::vec2& linePoint2) noexcept {
    const glm::vec2 segment = linePoint2 - linePoint1;
    const float lengthSquared = glm::dot(segment, segment);
    // Clamping keeps the nearest point on the segment, and a segment of zero length is treated as
    // its first point. For (0, 0) to (10, 0) and a pointer at (13, 4), t drops from 1.3 to 1 and
    // the distance is 5.
    const float t =
        lengthSquared == 0.0f ? 0.0f : std::clamp(glm::dot(pointer - linePoint1, segment) / lengthSquared, 0.0f, 1.0f);
    return glm::length(pointer - (linePoint1 + segment * t));
}

float MouseDistanceToCircle(const glm::vec2& pointer, const glm::vec2& center, float radius) noexcept {
    return glm::length(pointer - center) - radius;
}

bool IsPointInRectangle(const glm::vec2& point, const glm::vec2& rectA, const glm::vec2& rectB, const glm::vec2& rectC,
                        const glm::vec2& rectD) noexcept {
    // Splits the quadrilateral along the diagonal from a to c; the two triangles cover it only
    // when the corners are given in order around it.
    return Trigonometry::PointInTriangle(point, rectA, rectB, rectC) ||
           Trigonometry::PointInTriangle(point, rectA, rectC, rectD);
}

bool IsLineInRectangle(const glm::vec2& linePoint1, const glm::vec2& linePoint2, const glm::vec2& rectA,
                       const glm::vec2& rectB, const glm::vec2& rectC, const glm::vec2& rectD) noexcept {
    // Needed in addition to the edge tests, because a segment lying wholly inside crosses no edge.
    if (IsPointInRectangle(linePoint1, rectA, rectB, rectC, rectD) ||
        IsPointInRectangle(linePoint2, rectA, rectB, rectC, rectD))
        return true;
    return AreLineSegmentsCrossing(linePoint1, linePoint2, rectA, rectB) ||
           AreLineSegmentsCrossing(linePoint1, linePoint2, rectB, rectC) ||
           AreLineSegmentsCrossing(linePoint1, linePoint2, rectC, rectD) ||
           AreLineSegmentsCrossing(linePoint1, linePoint2, rectD, rectA);
}

bool AreLineSegmentsCrossing(const glm::vec2& pointA1, const glm::vec2& pointA2, const glm::vec2& pointB1,
                             const glm::vec2& pointB2) noexcept {
    const int o1 = Orientation(pointA1, pointA2, pointB1);
    const int o2 = Orientation(pointA1, pointA2, pointB2);
    const int o3 = Orientation(pointB1, pointB2, pointA1);
    const int o4 = Orientation(pointB1, pointB2, pointA2);
    // Each segment has its ends on different sides of the other's line. For (0, 0)-(4, 4) and (0,
    // 4)-(4, 0), o1 is 1 and o2 is -1, and o3 and o4 differ likewise.
    if (o1 != o2 && o3 != o4) return true;
    // Segments on one line have four zero orientations and fail the test above, so the end points
    // are checked for overlap: (0, 0)-(2, 0) and (3, 0)-(5, 0) do not meet.
    return (o1 == 0 && OnSegment(pointA1, pointB1, pointA2)) || (o2 == 0 && OnSegment(pointA1, pointB2, pointA2)) ||
           (o3 == 0 && OnSegment(pointB1, pointA1, pointB2)) || (o4 == 0 && OnSegment(pointB1, pointA2, pointB2));
}

// --- straight lines ------------------------------------------------------------------------------

float LinearFunction2DBasic(float x, float Qx, float Qy) noexcept { return Qy / Qx * x; }

float LinearFunction2DFull(float x, float Px, float Py, float Qx, float Qy) noexcept {
    // Px and Qx must differ. Through (1, 2) and (3, 6) the slope is 2, so x = 2 gives 4.
    return Py + (Qy - Py) / (Qx - Px) * (x - Px);
}

// --- acceleration estimates -----------------------------------------------------------------------

LinearAccelerationEstimator::LinearAccelerationEstimator(int samples) : capacity_(HistorySize(samples)) {
    positions_.reserve(capacity_);
    times_.reserve(capacity_);
}

bool LinearAccelerationEstimator::LinearAcceleration(glm::vec3& vector, const glm::vec3& position, float time) {
    // Both histories are pushed on every call, even one that returns false, so equal indices
    // always belong to the same sample.
    Push(positions_, capacity_, position);
    Push(times_, capacity_, time);
    vector = kZero;
    if (positions_.size() < capacity_) return false;
    // A shared time keeps failing until it leaves the window: with three samples, times 0, 1, 1
    // and then 1, 1, 2 fail, while 1, 2, 3 succeeds.
    return SecondDifference(
        positions_, times_, [](const glm::vec3& a, const glm::vec3& b) { return b - a; }, vector);
}

AngularAccelerationEstimator::AngularAccelerationEstimator(int samples) : capacity_(HistorySize(samples)) {
    rotations_.reserve(capacity_);
    times_.reserve(capacity_);
}

bool AngularAccelerationEstimator::AngularAcceleration(glm::vec3& vector, const glm::quat& rotation, float time) {
    Push(rotations_, capacity_, rotation);
    Push(times_, capacity_, time);
    vector = kZero;
    if (rotations_.size() < capacity_) return false;
    // TurnBetween takes the place of the position difference, so the rates are angular velocities
    // in radians per second; a steady spin about one axis therefore gives nearly zero. Between
    // samples the rotation must turn less than 180 degrees, or the shortest turn runs the other
    // way.
    return SecondDifference(rotations_, times_, TurnBetween, vector);
}

} // namespace veltrane::utilities::Math3D

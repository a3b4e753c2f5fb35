// Placement of a scene object: position, rotation and scale, local to the
// parent and in the world, and the object's place among its siblings.
//
// Axes: x right, y up, z forward (left-handed); angles in degrees, Euler
// angles as in engine/core/euler.hpp and read back in [0, 360). The world
// matrix is cached and recomputed only after a change to this transform or
// one of its parents. HasChanged turns true on any such change and stays
// true until someone clears it.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.hpp"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
    ENGINE_OBJECT(Transform, Component)

public:
    // --- local placement --------------------------------------------------------
    [[nodiscard]] const glm::vec3& LocalPosition() const noexcept { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position);
    [[nodiscard]] const glm::quat& LocalRotation() const noexcept { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation);
    [[nodiscard]] glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    [[nodiscard]] const glm::vec3& LocalScale() const noexcept { return localScale_; }
    void SetLocalScale(const glm::vec3& scale);
    void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    // --- world placement --------------------------------------------------------
    [[nodiscard]] glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    [[nodiscard]] glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    [[nodiscard]] glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    // The world scale, exact only without skew (non-uniform scale under rotation).
    [[nodiscard]] glm::vec3 LossyScale() const;

    [[nodiscard]] const glm::mat4& LocalToWorldMatrix() const;
    [[nodiscard]] glm::mat4 WorldToLocalMatrix() const;
    [[nodiscard]] glm::vec3 Right() const;
    [[nodiscard]] glm::vec3 Up() const;
    [[nodiscard]] glm::vec3 Forward() const;

    // Points move with position, rotation and scale; directions only rotate;
    // vectors rotate and scale.
    [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& point) const;
    [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    [[nodiscard]] glm::vec3 TransformDirection(const glm::vec3& direction) const;
    [[nodiscard]] glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    [[nodiscard]] glm::vec3 TransformVector(const glm::vec3& vector) const;
    [[nodiscard]] glm::vec3 InverseTransformVector(const glm::vec3& vector) const;

    void Translate(const glm::vec3& translation, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    // Turns forward towards `target`, keeping `worldUp` as close to up as it can.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // --- hierarchy --------------------------------------------------------------
    [[nodiscard]] Transform* Parent() const noexcept;
    // Moves the object under `parent` (null: to its scene's root) as the last
    // child. With `worldPositionStays` the world placement is kept, else the
    // local one. Throws InvalidOperationError when `parent` is the object
    // itself or one of its descendants, or when a live object would move
    // under a detached one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] Transform& Root() const noexcept;
    [[nodiscard]] int ChildCount() const noexcept;
    // Throws RangeError outside [0, ChildCount()).
    [[nodiscard]] Transform& GetChild(int index) const;
    // A descendant by a path of names separated by '/', or null.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const noexcept;

    [[nodiscard]] int GetSiblingIndex() const noexcept;
    // Clamped into the sibling range; negative counts from nothing (becomes 0).
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    [[nodiscard]] bool HasChanged() const noexcept { return hasChanged_; }
    void SetHasChanged(bool changed) noexcept { hasChanged_ = changed; }

    static void Describe(TypeBuilder<Transform>& t);

protected:
    [[nodiscard]] bool CanDisable() const noexcept override { return false; }
    // Called after this transform's placement (or a parent's) changed.
    virtual void OnPlacementChanged() {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class Lifecycle;

    void MarkChanged();
    // The owning list of this object and its siblings; null for a detached root.
    [[nodiscard]] std::vector<std::unique_ptr<SceneObject>>* SiblingList() const noexcept;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 localToWorld_{1.0f};
    mutable bool worldDirty_ = true;
    bool hasChanged_ = true;
};

} // namespace engine

/*
 * Stores an object's placement relative to its parent and derives the world placement from it on
 * demand. Setters change the local values and call MarkChanged, which flags this transform and its
 * descendants; LocalToWorldMatrix rebuilds flagged matrices up the parent chain when next read.
 * World setters first convert their input into the parent's space. The hierarchy itself is held by
 * the scene objects, so parent, child and sibling queries go through them, and SetParent moves the
 * owning pointer before it settles placement and activity.
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/euler.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

namespace {
// Used to take a parent's scale out of a world scale. A world scale of 6 under 2 gives 3; a parent
// scale of 0 cannot be divided out, so 6 stays 6.
float SafeDivide(float a, float b) { return b == 0.0f ? a : a / b; }

void NotifyAll(SceneObject& object, void (Component::*moment)(), const char* name) {
    if (!object.IsLive()) return;
    for (const auto& c : object.Components())
        if (c->WasCreated()) Lifecycle::Call(*c, moment, name);
}

} // namespace

// The names lack "local", yet they are bound to the local values: a position described for a child
// is relative to its parent.
void Transform::Describe(TypeBuilder<Transform>& t) {
    t.Field("position", &Transform::localPosition_)
        .Field("rotation", &Transform::localRotation_)
        .Field("scale", &Transform::localScale_);
}

// Both flags are set before OnPlacementChanged, so a matrix read from there is rebuilt. Parents
// are marked before children, and the walk does not stop at nodes that are already dirty, so its
// cost grows with the size of the subtree.
void Transform::MarkChanged() {
    worldDirty_ = true;
    hasChanged_ = true;
    OnPlacementChanged();
    for (const auto& child : GetSceneObject().Children()) child->GetTransform().MarkChanged();
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    MarkChanged();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    // Keeps the stored rotation at unit length, which the conversion to a matrix and the products
    // in Rotation assume.
    localRotation_ = glm::normalize(rotation);
    MarkChanged();
}

glm::vec3 Transform::LocalEulerAngles() const { return EulerFromQuaternion(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuaternionFromEuler(degrees)); }

void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    MarkChanged();
}

void Transform::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
    MarkChanged();
}

// Dirty ancestors are rebuilt first, so a clean matrix rests on clean ones above it; that holds
// only because MarkChanged reaches every descendant. The returned reference is to the cache
// itself, so its contents change with a later rebuild.
const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (worldDirty_) {
        // Applied from right to left: scale, rotation, translation. With scale 2, a turn of 90
        // degrees about z and position (5, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), then (0,
        // 2, 0), then (5, 2, 0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        const Transform* parent = Parent();
        localToWorld_ = parent ? parent->LocalToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return localToWorld_;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

// The fourth column is where the local origin ends up in the world.
glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }

// For a parent at (10, 0, 0) with scale 2 and no rotation, the world position (14, 0, 0) is stored
// as (2, 0, 0).
void Transform::SetPosition(const glm::vec3& position) {
    const Transform* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(position) : position;
    MarkChanged();
}

// Multiplies the rotations along the parent chain and does not read them from the matrix, where
// scale is mixed in. Nothing is cached, so each call walks up to the root.
glm::quat Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? glm::normalize(parent->Rotation() * localRotation_) : localRotation_;
}

// Solves parent * local = world for local. With a parent turned 90 degrees and a wanted 120 about
// the same axis, 30 is stored.
void Transform::SetRotation(const glm::quat& rotation) {
    const Transform* parent = Parent();
    localRotation_ = glm::normalize(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
    MarkChanged();
}

glm::vec3 Transform::EulerAngles() const { return EulerFromQuaternion(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuaternionFromEuler(degrees)); }

// Sets both values before a single MarkChanged, so the subtree is walked once and
// OnPlacementChanged never sees the new position with the old rotation.
void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    const Transform* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(position) : position;
    localRotation_ = glm::normalize(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
    MarkChanged();
}

// Multiplies the scales axis by axis and ignores rotation. Under a rotated child of an unevenly
// scaled parent the true matrix contains skew, which three factors cannot express, so the result
// is then only an approximation.
glm::vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? parent->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}
// Applies rotation only, so length is kept. TransformVector also applies scale: under a scale of
// 2, (1, 0, 0) keeps length 1 here and gets length 2 there.
glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const { return Rotation() * direction; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(Rotation()) * direction;
}
glm::vec3 Transform::TransformVector(const glm::vec3& vector) const {
    // The w of 0 leaves out the translation; the point versions pass 1 to include it.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(vector, 0.0f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& vector) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(vector, 0.0f));
}

// Movement along the object's own axes uses TransformDirection, so the distance is in world units
// whatever the object's scale.
void Transform::Translate(const glm::vec3& translation, Space relativeTo) {
    if (relativeTo == Space::World) SetPosition(Position() + translation);
    else SetPosition(Position() + TransformDirection(translation));
}

// The side of the product decides the axes: delta on the right turns about the object's own axes,
// delta on the left about the world's.
void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat delta = QuaternionFromEuler(eulerDegrees);
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * delta);
    else SetRotation(delta * Rotation());
}

// Turns the offset from the point and the object's own rotation by the same delta. At (3, 0, 0),
// 90 degrees about z around (1, 0, 0) turns the offset (2, 0, 0) into (0, 2, 0) and ends at (1, 2,
// 0).
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    // A zero axis has no direction and cannot be normalized, so the call does nothing.
    if (glm::length(axis) == 0.0f) return;
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    SetPositionAndRotation(point + delta * (Position() - point), delta * Rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 forward = target - Position();
    // A target practically at the object's own position gives no direction to face; the rotation
    // stays as it is.
    if (glm::length(forward) < 1e-6f) return;
    // quatLookAtLH gives the rotation whose forward (+z) points along `forward`.
    SetRotation(glm::quatLookAtLH(glm::normalize(forward), worldUp));
}

Transform* Transform::Parent() const noexcept {
    SceneObject* parent = GetSceneObject().Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

Transform& Transform::Root() const noexcept {
    const Transform* t = this;
    while (Transform* p = t->Parent()) t = p;
    return const_cast<Transform&>(*t);
}

int Transform::ChildCount() const noexcept { return static_cast<int>(GetSceneObject().ChildCount()); }

Transform& Transform::GetChild(int index) const {
    // Checked before the cast, which would turn -1 into a huge unsigned index and report that in
    // the error. The upper bound is left to SceneObject::Child.
    if (index < 0) throw RangeError(index, GetSceneObject().ChildCount());
    return GetSceneObject().Child(static_cast<std::size_t>(index)).GetTransform();
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* found = GetSceneObject().Find(path);
    return found ? &found->GetTransform() : nullptr;
}

// Starts at this transform, so it is true for the transform itself. SetParent needs that to refuse
// an object as its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const noexcept {
    for (const Transform* t = this; t; t = t->Parent())
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SceneObject& self = GetSceneObject();
    SceneObject* oldParent = self.Parent();
    SceneObject* newParent = parent ? &parent->GetSceneObject() : nullptr;
    if (newParent == oldParent) return;
    if (parent && parent->IsChildOf(*this))
        throw InvalidOperationError("An object cannot become a child of itself or of one of its descendants.");
    if (self.IsLive() && newParent && !newParent->IsLive())
        throw InvalidOperationError("A live object cannot move under a detached one.");
    if (!newParent && !self.IsLive())
        throw InvalidOperationError("A detached object without a parent would have no owner; keep it under a parent.");

    // World values have to be read while the old parent is still linked; after the move they would
    // be computed through the new one.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();
    const bool wasLive = self.IsLive();
    const bool wasActive = wasLive && self.ActiveInHierarchy();

    std::unique_ptr<SceneObject> owned =
        oldParent ? oldParent->ReleaseChild(self) : self.GetScene()->ReleaseRoot(self);
    Scene* scene = newParent ? newParent->GetScene() : self.GetScene();
    if (newParent) {
        owned->parent_ = newParent;
        newParent->children_.push_back(std::move(owned));
    } else {
        scene->InsertRoot(std::move(owned), scene->RootCount());
    }
    // Passes the new scene to the whole subtree. A detached child moved under a live parent
    // becomes live here.
    if (self.GetScene() != scene) self.SetSceneRecursive(scene);

    // Recomputes the local values so that the world placement is kept, with scale only as exact as
    // LossyScale. Without the flag the local values stay, and the object shifts with its new
    // parent.
    if (worldPositionStays) {
        const Transform* p = Parent();
        localPosition_ = p ? p->InverseTransformPoint(worldPosition) : worldPosition;
        localRotation_ = glm::normalize(p ? glm::inverse(p->Rotation()) * worldRotation : worldRotation);
        if (p) {
            const glm::vec3 ps = p->LossyScale();
            localScale_ = {SafeDivide(worldScale.x, ps.x), SafeDivide(worldScale.y, ps.y), SafeDivide(worldScale.z, ps.z)};
        } else {
            localScale_ = worldScale;
        }
    }
    MarkChanged();

    // Compares activity before and after the move, so going between two active parents neither
    // stops nor restarts components. It runs after MarkChanged, so they see the final placement.
    const bool isActive = self.IsLive() && self.ActiveInHierarchy();
    if (wasActive && !isActive) Lifecycle::Deactivate(self);
    if (isActive && (!wasActive || !wasLive)) Lifecycle::Activate({&self});

    NotifyAll(self, &Component::OnParentChanged, "OnParentChanged");
    if (oldParent) NotifyAll(*oldParent, &Component::OnChildrenChanged, "OnChildrenChanged");
    if (newParent) NotifyAll(*newParent, &Component::OnChildrenChanged, "OnChildrenChanged");
}

// Objects with a parent are ordered in its children, root objects in their scene's roots. A
// detached object without a parent has no list, so callers must handle null.
std::vector<std::unique_ptr<SceneObject>>* Transform::SiblingList() const noexcept {
    SceneObject& self = GetSceneObject();
    if (self.parent_) return &self.parent_->children_;
    if (self.scene_) return &self.scene_->roots_;
    return nullptr;
}

// The 0 for an object without a sibling list looks the same as a first place.
int Transform::GetSiblingIndex() const noexcept {
    SceneObject& self = GetSceneObject();
    auto* list = SiblingList();
    if (!list) return 0;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == &self) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    SceneObject& self = GetSceneObject();
    auto* list = SiblingList();
    if (!list || list->empty()) return;
    const int from = GetSiblingIndex();
    // Out-of-range requests end at the nearest end of the list; SetAsLastSibling depends on this
    // when it passes the largest int.
    const int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    auto begin = list->begin();
    // Moves one element and shifts those between by one place, keeping their order. In [A, B, C,
    // D], moving 0 to 2 gives [B, C, A, D], and moving 3 to 1 gives [A, D, B, C].
    if (from < to) std::rotate(begin + from, begin + from + 1, begin + to + 1);
    else std::rotate(begin + to, begin + from, begin + from + 1);
    // Reordering root objects notifies nobody, as they have no parent.
    if (SceneObject* parent = self.Parent()) NotifyAll(*parent, &Component::OnChildrenChanged, "OnChildrenChanged");
}

void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

} // namespace engine

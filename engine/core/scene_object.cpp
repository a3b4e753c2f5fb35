/*
 * Keeps the tree of scene objects consistent while nodes and components are added, switched on or
 * off, released and destroyed. Ownership runs downwards through unique_ptr, while parent_, scene_
 * and transform_ are plain pointers that are updated alongside it. A non-null scene_ makes an
 * object live: changes to a live object are passed on to Lifecycle, whereas on a detached one they
 * only alter stored state. Links and flags are set before Lifecycle is called, so components that
 * react see the finished tree. Destroy queues live objects with the frame loop and destroys
 * detached ones at once.
 */
#include "engine/core/scene_object.hpp"

#include <algorithm>
#include <atomic>

#include <fmt/format.h>

#include "engine/core/engine.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"

namespace engine {

namespace {
// Hands out rising numbers from 1, so a component attached later has a higher number. The counter
// is atomic, so two threads never draw the same one.
std::uint64_t NextSequence() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// On a live object only components already created receive the moment; one still waiting for its
// creation hears nothing.
void NotifyChildrenChanged(SceneObject& object) {
    if (!object.IsLive()) return;
    for (const auto& c : object.Components())
        if (c->WasCreated()) Lifecycle::Call(*c, &Component::OnChildrenChanged, "OnChildrenChanged");
}
} // namespace

// The transform is placed here and not through AttachComponent, so it holds index 0 before
// anything else can be attached. InstallTransform relies on that position.
SceneObject::SceneObject(std::string name) {
    SetName(std::move(name));
    auto transform = std::make_unique<Transform>();
    transform->owner_ = this;
    transform->sequence_ = NextSequence();
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

// Children go first, then the components from the last one back to index 0, so the transform
// outlives the other components of its object.
SceneObject::~SceneObject() {
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

void SceneObject::Describe(TypeBuilder<SceneObject>& t) { t.Method("SetActive", &SceneObject::SetActive); }

bool SceneObject::ActiveInHierarchy() const noexcept {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    if (!IsLive()) {
        activeSelf_ = active;
        return;
    }
    if (active) {
        activeSelf_ = true;
        // Under an inactive parent the flag is stored, but ActiveInHierarchy is still false and
        // nothing starts.
        if (ActiveInHierarchy()) Lifecycle::Activate({this});
    } else {
        // Must be read before the flag changes. Afterwards ActiveInHierarchy is false in every
        // case, and an active object could not be told from one already held inactive by a parent.
        const bool wasActive = ActiveInHierarchy();
        activeSelf_ = false;
        if (wasActive) Lifecycle::Deactivate(*this);
    }
}

SceneObject& SceneObject::Child(std::size_t index) const {
    if (index >= children_.size()) throw RangeError(static_cast<long long>(index), children_.size());
    return *children_[index];
}

// Walks down one name at a time. Empty parts are skipped, so "/arm//hand" finds the same object as
// "arm/hand", and an empty path returns this object itself. Among siblings of the same name the
// first one wins; the search does not go back to try the next.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;
        const SceneObject* next = nullptr;
        for (const auto& child : current->children_)
            if (child->GetName() == name) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

// Grows from this object upwards: "hand", "arm/hand", "body/arm/hand". The result begins with the
// root's own name, which Find called on that root does not expect.
std::string SceneObject::Path() const {
    std::string path = GetName();
    for (const SceneObject* o = parent_; o; o = o->parent_) path = o->GetName() + "/" + path;
    return path;
}

// The child is taken by value, so when a check below throws, it is destroyed and not handed back.
SceneObject& SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
    if (!child) throw ArgumentNullError("child");
    if (child->parent_ || child->IsLive())
        throw InvalidOperationError(fmt::format("'{}' already has an owner; move it with SetParent instead.", child->GetName()));
    // A child without a parent can still be the root of the detached tree that holds this object.
    // With R above A, A.AdoptChild(R) would make the two own each other.
    if (child.get() == this || IsChildOfOrSelf(child.get()))
        throw InvalidOperationError("An object cannot become a child of itself or of one of its descendants.");
    SceneObject& adopted = *child;
    adopted.parent_ = this;
    children_.push_back(std::move(child));
    // A world matrix cached before the adoption was computed without this parent and is now stale.
    adopted.transform_->MarkChanged();
    if (IsLive()) {
        // The whole subtree gets its scene before Activate runs, so components created there
        // already belong to a live object.
        adopted.SetSceneRecursive(scene_);
        if (adopted.ActiveInHierarchy()) Lifecycle::Activate({&adopted});
        NotifyChildrenChanged(*this);
    }
    return adopted;
}

bool SceneObject::IsChildOfOrSelf(const SceneObject* ancestor) const noexcept {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

SceneObject& SceneObject::CreateChild(std::string name) { return AdoptChild(std::make_unique<SceneObject>(std::move(name))); }

// On an object that is detached, inactive or marked for destruction the component is only stored.
// Owner and sequence are set before activation because component code may run there.
Component& SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.owner_ = this;
    added.sequence_ = NextSequence();
    components_.push_back(std::move(component));
    if (IsLive() && ActiveInHierarchy() && !destroying_) Lifecycle::ActivateComponents({&added});
    return added;
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
    if (!type.IsA<Component>())
        throw InvalidOperationError(fmt::format("'{}' is not a component type.", type.FullName()));
    if (type.IsA<Transform>())
        throw InvalidOperationError(fmt::format("'{}' is a transform kind; use ReplaceTransform.", type.FullName()));
    if (!type.CanCreate())
        throw InvalidOperationError(fmt::format("Component type '{}' is abstract and cannot be added.", type.FullName()));
    // Held as an Object until the cast has succeeded, so a result of the wrong type is freed when
    // the throw leaves the method. After release() the new unique_ptr is the single owner.
    std::unique_ptr<Object> created(type.Create());
    auto* component = dynamic_cast<Component*>(created.get());
    if (!component) throw InvalidOperationError(fmt::format("'{}' did not create a component.", type.FullName()));
    created.release();
    return AttachComponent(std::unique_ptr<Component>(component));
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->GetType().IsA(type)) return c.get();
    return nullptr;
}

Transform& SceneObject::ReplaceTransform(const TypeInfo& type) {
    if (!type.IsA<Transform>() || !type.CanCreate())
        throw InvalidOperationError(fmt::format("'{}' is not a transform kind that can be created.", type.FullName()));
    std::unique_ptr<Object> created(type.Create());
    auto* transform = dynamic_cast<Transform*>(created.get());
    if (!transform) throw InvalidOperationError(fmt::format("'{}' did not create a transform.", type.FullName()));
    created.release();
    return InstallTransform(std::unique_ptr<Transform>(transform));
}

// The new transform takes over the local placement and the old sequence number, so it does not
// count as a later attachment. Since only the transform may be present, no other component of this
// object can be holding a pointer to the old one.
Transform& SceneObject::InstallTransform(std::unique_ptr<Transform> transform) {
    if (components_.size() != 1)
        throw InvalidOperationError(
            fmt::format("'{}' already has components; its transform can only be replaced before any is added.", GetName()));
    Transform& old = *transform_;
    transform->localPosition_ = old.localPosition_;
    transform->localRotation_ = old.localRotation_;
    transform->localScale_ = old.localScale_;
    transform->owner_ = this;
    transform->sequence_ = old.sequence_;
    transform_ = transform.get();
    std::unique_ptr<Component> previous = std::move(components_[0]);
    // The frame loop has to drop the old transform while it still exists; previous keeps it alive
    // until the reset below.
    if (previous->listed_)
        if (FrameLoop* loop = Lifecycle::LoopOf(*previous)) loop->Unlist(*previous);
    components_[0] = std::move(transform);
    previous.reset();
    // Needs owner_ and transform_ in place: the walk reaches the children through the owner, and
    // they find their parent's matrix through transform_.
    transform_->MarkChanged();
    if (IsLive() && ActiveInHierarchy()) Lifecycle::ActivateComponents({transform_});
    return *transform_;
}

// Returns null when the object is not a child of this one. The released object keeps its scene_
// and cached matrices, so the caller has to settle both, as SetParent does.
std::unique_ptr<SceneObject> SceneObject::ReleaseChild(SceneObject& child) {
    auto it = std::find_if(children_.rbegin(), children_.rend(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.rend()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    // base() of a reverse iterator points one element further on, hence the extra step. For [A, B,
    // C] with it at B, next(it) is at A and its base is B.
    children_.erase(std::next(it).base());
    owned->parent_ = nullptr;
    return owned;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (const auto& child : children_) child->SetSceneRecursive(scene);
}

// Instantiate uses this index to pick the counterpart in a copy, which works only while the copy
// keeps the component order.
std::size_t IndexInObject(const Component& component) {
    const auto& list = component.GetSceneObject().Components();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &component) return i;
    throw InvalidOperationError("The component is not on its object.");
}

void Destroy(Object* object) {
    if (!object) return;
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        // The flag is also set on descendants of a queued object, so a separate request for one of
        // them adds nothing to the queue.
        if (o->IsDestroying()) return;
        if (!o->IsLive()) {
            DestroyImmediate(o);
            return;
        }
        // Inactive nodes are marked as well, since they go down with their owner. Only the top
        // object is queued.
        o->VisitSubtree(true, [](const SceneObject& node) {
            const_cast<SceneObject&>(node).destroying_ = true;
            return true;
        });
        o->GetScene()->GetEngine().Loop().QueueDestroy(*o);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) {
        // GetTransform dereferences transform_ without a check, so an object must not lose its
        // transform.
        if (dynamic_cast<Transform*>(c))
            throw InvalidOperationError("A Transform cannot be destroyed on its own; destroy its scene object instead.");
        if (FrameLoop* loop = Lifecycle::LoopOf(*c)) {
            loop->QueueDestroy(*c);
            return;
        }
        Lifecycle::DestroyComponentNow(*c);
        return;
    }
    throw InvalidOperationError(fmt::format("'{}' is not a scene object or component; it cannot be destroyed here.",
                                            object->GetName()));
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        Lifecycle::DestroyObjectNow(*o);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) {
        Lifecycle::DestroyComponentNow(*c);
        return;
    }
    throw InvalidOperationError(fmt::format("'{}' is not a scene object or component; it cannot be destroyed here.",
                                            object->GetName()));
}

} // namespace engine

// Scene objects: named nodes of a scene tree that carry components.
//
// Every object has a Transform (always its first component) and owns its
// children. An object is one of:
//   - live: in a loaded scene; its components receive life-cycle moments;
//   - detached: built in code or loaded as a template, owned through a
//     std::unique_ptr; its components are never created (OnCreate) until a
//     copy of it, or the object itself, is placed in a scene.
//
// Objects die at the end of the frame in which Destroy was called; until
// then they are still there and answer IsDestroying().
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/object.hpp"

namespace engine {

class Scene;
class Transform;

class SceneObject final : public NamedObject {
    ENGINE_OBJECT(SceneObject, Object)

public:
    explicit SceneObject(std::string name = "SceneObject");
    ~SceneObject() override;

    [[nodiscard]] Transform& GetTransform() const noexcept { return *transform_; }
    // The scene it lives in; null while detached.
    [[nodiscard]] Scene* GetScene() const noexcept { return scene_; }
    [[nodiscard]] bool IsLive() const noexcept { return scene_ != nullptr; }
    [[nodiscard]] bool IsDestroying() const noexcept { return destroying_; }

    [[nodiscard]] bool ActiveSelf() const noexcept { return activeSelf_; }
    // Active itself and every parent active.
    [[nodiscard]] bool ActiveInHierarchy() const noexcept;
    void SetActive(bool active);

    [[nodiscard]] const std::string& Tag() const noexcept { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] int Layer() const noexcept { return layer_; }
    void SetLayer(int layer) noexcept { layer_ = layer; }

    // --- hierarchy ----------------------------------------------------------
    [[nodiscard]] SceneObject* Parent() const noexcept { return parent_; }
    [[nodiscard]] std::size_t ChildCount() const noexcept { return children_.size(); }
    // Throws RangeError outside [0, ChildCount()).
    [[nodiscard]] SceneObject& Child(std::size_t index) const;
    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& Children() const noexcept { return children_; }
    // A descendant by a path of names separated by '/', or null.
    [[nodiscard]] SceneObject* Find(std::string_view path) const;
    // The names from the scene root down to this object, joined with '/'.
    [[nodiscard]] std::string Path() const;

    // Takes ownership of a detached object as this object's last child. When
    // this object is live, the child becomes live too: its components are
    // created and enabled in one batch.
    SceneObject& AdoptChild(std::unique_ptr<SceneObject> child);
    // Builds a new child; live at once when this object is live.
    SceneObject& CreateChild(std::string name);

    // --- components -----------------------------------------------------------
    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(!std::is_base_of_v<Transform, T>, "use ReplaceTransform for transform kinds");
        return static_cast<T*>(&AttachComponent(std::unique_ptr<Component>(new T())));
    }
    // By type description, for loaders; throws InvalidOperationError for a
    // type that is not a component or cannot be created.
    Component& AddComponent(const TypeInfo& type);

    // Swaps the plain Transform for a derived kind (an interface rectangle,
    // say), keeping placement, parent and children. Only on an object that
    // has no other component yet.
    template <class T>
    T& ReplaceTransform() {
        static_assert(std::is_base_of_v<Transform, T>);
        return static_cast<T&>(InstallTransform(std::unique_ptr<Transform>(new T())));
    }
    Transform& ReplaceTransform(const TypeInfo& type);

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const noexcept { return components_; }

    // The first component that is a T (including interfaces), or null.
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    [[nodiscard]] Component* GetComponent(const TypeInfo& type) const;

    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }

    // Depth-first, this object first; inactive objects only on request.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object, then each parent in turn.
    template <class T>
    [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (includeInactive || o->ActiveInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    static void Describe(TypeBuilder<SceneObject>& t);

    // Calls `visit` on this object and its descendants, parents first, until
    // it returns false. Inactive subtrees are skipped unless included.
    template <class F>
    bool VisitSubtree(bool includeInactive, F&& visit) const {
        if (!includeInactive && !ActiveInHierarchy()) return true;
        if (!visit(*this)) return false;
        for (const auto& child : children_)
            if (!child->VisitSubtree(includeInactive, visit)) return false;
        return true;
    }

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Lifecycle;
    friend class FrameLoop;
    friend void Destroy(Object* object);

    Component& AttachComponent(std::unique_ptr<Component> component);
    Transform& InstallTransform(std::unique_ptr<Transform> transform);
    // Removes and returns `child` from this object's children.
    std::unique_ptr<SceneObject> ReleaseChild(SceneObject& child);
    void SetSceneRecursive(Scene* scene);
    [[nodiscard]] bool IsChildOfOrSelf(const SceneObject* ancestor) const noexcept;

    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    Transform* transform_ = nullptr;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false; // Destroy was called on it or a parent
    bool dying_ = false;      // its destruction is running now
};

template <class T>
T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const { return owner_->GetComponentInChildren<T>(includeInactive); }
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const { return owner_->GetComponentInParent<T>(includeInactive); }

// --- creating and destroying ------------------------------------------------

// Marks a scene object or component for destruction at the end of this
// frame. Destroying the Transform is refused (destroy its object instead).
// Null and already-dead objects are ignored.
void Destroy(Object* object);
// Destroys at once, running OnDisable and OnDestroy now. For loaders and
// tests; inside a frame prefer Destroy.
void DestroyImmediate(Object* object);

// A deep copy of `original` (components, field values, children), with
// every reference that pointed inside the original remapped to the copy.
// It is placed under `parent` (keeping the original's placement relative to
// that parent, or its world placement when `worldPositionStays`), or at the
// root of `parent`'s scene; with no parent, at the root of the current
// engine's active scene. The copy is live and created in one batch.
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                         Transform* parent = nullptr);
// The same, returning the copy's counterpart of a component of the original.
template <class T>
T& Instantiate(const T& originalComponent, Transform* parent = nullptr, bool worldPositionStays = false);

// A detached deep copy (not placed in any scene, nothing created).
std::unique_ptr<SceneObject> CloneDetached(const SceneObject& original);

// The position of a component in its object's component list.
[[nodiscard]] std::size_t IndexInObject(const Component& component);

template <class T>
T& Instantiate(const T& originalComponent, Transform* parent, bool worldPositionStays) {
    static_assert(std::is_base_of_v<Component, T>);
    const SceneObject& source = originalComponent.GetSceneObject();
    SceneObject& copy = Instantiate(source, parent, worldPositionStays);
    return static_cast<T&>(*copy.Components()[IndexInObject(originalComponent)]);
}

} // namespace engine

// Components: the behaviour attached to scene objects.
//
// Life-cycle moments, in the order a component sees them:
//
//   OnCreate      once, the first time its object is active in a live scene
//                 (at once when added to such an object; for a loaded scene
//                 or a new clone, after every object and field of it exists)
//   OnEnable      each time it becomes enabled with its object active
//   OnStart       once, at the start of the first frame after its first
//                 OnEnable, before any of its per-frame moments
//   OnFixedUpdate every physics step   } only while enabled, started and
//   OnUpdate      every frame          } active; a component re-enabled in
//   OnLateUpdate  after all updates    } mid-frame rejoins from the next frame
//   OnDisable     each time it stops being enabled-and-active, and before
//                 OnDestroy when it is destroyed while enabled
//   OnDestroy     once, at the end of the frame it was destroyed in (only if
//                 OnCreate ran)
//   OnQuit        once, when the application quits, before the scenes close
//
// Within one batch (a scene load, a clone, an object activated with its
// children) components are created in ascending execution order (see
// TypeBuilder::ExecutionOrder), then in hierarchy order: parents before
// children, a single object's components in the order they were added. Each
// component's OnEnable follows its own OnCreate at once. Per-frame moments
// follow the same order. OnDisable and OnDestroy walk a subtree parents
// first.
//
// An exception thrown from any moment is logged with the component's name
// and the frame goes on; one faulty component never stops the exhibit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/type_info.hpp"

namespace engine {

class Engine;
class SceneObject;
class Transform;

class Component : public Object {
    ENGINE_OBJECT(Component, Object)

public:
    Component();
    ~Component() override;

    [[nodiscard]] SceneObject& GetSceneObject() const noexcept { return *owner_; }
    [[nodiscard]] Transform& GetTransform() const noexcept;
    // The engine running this component's scene; null for templates.
    [[nodiscard]] Engine* GetEngine() const noexcept;

    // A component's name is its object's name; renaming one renames the object.
    [[nodiscard]] const std::string& GetName() const noexcept override;
    void SetName(std::string name) override;

    [[nodiscard]] bool IsEnabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy of a live scene.
    [[nodiscard]] bool IsActiveAndEnabled() const noexcept;
    [[nodiscard]] bool WasCreated() const noexcept { return created_; }

    // Shorthands for the same look-ups on the owning object.
    template <class T>
    [[nodiscard]] T* GetComponent() const;
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const;

    static void Describe(TypeBuilder<Component>& t);

    // --- life-cycle moments (public so a type's description can tell which
    // ones it overrides; only the engine calls them) -----------------------
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnQuit() {}
    // The object's parent or its list of children changed.
    virtual void OnParentChanged() {}
    virtual void OnChildrenChanged() {}
    // Every field has been read from a file or copied from a template, and
    // every reference resolved; runs before OnCreate and also for templates.
    virtual void OnAfterLoad() {}

protected:
    // Components that must stay enabled (Transform) answer false.
    [[nodiscard]] virtual bool CanDisable() const noexcept { return true; }

private:
    friend class SceneObject;
    friend class FrameLoop;
    friend class Lifecycle;

    SceneObject* owner_ = nullptr;
    std::uint64_t sequence_ = 0;  // creation order, breaks ties of execution order
    std::int32_t phaseSlot_[3] = {-1, -1, -1};
    bool enabled_ : 1 = true;
    bool created_ : 1 = false;    // OnCreate ran
    bool started_ : 1 = false;    // OnStart ran
    bool running_ : 1 = false;    // OnEnable ran and OnDisable has not since
    bool destroying_ : 1 = false; // OnDestroy ran or is about to
    bool listed_ : 1 = false;     // in the frame loop's lists (or joining them)
};

} // namespace engine

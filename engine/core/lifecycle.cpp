/*
 * Takes components through OnCreate, OnEnable, OnDisable, OnDestroy and OnQuit, and frees
 * destroyed objects. Any of these moments can destroy or deactivate other components, so state is
 * tested again after a call before going on. An exception from a moment is logged by ReportFailure
 * and the sequence continues. Enable and Disable link to the frame loop: one queues the component
 * for its start, the other takes it out of the per-frame lists.
 */
#include "engine/core/lifecycle.hpp"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"

namespace engine {

namespace {
// A pointer with its handle, so that a component destroyed since then reads as null instead of
// dangling.
struct Tracked {
    Component* component;
    ObjectHandle handle;
    [[nodiscard]] Component* Get() const { return Object::IsAlive(handle) ? component : nullptr; }
};

std::vector<Tracked> Track(const std::vector<Component*>& components) {
    std::vector<Tracked> out;
    out.reserve(components.size());
    for (Component* c : components) out.push_back({c, c->Handle()});
    return out;
}

// Parents first, components in the order they were added.
std::vector<Component*> CollectSubtree(SceneObject& root) {
    std::vector<Component*> out;
    root.VisitSubtree(true, [&](const SceneObject& o) {
        for (const auto& c : o.Components()) out.push_back(c.get());
        return true;
    });
    return out;
}
} // namespace

// Null when the component has no owner or the owner is in no scene; Enable and Disable then leave
// the frame loop alone.
FrameLoop* Lifecycle::LoopOf(const Component& component) {
    Scene* scene = component.owner_ ? component.owner_->GetScene() : nullptr;
    return scene ? &scene->GetEngine().Loop() : nullptr;
}

void Lifecycle::Call(Component& component, void (Component::*moment)(), const char* momentName) {
    try {
        (component.*moment)();
    } catch (...) {
        ReportFailure(component, momentName, std::current_exception());
    }
}

void Lifecycle::ReportFailure(Component& component, const char* momentName, std::exception_ptr error) {
    std::string what = "an unknown error";
    try {
        // Rethrowing is the way to reach the message inside an exception_ptr. Anything not derived
        // from std::exception keeps the default text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error(fmt::format("{} of {} on '{}' failed: {}", momentName, component.GetType().Name(), component.GetName(), what),
               &component);
}

// Gathers the components of all roots before activating one, so execution order holds across the
// whole batch. Disabled components are taken too if not yet created, since OnCreate does not
// depend on enabled_.
void Lifecycle::Activate(const std::vector<SceneObject*>& roots) {
    std::vector<Component*> batch;
    for (SceneObject* root : roots) {
        root->VisitSubtree(false, [&](const SceneObject& o) {
            for (const auto& c : o.Components())
                if (!c->destroying_ && (!c->created_ || (c->enabled_ && !c->running_))) batch.push_back(c.get());
            return true;
        });
    }
    ActivateComponents(std::move(batch));
}

void Lifecycle::ActivateComponents(std::vector<Component*> components) {
    // The stable sort keeps hierarchy order among equals: A(5), B(0), C(0) become B, C, A. Each
    // component then gets OnCreate and OnEnable together, so B is enabled before C is created.
    std::stable_sort(components.begin(), components.end(), [](const Component* a, const Component* b) {
        return a->GetType().ExecutionOrder() < b->GetType().ExecutionOrder();
    });
    for (const Tracked& t : Track(components)) {
        // An earlier component's moment may have destroyed or deactivated this one.
        Component* c = t.Get();
        if (!c || c->destroying_) continue;
        SceneObject& owner = c->GetSceneObject();
        if (!owner.IsLive() || !owner.ActiveInHierarchy()) continue;
        if (!c->created_) {
            // Set before the call, so an activation started from inside OnCreate does not create
            // it again.
            c->created_ = true;
            Call(*c, &Component::OnCreate, "OnCreate");
            // The component is tested first, because its owner may have been destroyed along with
            // it.
            if (!t.Get() || c->destroying_ || !owner.ActiveInHierarchy()) continue;
        }
        if (c->enabled_ && !c->running_) Enable(*c);
    }
}

void Lifecycle::Deactivate(SceneObject& root) {
    std::vector<Component*> running;
    for (Component* c : CollectSubtree(root))
        if (c->running_) running.push_back(c);
    // An OnDisable may stop or destroy components later in the list, so each is tested again.
    for (const Tracked& t : Track(running))
        if (Component* c = t.Get(); c && c->running_) Disable(*c);
}

void Lifecycle::Enable(Component& component) {
    // Set before OnEnable so that a component disabling itself there clears it again; the check
    // below then keeps it from being queued.
    component.running_ = true;
    const ObjectHandle handle = component.Handle();
    Call(component, &Component::OnEnable, "OnEnable");
    if (!Object::IsAlive(handle) || !component.running_) return;
    if (FrameLoop* loop = LoopOf(component)) loop->QueueStart(component);
}

void Lifecycle::Disable(Component& component) {
    component.running_ = false;
    // Unlisted before OnDisable, since that call may destroy the component and nothing here may
    // touch it afterwards.
    if (FrameLoop* loop = LoopOf(component)) loop->Unlist(component);
    Call(component, &Component::OnDisable, "OnDisable");
}

void Lifecycle::DestroyObjectNow(SceneObject& object) {
    if (object.dying_) return; // an OnDestroy below destroyed it again
    const std::vector<Component*> components = CollectSubtree(object);
    object.VisitSubtree(true, [](const SceneObject& o) {
        auto& self = const_cast<SceneObject&>(o);
        self.destroying_ = true;
        self.dying_ = true;
        return true;
    });
    // The whole subtree is disabled before its first OnDestroy. Components that were never created
    // get no OnDestroy.
    if (object.IsLive()) {
        for (const Tracked& t : Track(components))
            if (Component* c = t.Get(); c && c->running_) Disable(*c);
        for (const Tracked& t : Track(components)) {
            Component* c = t.Get();
            if (!c || !c->created_ || c->destroying_) continue;
            c->destroying_ = true;
            Call(*c, &Component::OnDestroy, "OnDestroy");
        }
    }
    // Whoever owns the object lets go of it; that frees the whole subtree.
    if (SceneObject* parent = object.parent_) {
        const bool notify = parent->IsLive();
        std::unique_ptr<SceneObject> owned = parent->ReleaseChild(object);
        // Freed before the notice, so OnChildrenChanged sees the parent's children without this
        // one.
        owned.reset();
        if (notify)
            for (Component* c : parent->GetComponents<Component>())
                if (c->created_ && !c->destroying_) Call(*c, &Component::OnChildrenChanged, "OnChildrenChanged");
    } else if (Scene* scene = object.scene_) {
        scene->ReleaseRoot(object).reset();
    } else {
        throw InvalidOperationError("A detached root object is owned by whoever holds it; release it there instead.");
    }
}

// OnDisable and OnDestroy may each destroy the component or its object, so the handle is tested
// after both. destroying_ turns a repeated request from inside OnDestroy into a no-op.
void Lifecycle::DestroyComponentNow(Component& component) {
    if (dynamic_cast<Transform*>(&component))
        throw InvalidOperationError("A Transform cannot be destroyed on its own; destroy its scene object instead.");
    if (component.destroying_) return;
    const ObjectHandle handle = component.Handle();
    if (component.running_) Disable(component);
    if (!Object::IsAlive(handle)) return;
    component.destroying_ = true;
    if (component.created_) Call(component, &Component::OnDestroy, "OnDestroy");
    if (!Object::IsAlive(handle)) return;
    auto& list = component.owner_->components_;
    // Looked up only now, because the calls above may have changed the owner's component list.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) list.erase(it);
}

// Calls OnQuit on created components, including disabled ones, and neither disables nor destroys
// them.
void Lifecycle::Quit(SceneObject& root) {
    for (const Tracked& t : Track(CollectSubtree(root)))
        if (Component* c = t.Get(); c && c->created_ && !c->destroying_) Call(*c, &Component::OnQuit, "OnQuit");
}

} // namespace engine

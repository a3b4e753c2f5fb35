// The rules that turn changes to the scene tree into life-cycle moments
// (see component.hpp for the order they guarantee). Internal to the core:
// SceneObject, Transform, Scene and FrameLoop call these; nothing else should.
#pragma once

#include <exception>
#include <vector>

namespace engine {

class Component;
class FrameLoop;
class Object;
class SceneObject;

class Lifecycle {
public:
    // Components of the active parts of these subtrees that have not been
    // created yet are created, then enabled, in one batch.
    static void Activate(const std::vector<SceneObject*>& roots);
    // The same for components gathered by the caller, in the order given
    // (sorted by execution order first).
    static void ActivateComponents(std::vector<Component*> components);
    // The subtree under `root` stops being active: running components get OnDisable.
    static void Deactivate(SceneObject& root);

    static void Enable(Component& component);
    static void Disable(Component& component);

    // Runs OnDisable/OnDestroy for a subtree (live objects only), then frees it.
    static void DestroyObjectNow(SceneObject& object);
    static void DestroyComponentNow(Component& component);

    // Each created component of the subtree gets OnQuit.
    static void Quit(SceneObject& root);

    // Calls one moment, logging instead of letting an exception escape.
    static void Call(Component& component, void (Component::*moment)(), const char* momentName);
    // Logs a failure of one moment with the component's type and name.
    static void ReportFailure(Component& component, const char* momentName, std::exception_ptr error);

    // The frame loop of a live component, or null.
    static FrameLoop* LoopOf(const Component& component);
};

} // namespace engine

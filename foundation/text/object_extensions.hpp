// Finding components in the open scenes, and destroying and copying scene
// objects, for code that has no reference to hand.
//
// Two kinds of search, both on the current engine (engine::Engine::Current();
// nothing is found when there is none):
//   - FindSceneObject(s)OfType: the open scenes in the scene manager's order
//     (the persistent scene is not one of them), each scene's root objects
//     in order, each root's subtree depth-first, parents first. Scenes that
//     are not fully loaded (being closed) are skipped unless searchUnloaded.
//   - FindLoadedObject(s)OfType: every live component of the type, the
//     persistent scene and scenes being closed included, in scenes whose
//     name is not blank. Detached templates belong to no scene and are never
//     found.
// Inactive objects count only with includeInactive (active means active in
// the hierarchy).
#pragma once

#include <cctype>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"

namespace veltrane::extensions::ObjectExtensions {

// Destroys a scene object or component at the end of the frame; null and
// dead objects are ignored.
void DestroySmart(engine::Object* object);

// Copies an object or a component's object under `parent` (the active
// scene's root when null), keeping its world placement with
// worldPositionStays (see engine::Instantiate).
using engine::Instantiate;

namespace detail {

[[nodiscard]] inline bool IsBlank(std::string_view text) noexcept {
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// Calls `visit` on each root of the open scenes in order until it returns false.
template <class Visit>
void ForEachSceneRoot(bool searchUnloaded, Visit&& visit) {
    engine::Engine* current = engine::Engine::Current();
    if (!current) return;
    engine::SceneManager& scenes = current->Scenes();
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        const engine::Scene& scene = scenes.GetSceneAt(i);
        if (!scene.IsLoaded() && !searchUnloaded) continue;
        for (const auto& root : scene.RootObjects())
            if (!visit(*root)) return;
    }
}

[[nodiscard]] inline bool CountsAsLoaded(const engine::Component& component, bool includeInactive) {
    const engine::SceneObject& object = component.GetSceneObject();
    const engine::Scene* scene = object.GetScene();
    return scene && !IsBlank(scene->GetName()) && (includeInactive || object.ActiveInHierarchy());
}

} // namespace detail

// The first component of type T; null when there is none.
template <class T>
[[nodiscard]] T* FindSceneObjectOfType(bool includeInactive = false, bool searchUnloaded = false) {
    T* found = nullptr;
    detail::ForEachSceneRoot(searchUnloaded, [&](const engine::SceneObject& root) {
        found = root.GetComponentInChildren<T>(includeInactive);
        return found == nullptr;
    });
    return found;
}

// Appends every component of type T to `resultList`, in the same order.
template <class T>
void FindSceneObjectsOfType(std::vector<T*>& resultList, bool includeInactive = false, bool searchUnloaded = false) {
    detail::ForEachSceneRoot(searchUnloaded, [&](const engine::SceneObject& root) {
        for (T* t : root.GetComponentsInChildren<T>(includeInactive)) resultList.push_back(t);
        return true;
    });
}

template <class T>
[[nodiscard]] std::vector<T*> FindSceneObjectsOfType(bool includeInactive = false, bool searchUnloaded = false) {
    std::vector<T*> result;
    FindSceneObjectsOfType(result, includeInactive, searchUnloaded);
    return result;
}

template <class T>
void FindLoadedObjectsOfType(std::vector<T*>& resultList, bool includeInactive = false) {
    engine::Engine* current = engine::Engine::Current();
    if (!current) return;
    for (T* t : current->Scenes().FindObjectsByType<T>(true))
        if (detail::CountsAsLoaded(*t, includeInactive)) resultList.push_back(t);
}

template <class T>
[[nodiscard]] std::vector<T*> FindLoadedObjectsOfType(bool includeInactive = false) {
    std::vector<T*> result;
    FindLoadedObjectsOfType(result, includeInactive);
    return result;
}

template <class T>
[[nodiscard]] T* FindLoadedObjectOfType(bool includeInactive = false) {
    const std::vector<T*> all = FindLoadedObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

// The same with the type given at run time (a component type or a base of one).
void FindLoadedObjectsOfType(const engine::TypeInfo& type, std::vector<engine::Component*>& resultList,
                             bool includeInactive = false);
[[nodiscard]] std::vector<engine::Component*> FindLoadedObjectsOfType(const engine::TypeInfo& type,
                                                                     bool includeInactive = false);
[[nodiscard]] engine::Component* FindLoadedObjectOfType(const engine::TypeInfo& type, bool includeInactive = false);

} // namespace veltrane::extensions::ObjectExtensions

// Finding components across the objects of one or more scenes.
//
// A scene is searched root object by root object, in order: each root
// object's own components (active or not), then those of its descendants
// that are active in the hierarchy, parents before children. A null scene
// is the invalid scene and fails with ArgumentError "Value should be
// valid." naming "scene".
//
//   auto* loader = SceneExtensions::GetComponentInScene<SceneLoader>(scene);
//   std::vector<Light*> lights;
//   SceneExtensions::GetComponentsInScenes(openScenes, lights);   // cleared, then filled
#pragma once

#include <span>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/type_info.hpp"

namespace veltrane::extensions::SceneExtensions {

namespace detail {
// Throws the invalid-scene error for null.
const engine::Scene& ValidScene(const engine::Scene* scene);

// Calls `visit` on every object the search covers, in search order, until it returns false.
template <class Visit>
void VisitSearched(const engine::Scene& scene, Visit&& visit) {
    for (const auto& root : scene.RootObjects()) {
        if (!visit(*root)) return;
        for (const auto& child : root->Children())
            if (!child->VisitSubtree(false, visit)) return;
    }
}
} // namespace detail

// The first T found in `scene`, or null.
template <class T>
[[nodiscard]] T* GetComponentInScene(const engine::Scene* scene) {
    T* found = nullptr;
    detail::VisitSearched(detail::ValidScene(scene), [&](const engine::SceneObject& o) {
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

// The same for a type named at run time (components of that type or derived from it).
[[nodiscard]] engine::Component* GetComponentInScene(const engine::Scene* scene, const engine::TypeInfo& type);

// The first hit of GetComponentInScene over `scenes` in order, or null.
template <class T>
[[nodiscard]] T* GetComponentInScenes(std::span<engine::Scene* const> scenes) {
    for (engine::Scene* scene : scenes)
        if (T* found = GetComponentInScene<T>(scene)) return found;
    return nullptr;
}

// Every T in `scene`, in search order, written into `results` after clearing it.
template <class T>
std::vector<T*>& GetComponentsInScene(const engine::Scene* scene, std::vector<T*>& results) {
    const engine::Scene& valid = detail::ValidScene(scene);
    results.clear();
    detail::VisitSearched(valid, [&](const engine::SceneObject& o) {
        for (const auto& c : o.Components())
            if (auto* t = dynamic_cast<T*>(c.get())) results.push_back(t);
        return true;
    });
    return results;
}
template <class T>
[[nodiscard]] std::vector<T*> GetComponentsInScene(const engine::Scene* scene) {
    std::vector<T*> results;
    GetComponentsInScene(scene, results);
    return results;
}

// Every T in `scenes`, scene after scene, written into `results` after
// clearing it. Every scene is checked before anything is written.
template <class T>
std::vector<T*>& GetComponentsInScenes(std::span<engine::Scene* const> scenes, std::vector<T*>& results) {
    for (engine::Scene* scene : scenes) (void)detail::ValidScene(scene);
    results.clear();
    std::vector<T*> found;
    for (engine::Scene* scene : scenes) {
        GetComponentsInScene(scene, found);
        results.insert(results.end(), found.begin(), found.end());
    }
    return results;
}
template <class T>
[[nodiscard]] std::vector<T*> GetComponentsInScenes(std::span<engine::Scene* const> scenes) {
    std::vector<T*> results;
    GetComponentsInScenes(scenes, results);
    return results;
}

} // namespace veltrane::extensions::SceneExtensions

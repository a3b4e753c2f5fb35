/*
 * Looks for a component of a given type among the visited objects of a scene, rejecting a null
 * scene with ArgumentError before any visit. The result is null when no visited object has one.
 */
#include "foundation/async/scene_extensions.hpp"

#include "foundation/errors.hpp"

namespace veltrane::extensions::SceneExtensions {

namespace detail {

const engine::Scene& ValidScene(const engine::Scene* scene) {
    if (!scene) throw ArgumentError("Value should be valid.", "scene");
    return *scene;
}

} // namespace detail

engine::Component* GetComponentInScene(const engine::Scene* scene, const engine::TypeInfo& type) {
    engine::Component* found = nullptr;
    detail::VisitSearched(detail::ValidScene(scene), [&](const engine::SceneObject& o) {
        found = o.GetComponent(type);
        // False once a component is found; another visit would overwrite it.
        return found == nullptr;
    });
    return found;
}

} // namespace veltrane::extensions::SceneExtensions

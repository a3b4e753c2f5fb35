// Questions about the open scenes of a scene manager: is a scene open (by
// name, path, build index or scene), and which open scene holds an object.
//
// A scene counts as open when the manager lists it (SceneCount /
// GetSceneAt); the persistent scene is not one of them. Names and paths
// compare exactly, case included.
#pragma once

#include <string_view>

#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"

namespace veltrane::extensions::SceneManagerExtensions {

// Some open scene has exactly this name.
[[nodiscard]] bool IsSceneLoaded(const engine::SceneManager& scenes, std::string_view sceneName) noexcept;
// Some open scene has exactly this path.
[[nodiscard]] bool IsSceneLoadedByPath(const engine::SceneManager& scenes, std::string_view scenePath) noexcept;
// Some open scene has the path of the listed scene with this build index;
// false when no listed scene has it.
[[nodiscard]] bool IsSceneLoadedByBuildIndex(const engine::SceneManager& scenes, int buildIndex);
// Some open scene has the path of `scene`; a scene made in code (no path)
// only matches itself.
[[nodiscard]] bool IsSceneLoaded(const engine::SceneManager& scenes, const engine::Scene& scene) noexcept;

// The first open scene, in the manager's order, with a root object that is
// `object` or one of its ancestors; null (the invalid scene) when none is,
// as for an object of the persistent scene or a detached one.
[[nodiscard]] engine::Scene* GetLoadedSceneContainingObject(const engine::SceneManager& scenes,
                                                            const engine::SceneObject& object) noexcept;
// `object` is one of the active scene's root objects.
[[nodiscard]] bool DoesActiveSceneContainObject(engine::SceneManager& scenes, const engine::SceneObject& object);

} // namespace veltrane::extensions::SceneManagerExtensions

/*
 * Answers each question by walking the manager's open scenes in order and stopping at the first
 * match; the queries differ only in the test they hand to that walk. Nothing is cached, so an
 * answer holds only until a scene is opened or closed.
 */
#include "foundation/async/scene_manager_extensions.hpp"

#include <algorithm>
#include <optional>

namespace veltrane::extensions::SceneManagerExtensions {

namespace {

template <class Predicate>
[[nodiscard]] engine::Scene* FirstOpen(const engine::SceneManager& scenes, Predicate matches) {
    for (int i = 0; i < scenes.SceneCount(); ++i) {
        engine::Scene& scene = scenes.GetSceneAt(i);
        if (matches(scene)) return &scene;
    }
    return nullptr;
}

// Compares addresses, so it finds this very object and not one that merely looks the same.
[[nodiscard]] bool HasRoot(const engine::Scene& scene, const engine::SceneObject& root) noexcept {
    const auto& roots = scene.RootObjects();
    return std::any_of(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == &root; });
}

} // namespace

bool IsSceneLoaded(const engine::SceneManager& scenes, std::string_view sceneName) noexcept {
    return FirstOpen(scenes, [&](const engine::Scene& s) { return s.GetName() == sceneName; }) != nullptr;
}

bool IsSceneLoadedByPath(const engine::SceneManager& scenes, std::string_view scenePath) noexcept {
    return FirstOpen(scenes, [&](const engine::Scene& s) { return s.ScenePath() == scenePath; }) != nullptr;
}

bool IsSceneLoadedByBuildIndex(const engine::SceneManager& scenes, int buildIndex) {
    const std::optional<engine::SceneEntry> entry = scenes.FindEntry(buildIndex);
    return entry && IsSceneLoadedByPath(scenes, entry->path);
}

bool IsSceneLoaded(const engine::SceneManager& scenes, const engine::Scene& scene) noexcept {
    // Scenes made in code all have an empty path, so comparing paths would take any one of them
    // for another; identity is used instead.
    if (scene.ScenePath().empty())
        return FirstOpen(scenes, [&](const engine::Scene& s) { return &s == &scene; }) != nullptr;
    return IsSceneLoadedByPath(scenes, scene.ScenePath());
}

engine::Scene* GetLoadedSceneContainingObject(const engine::SceneManager& scenes, const engine::SceneObject& object) noexcept {
    // Scenes list only their top objects, so the search climbs to the topmost ancestor first.
    const engine::SceneObject* root = &object;
    while (root->Parent()) root = root->Parent();
    return FirstOpen(scenes, [&](const engine::Scene& s) { return HasRoot(s, *root); });
}

// Does not climb to the root: a child of a root object gives false here, while
// GetLoadedSceneContainingObject would find its scene.
bool DoesActiveSceneContainObject(engine::SceneManager& scenes, const engine::SceneObject& object) {
    // With no scene open there is no active one; asking the manager for it would make one.
    return scenes.SceneCount() > 0 && HasRoot(scenes.ActiveScene(), object);
}

} // namespace veltrane::extensions::SceneManagerExtensions

// The open scenes of one engine: loading (alone or added to the open ones),
// closing, the active scene, and searching every open scene by type.
//
// Scene files are found and built by a SceneSource (the JSON scene files
// under content/scenes/ in the game). A load first builds the whole new
// tree detached; only when that succeeded does anything open or close, so a
// bad file leaves the open scenes exactly as they were.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/async_operation.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

class Engine;

enum class LoadSceneMode { Single, Additive };

struct SceneEntry {
    std::string name;  // "main"
    std::string path;  // "scenes/main.json", relative to the content folder
    int buildIndex = -1;
};

class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Every scene that can be opened by name, path or index, in index order.
    [[nodiscard]] virtual std::vector<SceneEntry> List() const = 0;
    // The root objects of the scene, detached; throws on a bad file.
    [[nodiscard]] virtual std::vector<std::unique_ptr<SceneObject>> Build(const SceneEntry& entry) const = 0;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    [[nodiscard]] Engine& GetEngine() const noexcept { return *engine_; }

    void SetSource(std::shared_ptr<const SceneSource> source);
    [[nodiscard]] std::vector<SceneEntry> SceneList() const;
    // By name ("main"), path ("scenes/main.json") or index text ("0").
    [[nodiscard]] std::optional<SceneEntry> FindEntry(std::string_view nameOrPath) const;
    [[nodiscard]] std::optional<SceneEntry> FindEntry(int buildIndex) const;

    // --- open scenes ------------------------------------------------------------
    // In the order they were opened; the persistent scene is not counted.
    [[nodiscard]] int SceneCount() const noexcept { return static_cast<int>(scenes_.size()); }
    // Throws RangeError outside [0, SceneCount()).
    [[nodiscard]] Scene& GetSceneAt(int index) const;
    [[nodiscard]] Scene* GetSceneByName(std::string_view name) const;
    [[nodiscard]] Scene* GetSceneByPath(std::string_view path) const;
    [[nodiscard]] Scene* GetSceneByBuildIndex(int buildIndex) const;

    // New objects without a parent go to the active scene. There is always
    // one: an empty scene named "Untitled" is made when none is open.
    [[nodiscard]] Scene& ActiveScene();
    // False (and nothing changes) for a scene that is not open.
    bool SetActiveScene(Scene& scene);

    // A new empty scene, added to the open ones.
    Scene& CreateScene(std::string name);
    // Opens a scene from the list at once. Single closes every other open
    // scene and makes the new one active; Additive keeps them. Throws
    // InvalidOperationError for a name not in the list, and whatever the
    // source throws for a bad file, with nothing changed.
    Scene& LoadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    Scene& LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // The same over frames: the file is built in the next frame's start,
    // then the scene opens once activation is allowed. A failure ends the
    // operation with its Error() set and is logged. Throws at once for a
    // scene that is not in the list.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Closes an open scene at the next frame's start. Closing the last open
    // scene is refused (the operation ends with an error).
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);
    // Closes at once: OnDisable and OnDestroy run for everything in it,
    // the last root object first.
    void CloseScene(Scene& scene);

    // Objects moved here outlive every scene change.
    [[nodiscard]] Scene& PersistentScene();
    // Moves a root object (with its children) into the persistent scene.
    void MakePersistent(SceneObject& root);

    // Every live component of type T in the open scenes (persistent included),
    // scene by scene, in hierarchy order.
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsByType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachRoot([&](const SceneObject& root) {
            for (T* t : root.GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        });
        return out;
    }
    template <class T>
    [[nodiscard]] T* FindFirstObjectByType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachRoot([&](const SceneObject& root) {
            if (!found) found = root.GetComponentInChildren<T>(includeInactive);
        });
        return found;
    }

    // Notifications, called on the main thread.
    std::function<void(Scene&, LoadSceneMode)> sceneLoaded;
    std::function<void(const std::string& name)> sceneUnloaded;
    std::function<void(Scene* previous, Scene& next)> activeSceneChanged;

    // Called by the engine: runs pending loads and unloads.
    void Advance();
    // Called by the engine when it shuts down: closes every scene.
    void CloseAll();

private:
    class LoadOperation;
    class UnloadOperation;

    void ForEachRoot(const std::function<void(const SceneObject&)>& visit) const;
    Scene& Open(const SceneEntry& entry, std::vector<std::unique_ptr<SceneObject>> roots, LoadSceneMode mode);

    Engine* engine_;
    std::shared_ptr<const SceneSource> source_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<std::shared_ptr<LoadOperation>> loads_;
    std::vector<std::shared_ptr<UnloadOperation>> unloads_;
};

} // namespace engine

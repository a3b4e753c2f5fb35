/*
 * Owns the open scenes and opens, closes and switches between them. Both kinds of load meet in
 * Open: LoadScene builds the objects and opens at once, while LoadSceneAsync only queues an
 * operation that Advance builds and opens later. Closing goes through CloseScene, which destroys
 * the roots before the scene. One extra scene, persistent_, is kept outside scenes_, so Single
 * loads leave it open and the GetScene lookups do not see it.
 */
#include "engine/core/scene_manager.hpp"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/log/log.hpp"

namespace engine {

// A queued load, which can wait over several frames: built tells Advance that the roots are ready
// and only the activation is awaited.
class SceneManager::LoadOperation final : public AsyncOperation {
public:
    LoadOperation(SceneEntry entry, LoadSceneMode mode) : entry(std::move(entry)), mode(mode) {}
    void SetProgressPublic(float p) noexcept { SetProgress(p); }
    void FinishPublic(std::string error = {}) { Finish(std::move(error)); }

    SceneEntry entry;
    LoadSceneMode mode;
    bool built = false;
    std::vector<std::unique_ptr<SceneObject>> roots;
};

// Holds a Ref, as the scene may be closed by other means before Advance gets to it.
class SceneManager::UnloadOperation final : public AsyncOperation {
public:
    explicit UnloadOperation(Ref<Scene> scene) : scene(scene) {}
    void FinishPublic(std::string error = {}) { Finish(std::move(error)); }
    Ref<Scene> scene;
};

SceneManager::SceneManager(Engine& engine) : engine_(&engine) {}

SceneManager::~SceneManager() { CloseAll(); }

void SceneManager::SetSource(std::shared_ptr<const SceneSource> source) { source_ = std::move(source); }

std::vector<SceneEntry> SceneManager::SceneList() const { return source_ ? source_->List() : std::vector<SceneEntry>{}; }

std::optional<SceneEntry> SceneManager::FindEntry(std::string_view nameOrPath) const {
    const std::vector<SceneEntry> list = SceneList();
    for (const SceneEntry& e : list)
        if (e.name == nameOrPath || e.path == nameOrPath) return e;
    // A name or path wins over a number: "3" finds a scene named 3 first, then the entry with
    // index 3. The whole text must be a number, so "3a" finds nothing.
    int index = -1;
    auto [end, ec] = std::from_chars(nameOrPath.data(), nameOrPath.data() + nameOrPath.size(), index);
    if (ec == std::errc{} && end == nameOrPath.data() + nameOrPath.size()) return FindEntry(index);
    return std::nullopt;
}

std::optional<SceneEntry> SceneManager::FindEntry(int buildIndex) const {
    for (const SceneEntry& e : SceneList())
        if (e.buildIndex == buildIndex) return e;
    return std::nullopt;
}

Scene& SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= SceneCount()) throw RangeError(index, scenes_.size());
    return *scenes_[static_cast<std::size_t>(index)];
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->GetName() == name) return s.get();
    return nullptr;
}

// An empty path finds the first scene that has none, such as one made by CreateScene.
Scene* SceneManager::GetSceneByPath(std::string_view path) const {
    for (const auto& s : scenes_)
        if (s->ScenePath() == path) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (const auto& s : scenes_)
        if (s->BuildIndex() == buildIndex) return s.get();
    return nullptr;
}

Scene& SceneManager::ActiveScene() {
    if (!active_) {
        if (scenes_.empty()) return CreateScene("Untitled");
        // This fallback picks the first scene without calling activeSceneChanged.
        active_ = scenes_.front().get();
    }
    return *active_;
}

// Returns false for a scene not in scenes_, which includes the persistent one. The callback gets
// null as the previous scene when none was active.
bool SceneManager::SetActiveScene(Scene& scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == scenes_.end()) return false;
    if (active_ == &scene) return true;
    Scene* previous = active_;
    active_ = &scene;
    if (activeSceneChanged) activeSceneChanged(previous, scene);
    return true;
}

Scene& SceneManager::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), std::string{}, -1));
    Scene& scene = *scenes_.back();
    if (!active_) SetActiveScene(scene);
    return scene;
}

Scene& SceneManager::Open(const SceneEntry& entry, std::vector<std::unique_ptr<SceneObject>> roots, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Close from the back so that the first scene's objects go last.
        while (!scenes_.empty()) CloseScene(*scenes_.back());
    }
    scenes_.push_back(std::make_unique<Scene>(*this, entry.name, entry.path, entry.buildIndex));
    Scene& scene = *scenes_.back();
    // Made active before its objects are created, so their components already see it as
    // ActiveScene.
    if (mode == LoadSceneMode::Single || !active_) SetActiveScene(scene);
    scene.AdoptRoots(std::move(roots));
    if (sceneLoaded) sceneLoaded(scene, mode);
    return scene;
}

Scene& SceneManager::LoadScene(std::string_view nameOrPath, LoadSceneMode mode) {
    const std::optional<SceneEntry> entry = FindEntry(nameOrPath);
    if (!entry) throw InvalidOperationError(fmt::format("Scene '{}' is not in the scene list.", nameOrPath));
    // Build runs before Open closes anything, so if it throws, the open scenes remain. source_ is
    // set here, as without it the scene list is empty and no entry is found.
    return Open(*entry, source_->Build(*entry), mode);
}

Scene& SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const std::optional<SceneEntry> entry = FindEntry(buildIndex);
    if (!entry) throw InvalidOperationError(fmt::format("No scene has index {} in the scene list.", buildIndex));
    return Open(*entry, source_->Build(*entry), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode) {
    const std::optional<SceneEntry> entry = FindEntry(nameOrPath);
    if (!entry) throw InvalidOperationError(fmt::format("Scene '{}' is not in the scene list.", nameOrPath));
    auto op = std::make_shared<LoadOperation>(*entry, mode);
    loads_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const std::optional<SceneEntry> entry = FindEntry(buildIndex);
    if (!entry) throw InvalidOperationError(fmt::format("No scene has index {} in the scene list.", buildIndex));
    auto op = std::make_shared<LoadOperation>(*entry, mode);
    loads_.push_back(op);
    return op;
}

// Only queues; a refusal is reported through the operation when Advance handles it.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    auto op = std::make_shared<UnloadOperation>(Ref<Scene>(&scene));
    unloads_.push_back(op);
    return op;
}

void SceneManager::CloseScene(Scene& scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    const bool persistent = persistent_.get() == &scene;
    if (it == scenes_.end() && !persistent) return;
    // Cleared first, so callbacks run by the destruction see the scene as no longer loaded.
    scene.loaded_ = false;
    // Last root first, so that releasing each is immediate.
    while (!scene.roots_.empty()) Lifecycle::DestroyObjectNow(*scene.roots_.back());
    // Copied because the scene is freed before sceneUnloaded needs the name.
    const std::string name = scene.GetName();
    if (persistent) {
        persistent_.reset();
    } else {
        // The scene may have moved in the list while its objects were destroyed.
        it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
        // Cleared before the scene is freed, so the SetActiveScene below passes null as the
        // previous scene and not a dead pointer.
        if (active_ == &scene) active_ = nullptr;
        if (it != scenes_.end()) scenes_.erase(it);
        if (!active_ && !scenes_.empty()) SetActiveScene(*scenes_.front());
    }
    if (sceneUnloaded) sceneUnloaded(name);
}

Scene& SceneManager::PersistentScene() {
    if (!persistent_) persistent_ = std::make_unique<Scene>(*this, "Persistent", std::string{}, -1);
    return *persistent_;
}

void SceneManager::MakePersistent(SceneObject& root) {
    if (root.Parent()) throw InvalidOperationError("Only a root object can be made persistent.");
    Scene* from = root.GetScene();
    if (!from) throw InvalidOperationError("A detached object cannot be made persistent; place it in a scene first.");
    // Fetched after both checks, so a refused call does not create the persistent scene.
    Scene& to = PersistentScene();
    if (from == &to) return;
    std::unique_ptr<SceneObject> owned = from->ReleaseRoot(root);
    owned->SetSceneRecursive(&to);
    to.InsertRoot(std::move(owned), to.RootCount());
}

// Walks the live lists, so visit must not add or remove roots or scenes.
void SceneManager::ForEachRoot(const std::function<void(const SceneObject&)>& visit) const {
    for (const auto& scene : scenes_)
        for (const auto& root : scene->RootObjects()) visit(*root);
    if (persistent_)
        for (const auto& root : persistent_->RootObjects()) visit(*root);
}

void SceneManager::Advance() {
    // Loads and unloads started during this step wait for the next frame.
    auto loads = loads_;
    for (const auto& op : loads) {
        // A load held back by AllowActivation was built in an earlier frame and skips this.
        if (!op->built) {
            try {
                op->roots = source_->Build(op->entry);
                op->built = true;
                op->SetProgressPublic(0.9f);
            } catch (const std::exception& e) {
                Log::Error(fmt::format("Loading scene '{}' failed: {}", op->entry.name, e.what()));
                std::erase(loads_, op);
                op->FinishPublic(e.what());
                continue;
            }
        }
        if (!op->AllowActivation()) continue;
        // Taken off the list before Open, whose callbacks may queue new loads; the copy in loads
        // keeps the operation alive.
        std::erase(loads_, op);
        Open(op->entry, std::move(op->roots), op->mode);
        op->FinishPublic();
    }
    // Taken after the loads, so an unload asked for while a scene opened above is still handled
    // now.
    auto unloads = std::move(unloads_);
    unloads_.clear();
    for (const auto& op : unloads) {
        Scene* scene = op->scene.Get();
        if (!scene) {
            op->FinishPublic("The scene is no longer open.");
            continue;
        }
        // The loads have already run: with scene A alone, opening B beside it and unloading A in
        // one frame gives a count of 2 here, and A may close. The persistent scene is not counted
        // and is exempt.
        if (scene != persistent_.get() && scenes_.size() <= 1) {
            Log::Warning(fmt::format("Unloading '{}' refused: it is the last open scene.", scene->GetName()));
            op->FinishPublic("The last open scene cannot be unloaded.");
            continue;
        }
        CloseScene(*scene);
        op->FinishPublic();
    }
}

void SceneManager::CloseAll() {
    while (!scenes_.empty()) CloseScene(*scenes_.back());
    // Goes last, so objects of the other scenes can still reach the persistent ones while they are
    // destroyed.
    if (persistent_) CloseScene(*persistent_);
    loads_.clear();
    unloads_.clear();
}

} // namespace engine

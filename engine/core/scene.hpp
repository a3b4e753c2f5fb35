// A scene: a named tree of scene objects that is open in the engine.
//
// Scenes are owned by the SceneManager. Root objects are owned by their
// scene; everything below is owned by its parent object.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

class Engine;
class SceneManager;
class SceneObject;

class Scene final : public NamedObject {
    ENGINE_OBJECT(Scene, Object)

public:
    Scene(SceneManager& manager, std::string name, std::string path, int buildIndex);
    ~Scene() override;

    // The file it was loaded from, relative to the content folder; empty
    // for scenes made in code.
    [[nodiscard]] const std::string& ScenePath() const noexcept { return path_; }
    // Its position in the scene list, or -1 for scenes not in the list.
    [[nodiscard]] int BuildIndex() const noexcept { return buildIndex_; }
    [[nodiscard]] bool IsLoaded() const noexcept { return loaded_; }
    [[nodiscard]] SceneManager& Manager() const noexcept { return *manager_; }
    [[nodiscard]] Engine& GetEngine() const noexcept;

    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& RootObjects() const noexcept { return roots_; }
    [[nodiscard]] std::size_t RootCount() const noexcept { return roots_.size(); }
    // A root object by name, or an object below by "Root/Child/..."; null if none.
    [[nodiscard]] SceneObject* Find(std::string_view path) const;

    // Takes a detached object as the last root object and makes it live:
    // its components are created and enabled in one batch.
    SceneObject& AdoptRoot(std::unique_ptr<SceneObject> object);
    // Takes several detached objects at once; their components are created
    // together, so execution order holds across all of them.
    void AdoptRoots(std::vector<std::unique_ptr<SceneObject>> objects);
    SceneObject& CreateRoot(std::string name);

private:
    friend class SceneObject;
    friend class Transform;
    friend class SceneManager;
    friend class Lifecycle;

    std::unique_ptr<SceneObject> ReleaseRoot(SceneObject& root);
    void InsertRoot(std::unique_ptr<SceneObject> root, std::size_t index);

    SceneManager* manager_;
    std::string path_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

} // namespace engine

/*
 * Keeps the ordered list of a scene's root objects and moves them in and out of it. Objects enter
 * through AdoptRoots, which checks them, ties them to the scene and then activates them together;
 * AdoptRoot and CreateRoot both lead there. ReleaseRoot and InsertRoot only move ownership, so
 * their callers must update the object's scene themselves.
 */
#include "engine/core/scene.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/lifecycle.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"

namespace engine {

Scene::Scene(SceneManager& manager, std::string name, std::string path, int buildIndex)
    : manager_(&manager), path_(std::move(path)), buildIndex_(buildIndex) {
    SetName(std::move(name));
}

// Defined here because destroying roots_ needs the complete SceneObject type.
Scene::~Scene() = default;

Engine& Scene::GetEngine() const noexcept { return manager_->GetEngine(); }

SceneObject* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->GetName() != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        // Names may repeat: when the rest of the path is not under this root, the next root of the
        // same name is tried.
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

SceneObject& Scene::AdoptRoot(std::unique_ptr<SceneObject> object) {
    SceneObject& adopted = *object;
    std::vector<std::unique_ptr<SceneObject>> one;
    one.push_back(std::move(object));
    AdoptRoots(std::move(one));
    return adopted;
}

void Scene::AdoptRoots(std::vector<std::unique_ptr<SceneObject>> objects) {
    // All objects are checked before the first is taken, so a bad one leaves the scene as it was.
    for (const auto& o : objects) {
        if (!o) throw ArgumentNullError("objects");
        if (o->Parent() || o->IsLive())
            throw InvalidOperationError(fmt::format("'{}' already has an owner; move it with SetParent instead.", o->GetName()));
    }
    std::vector<SceneObject*> adopted;
    adopted.reserve(objects.size());
    for (auto& o : objects) {
        o->SetSceneRecursive(this);
        o->GetTransform().MarkChanged();
        adopted.push_back(o.get());
        roots_.push_back(std::move(o));
    }
    // Runs last, so a component created here can already reach all the new roots through Find.
    Lifecycle::Activate(adopted);
}

SceneObject& Scene::CreateRoot(std::string name) { return AdoptRoot(std::make_unique<SceneObject>(std::move(name))); }

std::unique_ptr<SceneObject> Scene::ReleaseRoot(SceneObject& root) {
    // Searched from the back: closing a scene releases its roots last first.
    auto it = std::find_if(roots_.rbegin(), roots_.rend(), [&](const auto& r) { return r.get() == &root; });
    if (it == roots_.rend()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    // next(it).base() is the forward iterator to the same element; it.base() would point one past
    // it.
    roots_.erase(std::next(it).base());
    return owned;
}

void Scene::InsertRoot(std::unique_ptr<SceneObject> root, std::size_t index) {
    index = std::min(index, roots_.size());
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(root));
}

} // namespace engine

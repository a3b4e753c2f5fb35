/*
 * Defines SceneTemplate's constructors and destructor where SceneObject is a complete type, which
 * deleting root_ requires.
 */
#include "engine/assets/asset.hpp"

#include "engine/core/scene_object.hpp"

namespace engine {

SceneTemplate::SceneTemplate() : root_(std::make_unique<SceneObject>("Template")) {}
SceneTemplate::SceneTemplate(std::unique_ptr<SceneObject> root) : root_(std::move(root)) {}
SceneTemplate::~SceneTemplate() = default;

} // namespace engine

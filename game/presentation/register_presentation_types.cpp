/*
 * Enters both component types in the engine's one shared registry with the same
 * "project::presentation" string; a further component type needs its own Register line.
 */
#include "game/presentation/register_presentation_types.hpp"

#include "engine/core/type_registry.hpp"
#include "game/presentation/models/model_idle_motion.hpp"
#include "game/presentation/models/procedural_model.hpp"

namespace project {

void RegisterPresentationTypes() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<presentation::ProceduralModel>("project::presentation");
    registry.Register<presentation::ModelIdleMotion>("project::presentation");
}

} // namespace project

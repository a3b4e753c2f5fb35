#include "game/presentation/register_presentation_types.hpp"

#include "engine/core/type_registry.hpp"
#include "game/presentation/game_sounds.hpp"
#include "game/presentation/mixer_volume_setter.hpp"
#include "game/presentation/models/model_idle_motion.hpp"
#include "game/presentation/models/procedural_model.hpp"
#include "game/presentation/music_player.hpp"

namespace project {

void RegisterPresentationTypes() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<presentation::ProceduralModel>("project::presentation");
    registry.Register<presentation::ModelIdleMotion>("project::presentation");
    registry.Register<MusicPlayer>("project");
    registry.Register<MixerVolumeSetter>("project");
    registry.Register<presentation::GameSounds>("project::presentation");
}

} // namespace project

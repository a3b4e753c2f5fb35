#include "engine/core/engine_types.hpp"

#include "engine/assets/asset.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/video/video_types.hpp"
#include "engine/console/console_window.hpp"
#include "engine/input/input_types.hpp"
#include "engine/render/render_types.hpp"
#include "engine/ui/ui_types.hpp"
#include "engine/assets/texture.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/type_registry.hpp"

namespace engine {

void RegisterEngineTypes() {
    TypeRegistry& types = TypeRegistry::Instance();
    types.Register<Object>("engine");
    types.Register<Component>("engine");
    types.Register<SceneObject>("engine");
    types.Register<Transform>("engine");
    types.Register<Scene>("engine");
    types.Register<Asset>("engine");
    types.Register<SceneTemplate>("engine");
    types.Register<Texture>("engine");
    types.Register<Sprite>("engine");

    ui::RegisterUiTypes();
    RegisterRenderTypes();
    RegisterInputTypes();
    audio::RegisterAudioTypes();
    video::RegisterVideoTypes();
    console::RegisterConsoleTypes();
}

} // namespace engine

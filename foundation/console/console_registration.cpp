#include "foundation/console/console_registration.hpp"

#include "engine/core/type_registry.hpp"
#include "foundation/assets/standalone_asset_database_v2.hpp"
#include "foundation/console/asset_catalogue_commands.hpp"
#include "foundation/console/audio_commands.hpp"
#include "foundation/console/audio_mixer_commands.hpp"
#include "foundation/console/auto_exec_bootstrap.hpp"
#include "foundation/console/build_info_commands.hpp"
#include "foundation/console/config_commands.hpp"
#include "foundation/console/cursor_commands.hpp"
#include "foundation/console/graphics_commands.hpp"
#include "foundation/console/namespace_commands.hpp"
#include "foundation/console/object_parser.hpp"
#include "foundation/console/preferences_commands.hpp"
#include "foundation/console/render_settings_commands.hpp"
#include "foundation/console/scene_commands.hpp"
#include "foundation/console/screen_commands.hpp"
#include "foundation/console/system_info_commands.hpp"
#include "foundation/console/time_commands.hpp"
#include "foundation/console/time_span_parser.hpp"

namespace veltrane {

void RegisterConsoleTypes() {
    engine::TypeRegistry::Instance().Register<extensions::console::AutoExecBootstrap>("veltrane::extensions::console");
    // "AudioMixer.*" names its mixer through the catalogue.
    extensions::inspector::StandaloneAssetDatabaseV2::CatalogueType<engine::audio::AudioMixer>();
}

void RegisterConsoleCommands(engine::console::Console& console) {
    using namespace extensions::console;
    console.Register<ConfigCommands>();
    console.Register<AudioCommands>();
    console.Register<AudioMixerCommands>();
    console.Register<Namespace>();
    console.Register<CursorCommands>();
    console.Register<GraphicsCommands>();
    console.Register<GraphicsCommands::RenderingCommands>();
    console.Register<GraphicsCommands::ShadowCommands>();
    console.Register<GraphicsCommands::TextureStreamingCommands>();
    console.Register<PreferencesCommands>();
    console.Register<RenderSettingsCommands>();
    console.Register<SceneCommands>();
    console.Register<ScreenCommands>();
    console.Register<SystemInfoCommands>();
    console.Register<BuildInfoCommands>();
    console.Register<TimeCommands>();
    console.Register<AssetCatalogueCommands>();
    ObjectParser::Install(console.Readers());
    TimeSpanParser::Install(console.Readers());
}

} // namespace veltrane

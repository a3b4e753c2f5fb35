#include "game/exhibit.hpp"

#include <fmt/format.h>

#include "engine/assets/asset_library.hpp"
#include "engine/assets/scene_files.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/console/console.hpp"
#include "engine/console/terminal_console.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/log/log.hpp"
#include "engine/render/render_system.hpp"
#include "engine/window/window_backend.hpp"
#include "engine/ui/ui_render_pass.hpp"
#include "engine/ui/ui_system.hpp"
#include "foundation/assets/serialized_global_config.hpp"
#include "foundation/collections/enumerable_extensions.hpp"
#include "foundation/collections/random_source.hpp"
#include "foundation/commandline/command_line_arguments.hpp"
#include "foundation/commandline/display_extensions.hpp"
#include "foundation/commandline/engine_display_placement.hpp"
#include "foundation/console/application_folders.hpp"
#include "foundation/console/config_commands.hpp"
#include "foundation/console/console_registration.hpp"
#include "foundation/foundation_types.hpp"
#include "game/game_types.hpp"
#include "game/platform/autoplayer.hpp"
#include "game/rules/card_set_check.hpp"
#include "game/platform/runtime_platform.hpp"
#include "game/rules/game_loop.hpp"

namespace project {

namespace {

// Returns null for a headless run. A window that fails to open is no error: `headless` is switched
// on for the caller, who must read it after this call.
std::unique_ptr<engine::Backend> OpenWindow(const ExhibitOptions& options, bool& headless) {
    if (headless) return nullptr;
    try {
        engine::WindowDef def = engine::DefaultWindowDef();
        def.title = "Coralind";
        def.width = 1600;
        def.height = 900;
        if (options.exhibitMode) {
            def.mode = engine::FullScreenMode::FullScreenWindow;
            def.hideCursor = true;
        }
        // Comes after the defaults, so 1920 by 1080 replaces 1600 by 900.
        if (options.hiddenWindow) {
            def.hidden = true;
            def.width = 1920;
            def.height = 1080;
        }
        return engine::CreateWindowBackend(def);
    } catch (const std::exception& e) {
        engine::Log::Warning(fmt::format("No window could be opened ({}); running headless.", e.what()));
        headless = true;
        return nullptr;
    }
}

} // namespace

void RegisterAllTypes() {
    engine::RegisterEngineTypes();
    veltrane::RegisterFoundationTypes();
    RegisterGameTypes();
}

Exhibit::Exhibit(ExhibitOptions options) {
    RegisterAllTypes();
    // What PlatformConfig components match: the exhibit's own player, or a development run.
    SetCurrentRuntimePlatform(options.exhibitMode ? RuntimePlatform::LinuxPlayer : RuntimePlatform::LinuxEditor);

    bool headless = options.headless;
    engine::EngineOptions engineOptions;
    engineOptions.backend = OpenWindow(options, headless);
    engineOptions.virtualClock = headless;
    engineOptions.virtualStep = options.virtualStep;

    assets_ = std::make_unique<engine::AssetLibrary>();
    engine_ = std::make_unique<engine::Engine>(std::move(engineOptions));
    renderer_ = std::make_unique<engine::RenderSystem>(*engine_);
    engine::audio::AudioSystemDef audioDef = engine::audio::DefaultAudioSystemDef();
    audioDef.driver = options.audioDriver;
    audio_ = std::make_unique<engine::audio::AudioSystem>(*engine_, std::move(audioDef));
    ui_ = std::make_unique<engine::ui::UiSystem>(*engine_);
    engine::ui::InstallUiRenderPass(*renderer_);
    engine::Display& display = renderer_->GetDisplay();
    // The screen switches apply to the window before the first scene loads.
    veltrane::EngineDisplayPlacement placement(display);
    veltrane::extensions::DisplayExtensions::SetAtLaunch(veltrane::CommandLineArguments::Process(), placement);
    ui_->SetScreenSource([&display] {
        return engine::ui::ScreenInfo{display.Width(), display.Height(), display.Dpi()};
    });
    ui_->SetInputQueue(&renderer_->Input());
    ui_->SetFonts(engine::FontFamily::Load(options.fonts));

    const auto report = assets_->LoadDirectory(options.content);
    engine::Log::Info(fmt::format("Loaded {} content files from {} ({} left out)", report.filesLoaded,
                                  options.content.string(), report.errors.size()));
    cards::RequirePlayableCardSet(*assets_, report, options.content.string());
    veltrane::extensions::inspector::GlobalConfig::SetResources(assets_.get());

    console_ = std::make_unique<engine::console::Console>();
    veltrane::RegisterConsoleCommands(*console_);
    RegisterGameCommands(*console_);
    console_->Namespaces().SetDefaults({"engine", "project"});
    veltrane::extensions::console::ApplicationFolders::SetDataFolder(options.content);
    if (options.terminalConsole)
        terminal_ = std::make_unique<engine::console::TerminalConsole>(*console_, engine_->Loop());

    engine_->Scenes().SetSource(std::make_shared<engine::SceneFiles>(options.content, *assets_));
    veltrane::extensions::console::ConfigCommands::BeforeScene();
    try {
        // A scene that cannot play is refused now, not when its first game starts.
        GameLoop::CheckScene(engine_->Scenes().LoadScene(options.mainScene));
    } catch (...) {
        // The catalogue must not outlive the library it points into.
        veltrane::extensions::inspector::GlobalConfig::SetResources(nullptr);
        throw;
    }
    // The game starts at the first frame, so all of these still count for it.
    if (options.seed) {
        replacedSharedRandom_ = veltrane::extensions::EnumerableExtensions::SetRandom(
            std::make_unique<veltrane::RandomSource>(static_cast<std::uint32_t>(*options.seed)));
        for (GameLoop* loop : engine_->Scenes().FindObjectsByType<GameLoop>(true)) {
            loop->RandomSeed = false;
            loop->Seed = *options.seed;
        }
    }
    if (options.autoplay) {
        auto* player = engine_->Scenes().ActiveScene().CreateRoot("Autoplayer").AddComponent<Autoplayer>();
        if (options.seed) player->SetSeed(static_cast<std::uint32_t>(*options.seed));
    }
    maxTurns_ = options.maxTurns;
    gameLoop_ = engine_->Scenes().FindFirstObjectByType<GameLoop>(true);
}

Exhibit::~Exhibit() {
    if (engine_) engine_->Quit();
    terminal_.reset();
    console_.reset();
    ui_.reset();
    audio_.reset();
    renderer_.reset();
    engine_.reset();
    veltrane::extensions::inspector::GlobalConfig::SetResources(nullptr);
    assets_.reset();
    if (replacedSharedRandom_) veltrane::extensions::EnumerableExtensions::SetRandom(std::move(*replacedSharedRandom_));
}

bool Exhibit::IsHeadless() const noexcept { return engine_->IsHeadless(); }

void Exhibit::Run(std::int64_t maxFrames, const std::atomic<bool>* stop) {
    // A negative maxFrames sets no limit; 0 runs nothing and leaves the turn count unread.
    for (std::int64_t frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        // Read while the scene is there: quitting closes it.
        if (const GameLoop* loop = gameLoop_.Get()) turnsPlayed_ = loop->TurnsPlayed();
        // Quitting does not leave the loop here. RunFrame still gets its call, and its false
        // result ends the run.
        if (stop && stop->load()) engine_->Quit();
        // Checked between frames, so a limit of 3 lets the frame in which the third turn ends
        // finish first, and turnsPlayed_ can pass the limit if one frame ends several turns.
        if (maxTurns_ && turnsPlayed_ >= *maxTurns_) engine_->Quit();
        if (!engine_->RunFrame()) return;
    }
}

} // namespace project

// The exhibit: loads the content, opens the main scene and runs the frame
// loop until it is asked to quit (window closed, SIGINT/SIGTERM, or the
// frame count of --frames reached).
#include <atomic>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/asset_library.hpp"
#include "engine/assets/scene_files.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/log/default_log_sinks.hpp"
#include "engine/log/log.hpp"
#include "foundation/commandline/command_line_arguments.hpp"
#include "foundation/commandline/display_extensions.hpp"
#include "foundation/commandline/headless_display_placement.hpp"
#include "foundation/assets/serialized_global_config.hpp"
#include "foundation/foundation_types.hpp"
#include "game/game_types.hpp"
#include "launch_options.hpp"

namespace {

std::atomic<bool> stopRequested{false};

void RequestStop(int) { stopRequested = true; }

std::filesystem::path ExecutablePath(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::absolute(argv0) : self;
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN); // a closed terminal pipe must not end the exhibit
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    engine::Log::InstallDefaultSinks();
    veltrane::CommandLineArguments::SetProcessArguments(argc, argv);

    const std::vector<std::string> arguments(argv, argv + argc);
    coralind::LaunchOptions options = coralind::ReadLaunchOptions(arguments);
    for (const std::string& problem : options.problems) engine::Log::Error(problem);
    if (!options.problems.empty()) return 2;

    if (!options.headless && !coralind::DisplayAvailable()) {
        engine::Log::Warning("No display found (DISPLAY and WAYLAND_DISPLAY are not set); running headless.");
        options.headless = true;
    }

    const auto content = coralind::FindContent(options, ExecutablePath(argv[0]));
    if (!content) {
        engine::Log::Error(options.content ? fmt::format("The content folder '{}' does not exist.", options.content->string())
                                           : "No content folder found beside the program or in its installed share folder.");
        return 1;
    }

    // The screen switches apply before the first scene loads.
    veltrane::HeadlessDisplayPlacement display;
    veltrane::extensions::DisplayExtensions::SetAtLaunch(veltrane::CommandLineArguments::Process(), display);

    engine::RegisterEngineTypes();
    veltrane::RegisterFoundationTypes();
    project::RegisterGameTypes();
    engine::EngineOptions engineOptions;
    engineOptions.virtualClock = options.headless;
    engine::Engine engine(std::move(engineOptions));

    engine::AssetLibrary assets;
    const auto report = assets.LoadDirectory(*content);
    engine::Log::Info(fmt::format("Loaded {} content files from {} ({} left out)", report.filesLoaded, content->string(),
                                  report.errors.size()));
    veltrane::extensions::inspector::GlobalConfig::SetResources(&assets);
    engine.Scenes().SetSource(std::make_shared<engine::SceneFiles>(*content, assets));
    try {
        engine.Scenes().LoadScene("main");
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("The main scene could not be opened: {}", e.what()));
        veltrane::extensions::inspector::GlobalConfig::SetResources(nullptr);
        engine::Log::Flush();
        return 1;
    }

    for (std::int64_t frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (stopRequested) engine.Quit();
        if (!engine.RunFrame()) break;
    }
    engine.Quit();
    veltrane::extensions::inspector::GlobalConfig::SetResources(nullptr);
    engine::Log::Info(fmt::format("Stopped after {} frames", engine.GetTime().FrameCount()));
    engine::Log::Flush();
    return 0;
}

// The exhibit: loads the content, opens the main scene and runs the frame
// loop until it is asked to quit (window closed, SIGINT/SIGTERM, the frame
// count of --frames or the turn count of --turns reached). With --autoplay
// the log goes to standard output, so a run's record can be piped on.
// --screenshot FILE renders --frames frames (60 by default) in a hidden
// window and writes the last one as a PNG. --capture-guide DIR records the
// gameplay guide's clips from the game itself (guide_capture.hpp). --help
// lists every switch.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/engine.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/window/virtual_display.hpp"
#include "engine/log/default_log_sinks.hpp"
#include "engine/log/log.hpp"
#include "foundation/commandline/command_line_arguments.hpp"
#include "game/exhibit.hpp"
#include "guide_capture.hpp"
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
    // The switches are read before anything starts: --help, --version and a
    // wrong switch end the program with nothing opened, logged or written.
    const std::vector<std::string> arguments(argv, argv + argc);
    coralind::LaunchOptions options = coralind::ReadLaunchOptions(arguments);
    if (options.help) {
        std::fputs(coralind::HelpText(argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "coralind").c_str(),
                   stdout);
        return 0;
    }
    if (options.version) {
        std::puts(coralind::VersionText().c_str());
        return 0;
    }
    if (!options.problems.empty()) {
        for (const std::string& problem : options.problems) std::fprintf(stderr, "coralind: %s\n", problem.c_str());
        return 2;
    }

    std::signal(SIGPIPE, SIG_IGN); // a closed terminal pipe must not end the exhibit
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    engine::Log::InstallDefaultSinks();
    veltrane::CommandLineArguments::SetProcessArguments(argc, argv);
    if (options.autoplay) {
        engine::DefaultLogSinkOptions sinks;
        sinks.terminal.stream = stdout;
        engine::Log::InstallDefaultSinks(sinks);
    }

    // A screenshot needs pixels: without a display server it draws on a
    // private Xvfb, which stops with this process.
    const bool drawsPictures = options.screenshot || options.captureGuide;
    const bool needsVirtualDisplay = drawsPictures && !options.headless && !coralind::DisplayAvailable();
    std::string why;
    const std::optional<engine::VirtualDisplay> virtualDisplay =
        needsVirtualDisplay ? engine::VirtualDisplay::Start(1920, 1080, why) : std::nullopt;
    if (needsVirtualDisplay && !virtualDisplay)
        engine::Log::Warning(fmt::format("No display server for the screenshot: {}", why));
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

    if (options.captureGuide) {
        try {
            const auto outcome = coralind::CaptureGuideClips({.content = *content, .out = *options.captureGuide,
                                                              .seed = options.seed.value_or(11)});
            (outcome.written ? engine::Log::Info : engine::Log::Error)(outcome.message, nullptr);
            engine::Log::Flush();
            return outcome.written ? 0 : 1;
        } catch (const std::exception& e) {
            engine::Log::Error(fmt::format("The capture failed: {}", e.what()));
            engine::Log::Flush();
            return 1;
        }
    }

    project::ExhibitOptions exhibitOptions;
    exhibitOptions.content = *content;
    exhibitOptions.headless = options.headless;
    exhibitOptions.exhibitMode = options.exhibit;
    exhibitOptions.hiddenWindow = options.screenshot.has_value();
    exhibitOptions.seed = options.seed;
    exhibitOptions.autoplay = options.autoplay;
    exhibitOptions.maxTurns = options.turns;
    std::int64_t framesRun = 0;
    std::int64_t turnsPlayed = 0;
    try {
        project::Exhibit exhibit(exhibitOptions);
        if (options.screenshot) {
            const auto outcome = engine::RenderFramesToPng(exhibit.GetEngine(), exhibit.Renderer(),
                                                           options.frames < 0 ? 60 : options.frames, *options.screenshot);
            (outcome.written ? engine::Log::Info : engine::Log::Error)(outcome.message, nullptr);
            engine::Log::Flush();
            return outcome.written ? 0 : 1;
        }
        exhibit.Run(options.frames, &stopRequested);
        framesRun = exhibit.GetEngine().GetTime().FrameCount();
        turnsPlayed = exhibit.TurnsPlayed();
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("The exhibit could not start: {}", e.what()));
        engine::Log::Flush();
        return 1;
    }
    if (options.turns) engine::Log::Info(fmt::format("Stopped after {} turns", turnsPlayed));
    engine::Log::Info(fmt::format("Stopped after {} frames", framesRun));
    engine::Log::Flush();
    return 0;
}

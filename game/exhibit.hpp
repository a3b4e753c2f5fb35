// The whole exhibit put together: the engine with its window (or headless),
// renderer, interface, content, asset catalogue, developer console with its
// terminal, and the main scene. main() makes one and runs it; end-to-end
// tests make one headless and step it.
//
// Start-up order: types are registered; the window opens (or the run goes
// headless, saying why); the sound output opens (none headless, which it
// says once); the content loads; the console and its commands
// come up; the main scene opens, whose AutoExecBootstrap runs the start-up
// scripts before any other component is created; then a fixed seed is put
// into the scene's game loop and the autoplayer joins the scene, both
// before the first frame starts the game.
//
// Destruction is the reverse: the engine quits (every component's OnQuit,
// then the scenes close) while the renderer, interface and console still
// exist, then they go, then the engine, then the content.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/object.hpp"
#include "engine/text/font_family.hpp"

namespace engine {
class AssetLibrary;
class Engine;
namespace audio {
class AudioSystem;
}
class RenderSystem;
namespace ui {
class UiSystem;
}
namespace console {
class Console;
class TerminalConsole;
} // namespace console
} // namespace engine

namespace veltrane {
class IRandomSource;
}

namespace project {

class GameLoop;

struct ExhibitOptions {
    std::filesystem::path content;
    // No window, GPU or sound; the virtual clock moves `virtualStep` per frame.
    bool headless = true;
    double virtualStep = 1.0 / 60.0;
    // With a window: the exhibit's full-screen window with no pointer shown,
    // or a window on a workstation's desktop. The screen switches of the
    // command line apply on top. `hiddenWindow` renders without showing
    // anything (screenshots under a virtual display).
    bool exhibitMode = false;
    bool hiddenWindow = false;
    // The SDL sound driver to open ("dummy" mixes without a sound card,
    // "disk" into a file); empty lets SDL choose, and opens none headless.
    std::string audioDriver;
    // Lines typed on standard input run in the console.
    bool terminalConsole = true;
    std::string mainScene = "main";
    // Every game starts from this seed (the game loop's RandomSeed off, Seed
    // set), and the process's shared random source, which puts cards back
    // into the deck, is seeded from it too, so that a run repeats exactly;
    // none keeps the scene's setting.
    std::optional<std::int32_t> seed;
    // A built-in player presses the buttons (game/platform/autoplayer.hpp);
    // its own choices are seeded from `seed` when one is given.
    bool autoplay = false;
    // Run stops once this many turns have ended (see GameLoop::TurnsPlayed).
    std::optional<std::int64_t> maxTurns;
    // The interface's fonts, loaded before anything else, since no label
    // can be drawn without them.
    engine::FontFamilyDef fonts;
};

class Exhibit {
public:
    // Throws ContentError or FileSystemError when the main scene cannot be
    // opened or cannot play (empty, no GameLoop, no octopus template: see
    // GameLoop::CheckScene), the cards would seed an empty deck or a font is
    // missing (the error says why); every other content problem is logged and
    // left out.
    explicit Exhibit(ExhibitOptions options);
    ~Exhibit();
    Exhibit(const Exhibit&) = delete;
    Exhibit& operator=(const Exhibit&) = delete;

    // Runs frames until the engine quits, `stop` is set, `maxFrames` (when 0
    // or more) have run, or the options' maxTurns turns have ended.
    void Run(std::int64_t maxFrames, const std::atomic<bool>* stop = nullptr);

    // Turns that had ended in the scene's game loop when Run last looked
    // (0 without one); still there after the engine has quit.
    [[nodiscard]] std::int64_t TurnsPlayed() const noexcept { return turnsPlayed_; }

    [[nodiscard]] engine::Engine& GetEngine() const noexcept { return *engine_; }
    [[nodiscard]] engine::AssetLibrary& Assets() const noexcept { return *assets_; }
    [[nodiscard]] engine::RenderSystem& Renderer() const noexcept { return *renderer_; }
    [[nodiscard]] engine::ui::UiSystem& Interface() const noexcept { return *ui_; }
    [[nodiscard]] engine::console::Console& Console() const noexcept { return *console_; }
    [[nodiscard]] bool IsHeadless() const noexcept;

private:
    std::unique_ptr<engine::AssetLibrary> assets_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::RenderSystem> renderer_;
    std::unique_ptr<engine::audio::AudioSystem> audio_;
    std::unique_ptr<engine::ui::UiSystem> ui_;
    std::unique_ptr<engine::console::Console> console_;
    std::unique_ptr<engine::console::TerminalConsole> terminal_;
    // Set when this run replaced the shared random source: the one it
    // replaced (null when none had been made yet), put back when it ends.
    std::optional<std::unique_ptr<veltrane::IRandomSource>> replacedSharedRandom_;
    std::optional<std::int64_t> maxTurns_;
    engine::Ref<GameLoop> gameLoop_;
    std::int64_t turnsPlayed_ = 0;
};

// Registers every layer's types; harmless to call again.
void RegisterAllTypes();

} // namespace project

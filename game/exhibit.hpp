// The whole exhibit put together: the engine with its window (or headless),
// renderer, interface, content, asset catalogue, developer console with its
// terminal, and the main scene. main() makes one and runs it; end-to-end
// tests make one headless and step it.
//
// Start-up order: types are registered; the window opens (or the run goes
// headless, saying why); the content loads; the console and its commands
// come up; the main scene opens, whose AutoExecBootstrap runs the start-up
// scripts before any other component is created.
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

namespace engine {
class AssetLibrary;
class Engine;
class RenderSystem;
namespace ui {
class UiSystem;
}
namespace console {
class Console;
class TerminalConsole;
} // namespace console
} // namespace engine

namespace project {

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
    // Lines typed on standard input run in the console.
    bool terminalConsole = true;
    std::string mainScene = "main";
};

class Exhibit {
public:
    // Throws ContentError or FileSystemError when the main scene cannot be
    // opened; every other content problem is logged and left out.
    explicit Exhibit(ExhibitOptions options);
    ~Exhibit();
    Exhibit(const Exhibit&) = delete;
    Exhibit& operator=(const Exhibit&) = delete;

    // Runs frames until the engine quits, `stop` is set, or `maxFrames`
    // (when 0 or more) have run.
    void Run(std::int64_t maxFrames, const std::atomic<bool>* stop = nullptr);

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
    std::unique_ptr<engine::ui::UiSystem> ui_;
    std::unique_ptr<engine::console::Console> console_;
    std::unique_ptr<engine::console::TerminalConsole> terminal_;
};

// Registers every layer's types; harmless to call again.
void RegisterAllTypes();

} // namespace project

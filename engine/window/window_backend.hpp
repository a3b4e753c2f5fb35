// The window backend: an engine Backend with a real window, its OpenGL 3.3
// core context, its screen (Display) and its input. Made by
// CreateWindowBackend (SDL2, functions loaded through libepoxy).
//
//   engine::WindowDef def = engine::DefaultWindowDef();
//   def.title = "Coralind";
//   engine::EngineOptions options;
//   options.backend = engine::CreateWindowBackend(def);  // throws NotSupportedError without a display server
//   engine::Engine engine(std::move(options));
//   engine::RenderSystem renderer(engine);               // draws through the window
//
// Each frame, BeginFrame reads the window's events (pointer, touch, keys,
// text, resizing, closing) into Input(); EndFrame shows the frame and keeps
// the frame rate: with vertical sync the display paces it, without it the
// backend waits for the target frame rate (none: as fast as it can). Closing
// the window makes QuitRequested() true.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/backend.hpp"
#include "engine/window/display.hpp"
#include "engine/input/input_event.hpp"

namespace engine {

class RenderDevice;

struct WindowDef {
    std::string title = "Coralind";
    int width = 1280;  // window size in screen units; ignored in the full-screen modes
    int height = 720;
    FullScreenMode mode = FullScreenMode::Windowed;
    std::optional<glm::ivec2> position; // top-left on the desktop; none: centred
    bool borderless = false;
    bool resizable = true;
    // Never shown: for screenshots and benchmarks under a virtual display.
    bool hidden = false;
    // The exhibit hides the pointer; a workstation keeps it.
    bool hideCursor = false;
    int vSyncCount = 1;
    int targetFrameRate = -1;
};

[[nodiscard]] inline WindowDef DefaultWindowDef() { return {}; }

class WindowBackend : public Backend, public Display {
public:
    [[nodiscard]] bool IsHeadless() const noexcept final { return false; }
    [[nodiscard]] virtual InputQueue& Input() noexcept = 0;
    // A device drawing with this window's context; the RenderSystem makes
    // one and must be destroyed before the backend.
    [[nodiscard]] virtual std::unique_ptr<RenderDevice> CreateRenderDevice() = 0;
};

// Opens the window. Throws NotSupportedError, saying what is missing, when
// no display server can be reached (DISPLAY / WAYLAND_DISPLAY unset or
// refused) or it offers no OpenGL 3.3 core context.
[[nodiscard]] std::unique_ptr<WindowBackend> CreateWindowBackend(const WindowDef& def);

// Whether the environment names a display server at all (DISPLAY or
// WAYLAND_DISPLAY set); it may still refuse a window.
[[nodiscard]] bool DisplayServerNamed() noexcept;

} // namespace engine

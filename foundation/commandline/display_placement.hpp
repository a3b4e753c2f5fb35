// The window operations start-up needs, behind one small interface;
// EngineDisplayPlacement serves it from the engine's display (the window,
// or the virtual screen of a headless run).
//
// Full-screen modes: 0 exclusive full screen, 1 full-screen window,
// 2 maximised window, 3 windowed.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/window/display.hpp"

namespace veltrane {

// The engine's own full-screen modes, under the name this library uses.
using FullScreenMode = engine::FullScreenMode;

class IDisplayPlacement {
public:
    virtual ~IDisplayPlacement() = default;

    // The running platform's name, as shown in messages.
    [[nodiscard]] virtual std::string PlatformName() const = 0;

    [[nodiscard]] virtual FullScreenMode GetFullScreenMode() const = 0;
    virtual void SetFullScreenMode(FullScreenMode mode) = 0;
    // Whether the window covers the screen, so that it cannot be placed.
    [[nodiscard]] virtual bool IsFullScreen() const = 0;

    // False when windows cannot be placed here; SetPosition is then never called.
    [[nodiscard]] virtual bool SupportsWindowPosition() const = 0;
    // Moves the window's top-left corner to (x, y) in screen pixels; a size
    // of 0 keeps that dimension as it is.
    virtual void SetPosition(int x, int y, int resX, int resY) = 0;

    virtual void SetBorderless(bool borderless) = 0;
    virtual void SetFramelessWindow() = 0;
    virtual void SetFramedWindow() = 0;
    virtual void MinimizeWindow() = 0;
    virtual void MaximizeWindow() = 0;
    virtual void RestoreWindow() = 0;
};

} // namespace veltrane

// The screen and the window: size, density, orientation and refresh rate;
// full-screen mode, resolution and window placement; vertical sync and the
// target frame rate; the pointer's visibility.
//
// The window backend implements it over the real window; HeadlessDisplay is
// a virtual screen with settable properties, so headless runs and tests see
// a screen too (and can rotate or resize it). Reach the one in use through
// RenderSystem::GetDisplay().
//
// Conventions: sizes in pixels of the drawable area (what the renderer
// draws), refresh rates in hertz, densities in dots per inch (0 when
// unknown), positions in screen pixels from the top-left of the desktop.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/value_type.hpp"

namespace engine {

// 0 exclusive full screen (the display's mode changes), 1 a window covering
// the screen, 2 a maximised window, 3 a normal window.
enum class FullScreenMode : std::int32_t {
    ExclusiveFullScreen = 0,
    FullScreenWindow = 1,
    MaximizedWindow = 2,
    Windowed = 3,
};

enum class ScreenOrientation : std::int32_t {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
};

enum class CursorLockMode : std::int32_t { None = 0, Locked = 1, Confined = 2 };

struct Resolution {
    int width = 0;
    int height = 0;
    double refreshRate = 0.0; // hertz

    friend bool operator==(const Resolution&, const Resolution&) = default;
};

class Display {
public:
    virtual ~Display() = default;

    // The running platform's name ("Linux", "headless"), for messages.
    [[nodiscard]] virtual std::string PlatformName() const = 0;

    // --- the screen as the renderer sees it --------------------------------
    [[nodiscard]] virtual int Width() const = 0;
    [[nodiscard]] virtual int Height() const = 0;
    [[nodiscard]] virtual float Dpi() const = 0;
    [[nodiscard]] virtual ScreenOrientation Orientation() const = 0;
    // The refresh rate of the mode in use (60 when the platform does not say).
    [[nodiscard]] virtual double RefreshRate() const = 0;
    // The size and refresh rate in use.
    [[nodiscard]] virtual Resolution CurrentResolution() const = 0;
    // Every mode the display offers, smallest first (the last is the native one).
    [[nodiscard]] virtual std::vector<Resolution> Resolutions() const = 0;
    // Screen brightness 0..1 (1 where the platform cannot tell).
    [[nodiscard]] virtual float Brightness() const = 0;
    // The part of the screen free of notches and rounded corners:
    // x, y from the bottom-left, width, height, in pixels.
    [[nodiscard]] virtual glm::vec4 SafeArea() const = 0;
    [[nodiscard]] virtual std::vector<glm::vec4> Cutouts() const = 0;

    // --- mode and placement -------------------------------------------------
    [[nodiscard]] virtual FullScreenMode GetFullScreenMode() const = 0;
    virtual void SetFullScreenMode(FullScreenMode mode) = 0;
    // Any mode but Windowed and MaximizedWindow.
    [[nodiscard]] bool IsFullScreen() const {
        const FullScreenMode m = GetFullScreenMode();
        return m == FullScreenMode::ExclusiveFullScreen || m == FullScreenMode::FullScreenWindow;
    }
    // On: the full-screen window mode; off: windowed.
    void SetFullScreen(bool fullScreen) {
        SetFullScreenMode(fullScreen ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed);
    }
    // Sets the window size (or the display mode, in exclusive full screen).
    // A refresh rate of 0 keeps the current one. Throws
    // ArgumentOutOfRangeError naming "width" or "height" below 1.
    virtual void SetResolution(int width, int height, FullScreenMode mode, double refreshRate) = 0;

    // False where windows cannot be moved; SetWindowPosition then throws NotSupportedError.
    [[nodiscard]] virtual bool SupportsWindowPosition() const = 0;
    // Moves the window's top-left corner; a size of 0 keeps that dimension.
    virtual void SetWindowPosition(int x, int y, int width = 0, int height = 0) = 0;
    virtual void SetBorderless(bool borderless) = 0;
    [[nodiscard]] virtual bool IsBorderless() const = 0;
    virtual void MinimizeWindow() = 0;
    virtual void MaximizeWindow() = 0;
    virtual void RestoreWindow() = 0;

    // --- frame pacing ---------------------------------------------------------
    // Frames per refresh: 0 (no vertical sync), 1 or 2. Throws
    // ArgumentOutOfRangeError ("count") outside 0..4.
    [[nodiscard]] virtual int VSyncCount() const = 0;
    virtual void SetVSyncCount(int count) = 0;
    // Frames per second to hold when vertical sync is off; 0 or less: as fast as possible.
    [[nodiscard]] virtual int TargetFrameRate() const = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;

    // --- pointer --------------------------------------------------------------
    [[nodiscard]] virtual bool CursorVisible() const = 0;
    virtual void SetCursorVisible(bool visible) = 0;
    [[nodiscard]] virtual CursorLockMode CursorLock() const = 0;
    virtual void SetCursorLock(CursorLockMode mode) = 0;
};

} // namespace engine

template <>
struct engine::EnumTraits<engine::FullScreenMode> {
    static constexpr std::array Entries{
        EnumEntry<FullScreenMode>{"ExclusiveFullScreen", FullScreenMode::ExclusiveFullScreen},
        EnumEntry<FullScreenMode>{"FullScreenWindow", FullScreenMode::FullScreenWindow},
        EnumEntry<FullScreenMode>{"MaximizedWindow", FullScreenMode::MaximizedWindow},
        EnumEntry<FullScreenMode>{"Windowed", FullScreenMode::Windowed},
    };
};
template <>
struct engine::EnumTraits<engine::ScreenOrientation> {
    static constexpr std::array Entries{
        EnumEntry<ScreenOrientation>{"Unknown", ScreenOrientation::Unknown},
        EnumEntry<ScreenOrientation>{"Portrait", ScreenOrientation::Portrait},
        EnumEntry<ScreenOrientation>{"PortraitUpsideDown", ScreenOrientation::PortraitUpsideDown},
        EnumEntry<ScreenOrientation>{"LandscapeLeft", ScreenOrientation::LandscapeLeft},
        EnumEntry<ScreenOrientation>{"LandscapeRight", ScreenOrientation::LandscapeRight},
    };
};
template <>
struct engine::EnumTraits<engine::CursorLockMode> {
    static constexpr std::array Entries{EnumEntry<CursorLockMode>{"None", CursorLockMode::None},
                                        EnumEntry<CursorLockMode>{"Locked", CursorLockMode::Locked},
                                        EnumEntry<CursorLockMode>{"Confined", CursorLockMode::Confined}};
};

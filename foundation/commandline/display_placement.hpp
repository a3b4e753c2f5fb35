// The window operations start-up needs, behind one small interface that each
// window backend implements (the SDL window, the headless backend).
//
// Full-screen modes: 0 exclusive full screen, 1 full-screen window,
// 2 maximised window, 3 windowed.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/value_type.hpp"

namespace veltrane {

enum class FullScreenMode : std::int32_t {
    ExclusiveFullScreen = 0,
    FullScreenWindow = 1,
    MaximizedWindow = 2,
    Windowed = 3,
};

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

template <>
struct engine::EnumTraits<veltrane::FullScreenMode> {
    static constexpr std::array Entries{
        EnumEntry<veltrane::FullScreenMode>{"ExclusiveFullScreen", veltrane::FullScreenMode::ExclusiveFullScreen},
        EnumEntry<veltrane::FullScreenMode>{"FullScreenWindow", veltrane::FullScreenMode::FullScreenWindow},
        EnumEntry<veltrane::FullScreenMode>{"MaximizedWindow", veltrane::FullScreenMode::MaximizedWindow},
        EnumEntry<veltrane::FullScreenMode>{"Windowed", veltrane::FullScreenMode::Windowed},
    };
};

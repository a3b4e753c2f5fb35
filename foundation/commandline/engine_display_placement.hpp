// IDisplayPlacement over the engine's display: the window when there is
// one, else the headless virtual screen.
#pragma once

#include "foundation/commandline/display_placement.hpp"

namespace veltrane {

// Forwards each placement request straight to the engine::Display it refers to, keeping no state
// of its own, so every query reflects what that display reports at the time. Frameless and framed
// windows have no separate engine call here: they become SetBorderless(true) and
// SetBorderless(false), the same call SetBorderless makes. SetPosition does not consult
// SupportsWindowPosition itself; callers must ask first, as DisplayExtensions::SetPosition does.
class EngineDisplayPlacement final : public IDisplayPlacement {
public:
    // The display must outlive this object.
    explicit EngineDisplayPlacement(engine::Display& display) noexcept : display_(display) {}

    [[nodiscard]] std::string PlatformName() const override { return display_.PlatformName(); }
    [[nodiscard]] FullScreenMode GetFullScreenMode() const override { return display_.GetFullScreenMode(); }
    void SetFullScreenMode(FullScreenMode mode) override { display_.SetFullScreenMode(mode); }
    [[nodiscard]] bool IsFullScreen() const override { return display_.IsFullScreen(); }
    [[nodiscard]] bool SupportsWindowPosition() const override { return display_.SupportsWindowPosition(); }
    void SetPosition(int x, int y, int resX, int resY) override { display_.SetWindowPosition(x, y, resX, resY); }
    void SetBorderless(bool borderless) override { display_.SetBorderless(borderless); }
    void SetFramelessWindow() override { display_.SetBorderless(true); }
    void SetFramedWindow() override { display_.SetBorderless(false); }
    void MinimizeWindow() override { display_.MinimizeWindow(); }
    void MaximizeWindow() override { display_.MaximizeWindow(); }
    void RestoreWindow() override { display_.RestoreWindow(); }

private:
    engine::Display& display_;
};

} // namespace veltrane

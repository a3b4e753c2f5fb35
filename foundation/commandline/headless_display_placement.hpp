// The display of a run without a window: remembers the full-screen mode it
// is asked for (so the start-up checks behave as on a device), cannot place
// windows, and logs each request it ignores.
#pragma once

#include "foundation/commandline/display_placement.hpp"

namespace veltrane {

class HeadlessDisplayPlacement final : public IDisplayPlacement {
public:
    [[nodiscard]] std::string PlatformName() const override { return "Headless"; }

    [[nodiscard]] FullScreenMode GetFullScreenMode() const override { return mode_; }
    void SetFullScreenMode(FullScreenMode mode) override;
    // Exclusive full screen and the full-screen window.
    [[nodiscard]] bool IsFullScreen() const override;

    [[nodiscard]] bool SupportsWindowPosition() const override { return false; }
    void SetPosition(int x, int y, int resX, int resY) override;

    void SetBorderless(bool borderless) override;
    void SetFramelessWindow() override;
    void SetFramedWindow() override;
    void MinimizeWindow() override;
    void MaximizeWindow() override;
    void RestoreWindow() override;

private:
    FullScreenMode mode_ = FullScreenMode::Windowed;
};

} // namespace veltrane

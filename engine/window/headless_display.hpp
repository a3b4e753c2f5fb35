// A virtual screen for headless runs and tests: every property the window
// backend reads from the platform is a plain setting here. It starts as a
// 1920 x 1080 landscape screen at 60 Hz with unknown density, windowed,
// vertical sync 1, no target frame rate.
//
// Setting the size also picks the orientation (landscape when wider than
// tall) unless an orientation was set explicitly; window positions are
// accepted and remembered.
#pragma once

#include <optional>

#include "engine/window/display.hpp"

namespace engine {

class HeadlessDisplay final : public Display {
public:
    HeadlessDisplay();

    // --- test and headless controls -----------------------------------------
    // Throws ArgumentOutOfRangeError naming "width" or "height" below 0.
    void SetSize(int width, int height);
    void SetDpi(float dpi) noexcept { dpi_ = dpi; }
    void SetRefreshRate(double hertz) noexcept { refreshRate_ = hertz; }
    // Unknown goes back to following the size.
    void SetOrientation(ScreenOrientation orientation) noexcept;
    void SetResolutions(std::vector<Resolution> resolutions);
    void SetSafeArea(const glm::vec4& area) noexcept { safeArea_ = area; }
    [[nodiscard]] glm::ivec2 WindowPosition() const noexcept { return position_; }

    // --- Display ----------------------------------------------------------------
    [[nodiscard]] std::string PlatformName() const override { return "headless"; }
    [[nodiscard]] int Width() const override { return width_; }
    [[nodiscard]] int Height() const override { return height_; }
    [[nodiscard]] float Dpi() const override { return dpi_; }
    [[nodiscard]] ScreenOrientation Orientation() const override;
    [[nodiscard]] double RefreshRate() const override { return refreshRate_; }
    [[nodiscard]] Resolution CurrentResolution() const override { return {width_, height_, refreshRate_}; }
    [[nodiscard]] std::vector<Resolution> Resolutions() const override { return resolutions_; }
    [[nodiscard]] float Brightness() const override { return 1.0f; }
    [[nodiscard]] glm::vec4 SafeArea() const override;
    [[nodiscard]] std::vector<glm::vec4> Cutouts() const override { return {}; }

    [[nodiscard]] FullScreenMode GetFullScreenMode() const override { return mode_; }
    void SetFullScreenMode(FullScreenMode mode) override { mode_ = mode; }
    void SetResolution(int width, int height, FullScreenMode mode, double refreshRate) override;
    [[nodiscard]] bool SupportsWindowPosition() const override { return true; }
    void SetWindowPosition(int x, int y, int width = 0, int height = 0) override;
    void SetBorderless(bool borderless) override { borderless_ = borderless; }
    [[nodiscard]] bool IsBorderless() const override { return borderless_; }
    void MinimizeWindow() override {}
    void MaximizeWindow() override { mode_ = FullScreenMode::MaximizedWindow; }
    void RestoreWindow() override { mode_ = FullScreenMode::Windowed; }

    [[nodiscard]] int VSyncCount() const override { return vSyncCount_; }
    void SetVSyncCount(int count) override;
    [[nodiscard]] int TargetFrameRate() const override { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }

    [[nodiscard]] bool CursorVisible() const override { return cursorVisible_; }
    void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }
    [[nodiscard]] CursorLockMode CursorLock() const override { return cursorLock_; }
    void SetCursorLock(CursorLockMode mode) override { cursorLock_ = mode; }

private:
    int width_ = 1920;
    int height_ = 1080;
    float dpi_ = 0.0f;
    double refreshRate_ = 60.0;
    std::optional<ScreenOrientation> orientation_;
    std::vector<Resolution> resolutions_;
    std::optional<glm::vec4> safeArea_;
    FullScreenMode mode_ = FullScreenMode::Windowed;
    glm::ivec2 position_{0, 0};
    bool borderless_ = false;
    int vSyncCount_ = 1;
    int targetFrameRate_ = -1;
    bool cursorVisible_ = true;
    CursorLockMode cursorLock_ = CursorLockMode::None;
};

// Throws ArgumentOutOfRangeError ("count") outside 0..4; shared by every display.
void CheckVSyncCount(int count);

} // namespace engine

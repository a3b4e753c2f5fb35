// The screen and the window, on the renderer's display (engine/window/display.hpp).
//
// The native resolution is the last of the display's supported resolutions
// (they are listed smallest first). Resolution scales compare the current
// size with it per axis: current / native, 0 when the native size is 0,
// never above 1; "Screen.ResolutionScale" is the mean of the two axes.
// Writing a scale sets floor(native × scale) per axis through
// "Screen.SetResolution". Sizes outside 1 to the most the display and the
// GPU take (the largest of the display's modes, when it lists any, and the
// GPU's largest render target, kHeadlessMaxSize without a GPU), refresh
// rates outside 0 to kMaxRefreshRate, and scales that are not finite
// numbers, are refused with an argument error naming the range before
// anything changes.
//
// "Screen.FullScreenDelayed" takes effect after the current frame
// (DelayedAction::AfterFrame). "Screen.SetPosition" fails with the window
// placement's own error where windows cannot be moved. "Screen.DpiExtended"
// is the reported density; where the platform reports none it fails as not
// supported, as this platform has no second source of display metrics.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/console/command_set.hpp"
#include "engine/window/display.hpp"

template <>
struct engine::console::ArgumentTypeName<engine::Resolution> {
    static std::string Name() { return "Resolution"; }
};
// "1920 x 1080 @ 60Hz"
template <>
struct engine::console::ValueFormatter<engine::Resolution> {
    static std::string Format(const engine::Resolution& resolution);
};

namespace veltrane::extensions::console {

class ScreenCommands {
public:
    static constexpr std::string_view TypeName = "ScreenCommands";
    // The longest side of a window with no GPU to ask (headless): what
    // current desktop GPUs take, and more than any display shows.
    static constexpr int kHeadlessMaxSize = 16384;
    static constexpr double kMaxRefreshRate = 1000.0;

    [[nodiscard]] static int TargetFrameRate();
    static void SetTargetFrameRate(int value);
    static void SetNativeTargetFrameRate();
    [[nodiscard]] static bool FullScreen();
    static void SetFullScreen(bool value);
    static void SetFullScreenDelayed(bool value);
    [[nodiscard]] static int FullScreenMode();
    static void SetFullScreenMode(int value);

    [[nodiscard]] static engine::Resolution GetResolution();
    [[nodiscard]] static std::vector<engine::Resolution> GetResolutions();
    // Throws InvalidOperationError when the display lists no resolutions.
    [[nodiscard]] static engine::Resolution GetNativeResolution();
    [[nodiscard]] static float ResolutionScale();
    static void SetResolutionScale(float value);
    [[nodiscard]] static glm::vec2 ResolutionScale2();
    static void SetResolutionScale2(glm::vec2 value);

    // Keeps the full-screen mode and the refresh rate.
    static void SetResolution(int width, int height);
    static void SetResolution(int width, int height, bool fullscreen, int refreshRate);
    // The supported resolution at `index`, keeping the full-screen mode.
    static void SetResolution(int index);
    static void SetNativeResolution();
    [[nodiscard]] static double RefreshRate();
    static void SetRefreshRate(double value);

    static void SetPosition(int posX, int posY);
    static void SetBorder(bool value);
    [[nodiscard]] static float Dpi();
    [[nodiscard]] static float DpiExtended();
    [[nodiscard]] static float Brightness();
    [[nodiscard]] static std::vector<glm::vec4> Cutouts();
    [[nodiscard]] static glm::vec4 SafeArea();

    static void DescribeCommands(engine::console::CommandSetBuilder<ScreenCommands>& c);
};

} // namespace veltrane::extensions::console

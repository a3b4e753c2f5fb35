#include "foundation/console/screen_commands.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>
#include <glm/common.hpp>

#include "engine/console/value_text.hpp"
#include "foundation/commandline/display_extensions.hpp"
#include "foundation/console/setting_command_support.hpp"
#include "foundation/errors.hpp"
#include "foundation/routines/delayed_action.hpp"

// Defined outside the veltrane namespace because a member of an engine::console template
// specialization can't be defined from inside an unrelated namespace. It gives resolutions their
// console text, in the form "width x height @ rateHz".
std::string engine::console::ValueFormatter<engine::Resolution>::Format(const engine::Resolution& resolution) {
    return fmt::format("{} x {} @ {}Hz", resolution.width, resolution.height,
                       engine::console::detail::FormatFloat(resolution.refreshRate, false));
}

namespace veltrane::extensions::console {

using SettingCommandSupport::CurrentDisplay;

namespace {

// Relies on the order of the display's list: the last entry counts as native. An empty list gives
// nullopt, which callers either tolerate or turn into an error through RequireNative.
std::optional<engine::Resolution> Native(const engine::Display& display) {
    const std::vector<engine::Resolution> all = display.Resolutions();
    if (all.empty()) return std::nullopt;
    return all.back();
}

// Share of the native size in use, held within 0 to 1: 960 of 1920 gives 0.5, and 2560 of 1920
// gives 1. A native size of 0 gives 0 instead of a division by zero.
float AxisRatio(int current, int native) {
    if (native == 0) return 0.0f;
    const float ratio = static_cast<float>(current) / static_cast<float>(native);
    return ratio < 0.0f ? 0.0f : std::min(ratio, 1.0f);
}

// Reading a scale must work even when no resolutions are listed, so a default Resolution stands in
// here, whereas the setters call RequireNative and throw.
glm::vec2 Ratios() {
    const engine::Display& display = CurrentDisplay();
    const engine::Resolution native = Native(display).value_or(engine::Resolution{});
    const engine::Resolution current = display.CurrentResolution();
    return {AxisRatio(current.width, native.width), AxisRatio(current.height, native.height)};
}

// floor(native × scale) as a size, refusing what is not a usable size.
int ScaledSize(int native, float scale, std::string_view parameter, std::string_view text) {
    // Computed in double and range-checked before the cast, since converting an out-of-range
    // double to int is undefined. 1080 at 0.5 gives 540; 1080 at 0.0005 gives 0.54, floors to 0
    // and is refused. The isfinite test is needed for NaN, which would pass both comparisons.
    const double size = std::floor(static_cast<double>(native) * static_cast<double>(scale));
    if (!std::isfinite(size) || size < 1.0 || size > std::numeric_limits<int>::max())
        throw ArgumentOutOfRangeError(std::string(parameter), std::string(text),
                                      "The scale must give a size of at least 1 pixel.");
    return static_cast<int>(size);
}

// The largest window the display and the GPU can take, per axis: the
// largest of the display's modes (when it lists any) and the longest side of
// a render target (the headless limit without a GPU).
glm::ivec2 LargestSize() {
    const engine::RenderSystem& renderer = SettingCommandSupport::CurrentRenderer();
    const int gpu = renderer.ApiInfo().maxTextureSize > 0 ? renderer.ApiInfo().maxTextureSize
                                                          : ScreenCommands::kHeadlessMaxSize;
    glm::ivec2 display{0, 0};
    for (const engine::Resolution& mode : renderer.GetDisplay().Resolutions())
        display = glm::max(display, glm::ivec2(mode.width, mode.height));
    return {display.x > 0 ? std::min(gpu, display.x) : gpu, display.y > 0 ? std::min(gpu, display.y) : gpu};
}

void CheckAxis(int size, int largest, const char* parameter, std::string_view what) {
    if (size < 1 || size > largest)
        throw ArgumentOutOfRangeError(parameter, std::to_string(size),
                                      fmt::format("The {} must be from 1 to {} pixels, the most the display and the GPU "
                                                  "take.",
                                                  what, largest));
}

void CheckSize(int width, int height) {
    const glm::ivec2 largest = LargestSize();
    CheckAxis(width, largest.x, "width", "width");
    CheckAxis(height, largest.y, "height", "height");
}

void CheckRefreshRate(double hertz, const char* parameter) {
    if (!(hertz >= 0.0 && hertz <= ScreenCommands::kMaxRefreshRate))
        throw ArgumentOutOfRangeError(parameter, engine::console::FormatValue(hertz),
                                      fmt::format("The refresh rate must be from 1 to {} Hz, or 0 to keep the current one.",
                                                  ScreenCommands::kMaxRefreshRate));
}

// For callers that can't go on without a native size; it turns the empty result of Native into an
// exception.
engine::Resolution RequireNative(const engine::Display& display) {
    if (auto native = Native(display)) return *native;
    throw InvalidOperationError("The display lists no resolutions");
}

} // namespace

int ScreenCommands::TargetFrameRate() { return CurrentDisplay().TargetFrameRate(); }
void ScreenCommands::SetTargetFrameRate(int value) { CurrentDisplay().SetTargetFrameRate(value); }

void ScreenCommands::SetNativeTargetFrameRate() {
    engine::Display& display = CurrentDisplay();
    const std::optional<engine::Resolution> native = Native(display);
    // Falls back to the current refresh rate when no resolutions are listed. The rate is rounded
    // to the nearest whole number below, so 59.94 Hz becomes a target of 60 where a plain cast
    // would give 59.
    const double hertz = native ? native->refreshRate : display.CurrentResolution().refreshRate;
    display.SetTargetFrameRate(static_cast<int>(std::lround(hertz)));
}

bool ScreenCommands::FullScreen() { return CurrentDisplay().IsFullScreen(); }
void ScreenCommands::SetFullScreen(bool value) { CurrentDisplay().SetFullScreen(value); }

void ScreenCommands::SetFullScreenDelayed(bool value) {
    // The value is copied into the callback, which outlives this call, and the display is looked
    // up when the callback runs, so no reference to it is held across the frame.
    DelayedAction::AfterFrame([value] { CurrentDisplay().SetFullScreen(value); });
}

int ScreenCommands::FullScreenMode() { return static_cast<int>(CurrentDisplay().GetFullScreenMode()); }

void ScreenCommands::SetFullScreenMode(int value) {
    // Guards the cast to the enum; the accepted numbers are those listed in the command's
    // description.
    if (value < 0 || value > 3) throw ArgumentOutOfRangeError("value", std::to_string(value));
    CurrentDisplay().SetFullScreenMode(static_cast<engine::FullScreenMode>(value));
}

engine::Resolution ScreenCommands::GetResolution() { return CurrentDisplay().CurrentResolution(); }
std::vector<engine::Resolution> ScreenCommands::GetResolutions() { return CurrentDisplay().Resolutions(); }
engine::Resolution ScreenCommands::GetNativeResolution() { return RequireNative(CurrentDisplay()); }

// The mean of both axes: 960 x 1080 on a native 1920 x 1080 gives (0.5 + 1) / 2 = 0.75. Writing
// 0.75 back would set 1440 x 810, so a reading restores the size only when both axes share one
// ratio.
float ScreenCommands::ResolutionScale() {
    const glm::vec2 ratios = Ratios();
    return (ratios.x + ratios.y) / 2.0f;
}

void ScreenCommands::SetResolutionScale(float value) {
    const engine::Resolution native = RequireNative(CurrentDisplay());
    const std::string text = engine::console::FormatValue(value);
    // Both sizes are worked out before anything is applied, so a scale refused for the height
    // leaves the display unchanged.
    const int width = ScaledSize(native.width, value, "value", text);
    const int height = ScaledSize(native.height, value, "value", text);
    SetResolution(width, height);
}

glm::vec2 ScreenCommands::ResolutionScale2() { return Ratios(); }

void ScreenCommands::SetResolutionScale2(glm::vec2 value) {
    const engine::Resolution native = RequireNative(CurrentDisplay());
    // The text holds the whole pair, so an error on either axis shows the value as a unit. At
    // (0.5, 1) a native 1920 x 1080 becomes 960 x 1080.
    const std::string text = engine::console::FormatValue(value);
    const int width = ScaledSize(native.width, value.x, "value", text);
    const int height = ScaledSize(native.height, value.y, "value", text);
    SetResolution(width, height);
}

void ScreenCommands::SetResolution(int width, int height) {
    CheckSize(width, height);
    engine::Display& display = CurrentDisplay();
    display.SetResolution(width, height, display.GetFullScreenMode(), display.CurrentResolution().refreshRate);
}

void ScreenCommands::SetResolution(int width, int height, bool fullscreen, int refreshRate) {
    CheckSize(width, height);
    CheckRefreshRate(refreshRate, "refreshRate");
    engine::Display& display = CurrentDisplay();
    // Full screen keeps the kind of full screen in use.
    const engine::FullScreenMode mode = !fullscreen ? engine::FullScreenMode::Windowed
                                        : display.IsFullScreen() ? display.GetFullScreenMode()
                                                                 : engine::FullScreenMode::FullScreenWindow;
    display.SetResolution(width, height, mode, refreshRate);
}

void ScreenCommands::SetResolution(int index) {
    engine::Display& display = CurrentDisplay();
    const std::vector<engine::Resolution> all = display.Resolutions();
    if (index < 0 || static_cast<std::size_t>(index) >= all.size()) throw RangeError(index, all.size());
    const engine::Resolution& chosen = all[static_cast<std::size_t>(index)];
    CheckSize(chosen.width, chosen.height);
    display.SetResolution(chosen.width, chosen.height, display.GetFullScreenMode(), chosen.refreshRate);
}

// Takes the native refresh rate as well as the size, unlike a scale of 1, which keeps the current
// rate.
void ScreenCommands::SetNativeResolution() {
    engine::Display& display = CurrentDisplay();
    const engine::Resolution native = RequireNative(display);
    display.SetResolution(native.width, native.height, display.GetFullScreenMode(), native.refreshRate);
}

double ScreenCommands::RefreshRate() { return CurrentDisplay().CurrentResolution().refreshRate; }

void ScreenCommands::SetRefreshRate(double value) {
    if (value == 0.0) throw ArgumentOutOfRangeError("value", "0", "The refresh rate must be above 0.");
    CheckRefreshRate(value, "value");
    engine::Display& display = CurrentDisplay();
    const engine::Resolution current = display.CurrentResolution();
    display.SetResolution(current.width, current.height, display.GetFullScreenMode(), value);
}

void ScreenCommands::SetPosition(int posX, int posY) {
    engine::Display& display = CurrentDisplay();
    // Support is tested before the move, so an unsupported platform gives an error naming it
    // instead of a call to SetWindowPosition.
    if (!display.SupportsWindowPosition())
        throw WindowPositionNotSupported(display.PlatformName(), DisplayExtensions::WINDOW_POSITION_PLATFORM_NAME);
    display.SetWindowPosition(posX, posY);
}

// The display's flag has the opposite sense, hence the negation: true here means borderless false.
void ScreenCommands::SetBorder(bool value) { CurrentDisplay().SetBorderless(!value); }

float ScreenCommands::Dpi() { return CurrentDisplay().Dpi(); }

// Differs from Dpi in how it treats an unknown density: Dpi returns the display's number as it is,
// while this throws unless it is above 0.
float ScreenCommands::DpiExtended() {
    const float dpi = CurrentDisplay().Dpi();
    if (dpi > 0.0f) return dpi;
    throw NotSupportedError("Screen.DpiExtended: the display reports no density and this platform has no other display metrics");
}

float ScreenCommands::Brightness() { return CurrentDisplay().Brightness(); }
std::vector<glm::vec4> ScreenCommands::Cutouts() { return CurrentDisplay().Cutouts(); }
glm::vec4 ScreenCommands::SafeArea() { return CurrentDisplay().SafeArea(); }

void ScreenCommands::DescribeCommands(engine::console::CommandSetBuilder<ScreenCommands>& c) {
    using Self = ScreenCommands;
    // SetResolution is registered three times, and each cast selects one overload, as the bare
    // name would be ambiguous. FullScreenDelayed reads through the FullScreen getter, so it shows
    // the present state until a delayed write has run. Properties given one function have no
    // setter.
    c.Prefix("Screen")
        .Property("TargetFrameRate", &Self::TargetFrameRate, &Self::SetTargetFrameRate)
        .Method("SetNativeTargetFrameRate", &Self::SetNativeTargetFrameRate)
        .Description("Sets the target frame rate to the native resolution's refresh rate")
        .Property("FullScreen", &Self::FullScreen, &Self::SetFullScreen)
        .Property("FullScreenDelayed", &Self::FullScreen, &Self::SetFullScreenDelayed)
        .Description("Like FullScreen; a write takes effect after the current frame")
        .Property("FullScreenMode", &Self::FullScreenMode, &Self::SetFullScreenMode)
        .Description("ExclusiveFullScreen: 0\nFullScreenWindow: 1\nMaximizedWindow: 2\nWindowed: 3")
        .Property("GetResolution", &Self::GetResolution)
        .Property("GetResolutions", &Self::GetResolutions)
        .Property("GetNativeResolution", &Self::GetNativeResolution)
        .Property("ResolutionScale", &Self::ResolutionScale, &Self::SetResolutionScale)
        .Description("One scale for both axes relative to the native resolution")
        .Property("ResolutionScale2", &Self::ResolutionScale2, &Self::SetResolutionScale2)
        .Description("A scale per axis relative to the native resolution")
        .Method("SetResolution", static_cast<void (*)(int, int)>(&Self::SetResolution), {"width", "height"})
        .Description("Keeps the full-screen state and the refresh rate")
        .Method("SetResolution", static_cast<void (*)(int, int, bool, int)>(&Self::SetResolution),
                {"width", "height", "fullscreen", "refreshRate"})
        .Method("SetResolution", static_cast<void (*)(int)>(&Self::SetResolution), {"index"})
        .Description("The supported resolution at that position, keeping the full-screen state")
        .Method("SetNativeResolution", &Self::SetNativeResolution)
        .Property("RefreshRate", &Self::RefreshRate, &Self::SetRefreshRate)
        .Description("A write keeps the current size and full-screen state")
        .Method("SetPosition", &Self::SetPosition, {"posX", "posY"})
        .Method("SetBorder", &Self::SetBorder, {"value"})
        .Description("A framed window when true, frameless when false")
        .Property("Dpi", &Self::Dpi)
        .Property("DpiExtended", &Self::DpiExtended)
        .Property("Brightness", &Self::Brightness)
        .Property("Cutouts", &Self::Cutouts)
        .Property("SafeArea", &Self::SafeArea);
}

} // namespace veltrane::extensions::console

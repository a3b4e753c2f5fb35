/*
 * Stands in for a window by logging each request, with the full-screen mode as the one piece of
 * state it keeps.
 */
#include "foundation/commandline/headless_display_placement.hpp"

#include <string_view>

#include <fmt/format.h>

#include "engine/log/log.hpp"

namespace veltrane {

namespace {
void Ignored(std::string_view what) { engine::Log::Info(fmt::format("[Display] No window to apply {} to", what)); }
} // namespace

void HeadlessDisplayPlacement::SetFullScreenMode(FullScreenMode mode) {
    // Stored although nothing is shown, because IsFullScreen answers from it and the start-up
    // position step depends on that answer.
    mode_ = mode;
    Ignored(fmt::format("full-screen mode {}", engine::EnumName(mode)));
}

// The initial Windowed mode gives false, as does a maximised window.
bool HeadlessDisplayPlacement::IsFullScreen() const {
    return mode_ == FullScreenMode::ExclusiveFullScreen || mode_ == FullScreenMode::FullScreenWindow;
}

// DisplayExtensions::SetPosition throws before getting here, since SupportsWindowPosition is
// false; only a direct call logs this.
void HeadlessDisplayPlacement::SetPosition(int x, int y, int resX, int resY) {
    Ignored(fmt::format("window position ({}, {}) size ({}, {})", x, y, resX, resY));
}

void HeadlessDisplayPlacement::SetBorderless(bool borderless) {
    Ignored(borderless ? "borderless window" : "bordered window");
}

void HeadlessDisplayPlacement::SetFramelessWindow() { Ignored("frameless window"); }
void HeadlessDisplayPlacement::SetFramedWindow() { Ignored("framed window"); }
void HeadlessDisplayPlacement::MinimizeWindow() { Ignored("minimise"); }
void HeadlessDisplayPlacement::MaximizeWindow() { Ignored("maximise"); }
void HeadlessDisplayPlacement::RestoreWindow() { Ignored("restore"); }

} // namespace veltrane

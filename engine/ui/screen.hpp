// What the interface needs to know about the screen: its size in pixels and
// its density. The window backend supplies it (UiSystem::SetScreenSource);
// headless runs see the exhibit's screen, 1920 x 1080 at 96 dots per inch.
#pragma once

namespace engine::ui {

struct ScreenInfo {
    int width = 1920;
    int height = 1080;
    float dpi = 96.0f; // 0 when the platform does not say

    friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};

} // namespace engine::ui

// OnScreenKeyboard: how much of the screen the system's on-screen keyboard
// covers, for panels that must stay above it (keyboard_padding.hpp).
//
// Units are screen pixels from the bottom-left corner. The keyboard's
// height comes from the platform's height source; where the system reports
// no keyboard (the exhibit's Linux touch screens, headless runs) there is
// none, and the height is 0. A platform backend that can measure its
// keyboard installs a source; a source that fails is logged as an error
// with its full text and counts as 0.
//
// Console: ".Area" shows the covered rectangle. Main thread only.
#pragma once

#include <functional>

#include "engine/console/command_set.hpp"
#include "engine/ui/rect.hpp"

namespace project {

class OnScreenKeyboard {
public:
    // The keyboard's height in screen pixels; with `includeInputField`, the
    // system's text strip above the keys counts too.
    using HeightSource = std::function<float(bool includeInputField)>;

    OnScreenKeyboard() = delete;

    // The rectangle the keyboard covers: (0, 0, screen width, height with
    // the text strip); the screen of the current engine's interface, or the
    // exhibit's 1920 x 1080 without one.
    [[nodiscard]] static engine::ui::Rect area();
    // The keyboard's height in screen pixels: 0 with no source, or when the
    // source fails or reports no keyboard.
    [[nodiscard]] static float GetAndroidKeyboardHeight(bool includeInputField);

    // Installs the platform's source; an empty one restores "no keyboard".
    static void SetHeightSource(HeightSource source);

    static void DescribeCommands(engine::console::CommandSetBuilder<OnScreenKeyboard>& c);
};

} // namespace project

// Turns the frame's keyboard input (engine/input/input_event.hpp) into the
// console window's keys and text. Only key and text events count: pointer,
// touch and scroll events are passed over, so nothing a visitor does on the
// touch screen reaches the console, let alone opens it.
//
//   toggle key (Backquote by default)  Toggle; the character it types is dropped
//   Escape                             Close
//   Enter, keypad Enter                Submit
//   Up / Down                          history
//   Tab                                completion
//   Page Up / Page Down                scroll-back
//   Backspace, Delete, Left, Right, Home, End   editing
// Auto-repeated keys repeat, except the toggle key.
#pragma once

#include <span>

#include "engine/console/console_window_model.hpp"
#include "engine/input/input_event.hpp"

namespace engine::console {

class ConsoleKeyboard {
public:
    explicit ConsoleKeyboard(Key toggleKey = Key::Backquote) : toggleKey_(toggleKey) {}

    [[nodiscard]] Key ToggleKey() const noexcept { return toggleKey_; }

    void Feed(ConsoleWindowModel& window, std::span<const InputEvent> events);

private:
    Key toggleKey_;
    bool dropNextText_ = false; // the toggle key's own character
};

} // namespace engine::console

/*
 * Translates raw input events into console window actions: key presses become ConsoleKey commands,
 * and text events are passed on as typed text. The toggle key needs care, since its press may also
 * produce a character.
 */
#include "engine/console/console_keyboard.hpp"

#include <optional>

namespace engine::console {

namespace {

std::optional<ConsoleKey> KeyFor(Key key) {
    switch (key) {
    case Key::Escape: return ConsoleKey::Close;
    case Key::Enter:
    case Key::KeypadEnter: return ConsoleKey::Submit;
    case Key::Up: return ConsoleKey::HistoryPrevious;
    case Key::Down: return ConsoleKey::HistoryNext;
    case Key::Tab: return ConsoleKey::Complete;
    case Key::PageUp: return ConsoleKey::ScrollUp;
    case Key::PageDown: return ConsoleKey::ScrollDown;
    case Key::Backspace: return ConsoleKey::Backspace;
    case Key::Delete: return ConsoleKey::Delete;
    case Key::Left: return ConsoleKey::CaretLeft;
    case Key::Right: return ConsoleKey::CaretRight;
    case Key::Home: return ConsoleKey::Home;
    case Key::End: return ConsoleKey::End;
    // Other keys have no action of their own; what they type arrives as text events.
    default: return std::nullopt;
    }
}

} // namespace

void ConsoleKeyboard::Feed(ConsoleWindowModel& window, std::span<const InputEvent> events) {
    for (const InputEvent& event : events) {
        if (event.type == InputEventType::KeyDown) {
            if (event.key == toggleKey_) {
                // Holding the key down toggles once, but its repeats still have their text dropped
                // below.
                if (!event.repeat) window.OnKey(ConsoleKey::Toggle);
                // A member rather than a local, so the text is dropped even when it arrives in a
                // later Feed call.
                dropNextText_ = true;
                continue;
            }
            // If the toggle key produced no text, the next key press clears the flag, so that
            // key's character is not lost.
            dropNextText_ = false;
            if (const std::optional<ConsoleKey> key = KeyFor(event.key)) window.OnKey(*key);
        } else if (event.type == InputEventType::Text) {
            if (dropNextText_) {
                dropNextText_ = false;
                continue;
            }
            window.OnText(event.Text());
        }
    }
}

} // namespace engine::console

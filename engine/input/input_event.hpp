// Pointer and keyboard input, gathered once per frame into a small queue that
// the interface toolkit's event system and the developer console read.
//
// Conventions:
//   - Positions are in drawable pixels (the same pixels the renderer draws),
//     origin at the BOTTOM-LEFT corner of the window, y UP. This is the space
//     of Camera::WorldToScreenPoint and Camera::PixelRect, so a touch can be
//     compared with a projected point without flipping.
//   - A pointer is the mouse (pointerId == kMousePointerId) or one finger.
//     A finger gets the lowest free id from 0 when it touches down and keeps
//     it until it lifts, so ids stay small and can index arrays. Every
//     source of fingers (the window, a TUIO touch frame) claims its ids from
//     the queue it feeds (ClaimFingerId), so two sources never share one.
//   - Every PointerDown is followed, sooner or later, by a PointerUp or a
//     PointerCancel with the same id (cancel: the window lost the pointer,
//     for example when it lost focus mid-touch).
//   - Mouse moves without a pressed button are PointerMove events with
//     button None: hover. A mouse button press is a PointerDown carrying the
//     button; pressing a second button while one is held adds another
//     PointerDown/PointerUp pair for that button on the same pointer.
//   - Key events name a physical-layout-independent Key; typed characters
//     come separately as Text events (UTF-8), so the console gets "é" and
//     "Shift+2" right without decoding keys itself.
//
// The frame: events pushed before or during a frame's start (the window
// backend polls in FrameStart) become that frame's Events() once
// InputQueue::BeginFrame runs, and stay readable until the next frame's
// BeginFrame. The renderer calls BeginFrame right after the backend has
// polled. Everything here runs on the main thread; a receiver on another
// thread (TUIO) hands its events over on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class InputEventType : std::uint8_t {
    PointerDown,
    PointerMove,
    PointerUp,
    PointerCancel,
    Scroll,  // mouse wheel: `delta` in wheel steps, x right, y away from the user
    KeyDown, // `repeat` is true for auto-repeat while held
    KeyUp,
    Text,    // `Text()` holds one or more typed characters
};

enum class PointerKind : std::uint8_t { Mouse, Touch };

enum class MouseButton : std::uint8_t { None, Left, Right, Middle };

enum KeyModifier : std::uint8_t {
    kModifierShift = 1,
    kModifierControl = 2,
    kModifierAlt = 4,
    kModifierSuper = 8,
};

inline constexpr int kMousePointerId = -1;

// Keys by their place on a US layout; letters and digits by their label.
enum class Key : std::uint16_t {
    Unknown = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Enter, Tab, Backspace, Space, Delete, Insert,
    Home, End, PageUp, PageDown, Left, Right, Up, Down,
    Backquote, Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Apostrophe, Comma, Period, Slash,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftSuper, RightSuper,
    KeypadEnter,
};

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    PointerKind pointerKind = PointerKind::Mouse;
    MouseButton button = MouseButton::None; // mouse down/up: the button; otherwise None
    std::uint8_t modifiers = 0;             // KeyModifier bits held when the event happened
    bool repeat = false;                    // KeyDown from auto-repeat
    Key key = Key::Unknown;                 // KeyDown, KeyUp
    int pointerId = kMousePointerId;        // pointer events
    glm::vec2 position{0.0f};               // pointer events: pixels, bottom-left origin, y up
    glm::vec2 delta{0.0f};                  // PointerMove: since the pointer's last event; Scroll: wheel steps
    float pressure = 1.0f;                  // touch pressure 0..1 where the device reports it, else 1
    double time = 0.0;                      // seconds on the backend's clock, for double-tap timing
    std::array<char, 32> text{};            // Text: UTF-8, NUL-terminated

    [[nodiscard]] bool IsPointer() const noexcept { return type <= InputEventType::PointerCancel; }
    [[nodiscard]] std::string_view Text() const noexcept;

    // Builders for backends and tests.
    [[nodiscard]] static InputEvent Pointer(InputEventType type, int pointerId, glm::vec2 position,
                                            PointerKind kind = PointerKind::Touch);
    [[nodiscard]] static InputEvent MouseButtonEvent(InputEventType type, MouseButton button, glm::vec2 position);
    [[nodiscard]] static InputEvent KeyEvent(InputEventType type, Key key, std::uint8_t modifiers = 0);
    // Longer text is cut at the last whole UTF-8 character that fits.
    [[nodiscard]] static InputEvent TextEvent(std::string_view utf8);
};

// A pointer that is down now (a finger on the glass, or the mouse with a
// button held), as of the end of this frame's events.
struct ActivePointer {
    int pointerId = kMousePointerId;
    PointerKind kind = PointerKind::Touch;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    double pressTime = 0.0;
};

class InputQueue {
public:
    InputQueue();

    // Adds an event for the current or next frame (see the note at the top).
    void Push(const InputEvent& event);
    // Makes everything pushed since the last call this frame's events and
    // updates the pointer and key state from them.
    void BeginFrame();

    [[nodiscard]] std::span<const InputEvent> Events() const noexcept { return current_; }

    // State after this frame's events.
    [[nodiscard]] std::span<const ActivePointer> ActivePointers() const noexcept { return active_; }
    // The last position the mouse reported (hovering or not).
    [[nodiscard]] glm::vec2 MousePosition() const noexcept { return mousePosition_; }
    [[nodiscard]] bool IsKeyDown(Key key) const noexcept;

    // Forgets every event and all state (pointers, keys): for a window that
    // lost focus, or a test that starts over. Claimed finger ids stay with
    // the sources that claimed them.
    void Reset();

    // The lowest finger id no source holds, now held until released.
    [[nodiscard]] int ClaimFingerId();
    // Gives an id back; one not held is ignored.
    void ReleaseFingerId(int id) noexcept;

private:
    void Apply(const InputEvent& event);

    std::vector<InputEvent> pending_;
    std::vector<InputEvent> current_;
    std::vector<ActivePointer> active_;
    glm::vec2 mousePosition_{0.0f};
    std::uint8_t mouseButtons_ = 0; // bit per MouseButton held
    std::array<bool, 128> keysDown_{};
    std::vector<int> claimedFingers_;
};

// The next free finger id: the lowest id from 0 not held by a finger now.
// Backends use it to turn the platform's arbitrary finger numbers into small ones.
[[nodiscard]] int LowestFreeFingerId(std::span<const int> heldIds) noexcept;

} // namespace engine

#include "engine/input/input_event.hpp"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr std::uint8_t ButtonBit(MouseButton button) noexcept {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(button));
}
} // namespace

std::string_view InputEvent::Text() const noexcept {
    return std::string_view(text.data(), ::strnlen(text.data(), text.size()));
}

InputEvent InputEvent::Pointer(InputEventType type, int pointerId, glm::vec2 position, PointerKind kind) {
    InputEvent e;
    e.type = type;
    e.pointerKind = kind;
    e.pointerId = pointerId;
    e.position = position;
    return e;
}

InputEvent InputEvent::MouseButtonEvent(InputEventType type, MouseButton button, glm::vec2 position) {
    InputEvent e = Pointer(type, kMousePointerId, position, PointerKind::Mouse);
    e.button = button;
    return e;
}

InputEvent InputEvent::KeyEvent(InputEventType type, Key key, std::uint8_t modifiers) {
    InputEvent e;
    e.type = type;
    e.key = key;
    e.modifiers = modifiers;
    return e;
}

InputEvent InputEvent::TextEvent(std::string_view utf8) {
    InputEvent e;
    e.type = InputEventType::Text;
    std::size_t length = std::min(utf8.size(), e.text.size() - 1);
    // Never split a character: back off over continuation bytes (10xxxxxx).
    if (length < utf8.size())
        while (length > 0 && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80) --length;
    std::memcpy(e.text.data(), utf8.data(), length);
    e.text[length] = '\0';
    return e;
}

InputQueue::InputQueue() {
    pending_.reserve(64);
    current_.reserve(64);
    active_.reserve(10);
    claimedFingers_.reserve(10);
}

void InputQueue::Push(const InputEvent& event) { pending_.push_back(event); }

void InputQueue::BeginFrame() {
    current_.swap(pending_);
    pending_.clear();
    for (const InputEvent& e : current_) Apply(e);
}

int InputQueue::ClaimFingerId() {
    const int id = LowestFreeFingerId(claimedFingers_);
    claimedFingers_.push_back(id);
    return id;
}

void InputQueue::ReleaseFingerId(int id) noexcept {
    if (const auto it = std::find(claimedFingers_.begin(), claimedFingers_.end(), id); it != claimedFingers_.end())
        claimedFingers_.erase(it);
}

bool InputQueue::IsKeyDown(Key key) const noexcept {
    const auto index = static_cast<std::size_t>(key);
    return index < keysDown_.size() && keysDown_[index];
}

void InputQueue::Reset() {
    pending_.clear();
    current_.clear();
    active_.clear();
    mouseButtons_ = 0;
    keysDown_.fill(false);
}

void InputQueue::Apply(const InputEvent& e) {
    const auto find = [this](int id) {
        return std::find_if(active_.begin(), active_.end(), [id](const ActivePointer& p) { return p.pointerId == id; });
    };
    switch (e.type) {
    case InputEventType::PointerDown:
        if (e.pointerKind == PointerKind::Mouse) {
            mousePosition_ = e.position;
            mouseButtons_ |= ButtonBit(e.button);
        }
        if (auto it = find(e.pointerId); it != active_.end())
            it->position = e.position; // a second mouse button on a pointer already down
        else
            active_.push_back({e.pointerId, e.pointerKind, e.position, e.position, e.time});
        break;
    case InputEventType::PointerMove:
        if (e.pointerKind == PointerKind::Mouse) mousePosition_ = e.position;
        if (auto it = find(e.pointerId); it != active_.end()) it->position = e.position;
        break;
    case InputEventType::PointerUp:
    case InputEventType::PointerCancel:
        if (e.pointerKind == PointerKind::Mouse) {
            mousePosition_ = e.position;
            mouseButtons_ = e.type == InputEventType::PointerCancel ? 0 : mouseButtons_ & ~ButtonBit(e.button);
            if (mouseButtons_ != 0) break; // another button still holds the mouse down
        }
        if (auto it = find(e.pointerId); it != active_.end()) active_.erase(it);
        break;
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
        if (const auto index = static_cast<std::size_t>(e.key); index < keysDown_.size())
            keysDown_[index] = e.type == InputEventType::KeyDown;
        break;
    case InputEventType::Scroll:
    case InputEventType::Text:
        break;
    }
}

int LowestFreeFingerId(std::span<const int> heldIds) noexcept {
    for (int id = 0;; ++id)
        if (std::find(heldIds.begin(), heldIds.end(), id) == heldIds.end()) return id;
}

} // namespace engine

/*
 * Edits one line of UTF-8 text from typed characters, keys and pointer presses, and shows it
 * through a separate label. Positions such as anchor_ and caret_ count characters and are turned
 * into byte offsets just before text_ is cut or extended; the selection is the span between them.
 * Edits finish in TextChanged, which puts the positions back in range, updates the label and then
 * tells listeners. Editing is a state between BeginEditing and EndEditing, and OnLateUpdate sends
 * caret and selection to the label while it lasts.
 */
#include "engine/ui/input_field.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/ui/raycast.hpp"
#include "engine/ui/text_positions.hpp"

namespace engine::ui {

namespace {
// A single line takes no control characters (line breaks, tabs, escapes).
std::string Printable(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        // Without the cast, a signed char would make the bytes of multi-byte characters negative
        // and drop them. They are all 0x80 or above, so such characters pass whole.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) out.push_back(c);
    }
    return out;
}
} // namespace

void InputField::Describe(TypeBuilder<InputField>& t) {
    t.Field("TextLabel", &InputField::TextLabel)
        .Field("Placeholder", &InputField::Placeholder)
        .Field("Text", &InputField::text_)
        .Field("MaxCharacters", &InputField::MaxCharacters)
        .Field("ReadOnly", &InputField::ReadOnly)
        .Field("CaretBlinkRate", &InputField::CaretBlinkRate)
        .Field("CaretWidth", &InputField::CaretWidth)
        .Field("CustomCaretColor", &InputField::CustomCaretColor)
        .Field("CaretColor", &InputField::CaretColor)
        .Field("SelectionColor", &InputField::SelectionColor)
        .Field("OnTextChanged", &InputField::OnTextChanged)
        .Field("OnEditEnded", &InputField::OnEditEnded)
        .Field("OnSubmitted", &InputField::OnSubmitted)
        .Method("SetText", &InputField::SetText)
        .Method("BeginEditing", &InputField::BeginEditing)
        .Method("EndEditing", &InputField::EndEditing);
}

int InputField::Length() const { return CharacterCount(text_); }

// The length itself is a valid position, after the last character: "abc" has positions 0 to 3.
int InputField::Clamp(int position) const { return std::clamp(position, 0, Length()); }

void InputField::SetText(const std::string& text) {
    std::string value(text);
    if (MaxCharacters > 0 && CharacterCount(value) > MaxCharacters)
        value.resize(ByteOffsetOfCharacter(value, MaxCharacters));
    // Compared after the cut, so a text that differs only beyond the limit raises no event.
    if (value == text_) return;
    text_ = std::move(value);
    TextChanged();
}

void InputField::SetSelection(int anchor, int caret) {
    anchor_ = Clamp(anchor);
    caret_ = Clamp(caret);
    ResetBlink();
}

void InputField::TextChanged() {
    anchor_ = Clamp(anchor_);
    caret_ = Clamp(caret_);
    ShowText();
    ResetBlink();
    // Invoked last, so that listeners find the positions in range and the label up to date.
    OnTextChanged.Invoke(text_);
}

void InputField::ShowText() {
    if (Label* label = TextLabel.Get()) {
        label->RichText = false;
        if (label->Text != text_) label->Text.assign(text_);
    }
    // The placeholder is enabled exactly while the text is empty.
    if (Graphic* placeholder = Placeholder.Get()) placeholder->SetEnabled(text_.empty());
}

void InputField::ResetBlink() {
    Engine* engine = GetEngine();
    // Blinking is measured from this moment, so the caret is visible right after a move or an
    // edit. The unscaled clock keeps it blinking when game time is stopped.
    blinkStart_ = engine ? engine->GetTime().UnscaledTime() : 0.0;
}

// Removes the selected characters and leaves the caret at the lower end. It does not call
// TextChanged; the caller must do so when it returns true, which lets a replacement raise one
// event instead of two.
bool InputField::DeleteSelection() {
    if (anchor_ == caret_) return false;
    const int lo = std::min(anchor_, caret_);
    const int hi = std::max(anchor_, caret_);
    const std::size_t from = ByteOffsetOfCharacter(text_, lo);
    text_.erase(from, ByteOffsetOfCharacter(text_, hi) - from);
    anchor_ = caret_ = lo;
    return true;
}

void InputField::ReplaceSelection(std::string_view utf8) {
    std::string insert = Printable(utf8);
    const bool deleted = DeleteSelection();
    if (MaxCharacters > 0) {
        // Counted after the deletion, so replaced characters free their room: with a limit of 5,
        // two characters of "hello" selected and "abc" inserted, the room is 2 and "ab" goes in.
        // The max covers a text that is already over the limit.
        const int room = std::max(0, MaxCharacters - Length());
        if (CharacterCount(insert) > room) insert.resize(ByteOffsetOfCharacter(insert, room));
    }
    if (insert.empty()) {
        if (deleted) TextChanged();
        return;
    }
    text_.insert(ByteOffsetOfCharacter(text_, caret_), insert);
    caret_ = anchor_ = caret_ + CharacterCount(insert);
    TextChanged();
}

// ReadOnly is tested here and not in ReplaceSelection, which changes the text regardless.
void InputField::TypeText(std::string_view utf8) {
    if (ReadOnly) return;
    ReplaceSelection(utf8);
}

void InputField::PressKey(Key key, std::uint8_t modifiers) {
    const bool shift = (modifiers & kModifierShift) != 0;
    const bool control = (modifiers & kModifierControl) != 0;
    auto moveTo = [&](int position) {
        caret_ = Clamp(position);
        // With shift the anchor stays behind, and so the selection grows or shrinks with the
        // caret.
        if (!shift) anchor_ = caret_;
        ResetBlink();
    };
    switch (key) {
    case Key::Backspace:
    case Key::Delete: {
        if (ReadOnly) return;
        if (!DeleteSelection()) {
            // The index of the character to remove: the one before the caret or the one after it.
            // Backspace at the start gives -1 and Delete at the end gives Length(), and both
            // return without an event.
            const int at = key == Key::Backspace ? caret_ - 1 : caret_;
            if (at < 0 || at >= Length()) return;
            const std::size_t from = ByteOffsetOfCharacter(text_, at);
            text_.erase(from, ByteOffsetOfCharacter(text_, at + 1) - from);
            caret_ = anchor_ = at;
        }
        TextChanged();
        return;
    }
    case Key::Left:
        // Without shift, a selection collapses to its edge and the caret takes no further step:
        // from 2 to 5, Left goes to 2 and Right to 5.
        if (!shift && anchor_ != caret_) moveTo(std::min(anchor_, caret_));
        else moveTo(caret_ - 1);
        return;
    case Key::Right:
        if (!shift && anchor_ != caret_) moveTo(std::max(anchor_, caret_));
        else moveTo(caret_ + 1);
        return;
    case Key::Home:
        moveTo(0);
        return;
    case Key::End:
        moveTo(Length());
        return;
    case Key::A:
        if (control) {
            anchor_ = 0;
            caret_ = Length();
        }
        return;
    case Key::Enter:
    case Key::KeypadEnter:
        // Comes before EndEditing, so submit listeners run while the field is still being edited,
        // and OnEditEnded follows.
        OnSubmitted.Invoke(text_);
        EndEditing();
        return;
    case Key::Escape:
        EndEditing();
        return;
    default:
        return;
    }
}

void InputField::BeginEditing() {
    // A press and a selection can both lead here; the second call changes nothing.
    if (editing_ || !IsInteractable()) return;
    editing_ = true;
    ResetBlink();
}

void InputField::EndEditing() {
    if (!editing_) return;
    // Cleared before the event, so a further EndEditing, for example from a listener, returns at
    // once and OnEditEnded is invoked once per edit.
    editing_ = false;
    anchor_ = caret_;
    if (Label* label = TextLabel.Get()) label->SetDecoration(std::nullopt);
    OnEditEnded.Invoke(text_);
}

void InputField::OnTextTyped(std::string_view utf8) {
    if (editing_) TypeText(utf8);
}

void InputField::OnKeyPressed(Key key, std::uint8_t modifiers) {
    if (editing_) PressKey(key, modifiers);
}

void InputField::OnPointerPressed(PointerEvent& pointer) {
    Selectable::OnPointerPressed(pointer);
    if (!IsInteractable()) return;
    BeginEditing();
    Label* label = TextLabel.Get();
    glm::vec2 local;
    // local is read only when the conversion succeeds. Its x is enough because the text is a
    // single line.
    if (label && ScreenPointToLocal(*label, pointer.position, local)) SetCaret(label->BoundaryNearest(local.x));
}

void InputField::OnSelected() {
    Selectable::OnSelected();
    BeginEditing();
}

void InputField::OnDeselected() {
    Selectable::OnDeselected();
    EndEditing();
}

// text_ is bound directly in Describe, without SetText, so the positions are checked against it
// here; OnCreate then brings the label in line.
void InputField::OnAfterLoad() {
    anchor_ = Clamp(anchor_);
    caret_ = Clamp(caret_);
}

void InputField::OnCreate() {
    Selectable::OnCreate();
    ShowText();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    EndEditing();
}

void InputField::OnLateUpdate() {
    Selectable::OnLateUpdate();
    // A field switched off mid-edit stops taking text.
    if (editing_ && !IsInteractable()) EndEditing();
    Label* label = TextLabel.Get();
    if (!label || !editing_) return;
    Engine* engine = GetEngine();
    const double now = engine ? engine->GetTime().UnscaledTime() : 0.0;
    // A rate of 0.5 shows the caret for 0.5 seconds and hides it for 0.5: 1.2 seconds after the
    // reset the remainder is 0.2 and it shows, at 0.7 it does not. A rate of zero or less keeps it
    // on and skips fmod with a zero divisor.
    const bool caretShown = CaretBlinkRate <= 0.0f || std::fmod(now - blinkStart_, 2.0 * CaretBlinkRate) < CaretBlinkRate;
    TextDecoration decoration;
    decoration.caret = caretShown ? caret_ : -1;
    decoration.selectionBegin = std::min(anchor_, caret_);
    decoration.selectionEnd = std::max(anchor_, caret_);
    decoration.caretWidth = CaretWidth;
    decoration.caretColor = CustomCaretColor ? CaretColor : label->GetColor();
    decoration.selectionColor = SelectionColor;
    label->SetDecoration(decoration);
}

} // namespace engine::ui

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
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) out.push_back(c);
    }
    return out;
}
} // namespace

void InputField::Describe(TypeBuilder<InputField>& t) {
    t.Field("TextComponent", &InputField::TextComponent)
        .Field("Placeholder", &InputField::Placeholder)
        .Field("Text", &InputField::text_)
        .Field("CharacterLimit", &InputField::CharacterLimit)
        .Field("ReadOnly", &InputField::ReadOnly)
        .Field("CaretBlinkRate", &InputField::CaretBlinkRate)
        .Field("CaretWidth", &InputField::CaretWidth)
        .Field("CustomCaretColor", &InputField::CustomCaretColor)
        .Field("CaretColor", &InputField::CaretColor)
        .Field("SelectionColor", &InputField::SelectionColor)
        .Field("OnValueChanged", &InputField::OnValueChanged)
        .Field("OnEndEdit", &InputField::OnEndEdit)
        .Field("OnSubmit", &InputField::OnSubmit)
        .Method("SetText", &InputField::SetText)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

int InputField::Length() const { return CharacterCount(text_); }

int InputField::Clamp(int position) const { return std::clamp(position, 0, Length()); }

void InputField::SetText(const std::string& text) {
    std::string value(text);
    if (CharacterLimit > 0 && CharacterCount(value) > CharacterLimit)
        value.resize(ByteOffsetOfCharacter(value, CharacterLimit));
    if (value == text_) return;
    text_ = std::move(value);
    TextChanged();
}

void InputField::SetCaretPosition(int position) {
    focus_ = anchor_ = Clamp(position);
    ResetBlink();
}

void InputField::SetSelectionAnchorPosition(int position) { anchor_ = Clamp(position); }

void InputField::SetSelectionFocusPosition(int position) {
    focus_ = Clamp(position);
    ResetBlink();
}

void InputField::TextChanged() {
    anchor_ = Clamp(anchor_);
    focus_ = Clamp(focus_);
    ShowText();
    ResetBlink();
    OnValueChanged.Invoke(text_);
}

void InputField::ShowText() {
    if (Label* label = TextComponent.Get()) {
        label->RichText = false;
        if (label->Text != text_) label->Text.assign(text_);
    }
    if (Graphic* placeholder = Placeholder.Get()) placeholder->SetEnabled(text_.empty());
}

void InputField::ResetBlink() {
    Engine* engine = GetEngine();
    blinkStart_ = engine ? engine->GetTime().UnscaledTime() : 0.0;
}

bool InputField::DeleteSelection() {
    if (anchor_ == focus_) return false;
    const int lo = std::min(anchor_, focus_);
    const int hi = std::max(anchor_, focus_);
    const std::size_t from = ByteOffsetOfCharacter(text_, lo);
    text_.erase(from, ByteOffsetOfCharacter(text_, hi) - from);
    anchor_ = focus_ = lo;
    return true;
}

void InputField::ReplaceSelection(std::string_view utf8) {
    std::string insert = Printable(utf8);
    const bool deleted = DeleteSelection();
    if (CharacterLimit > 0) {
        const int room = std::max(0, CharacterLimit - Length());
        if (CharacterCount(insert) > room) insert.resize(ByteOffsetOfCharacter(insert, room));
    }
    if (insert.empty()) {
        if (deleted) TextChanged();
        return;
    }
    text_.insert(ByteOffsetOfCharacter(text_, focus_), insert);
    focus_ = anchor_ = focus_ + CharacterCount(insert);
    TextChanged();
}

void InputField::ProcessText(std::string_view utf8) {
    if (ReadOnly) return;
    ReplaceSelection(utf8);
}

void InputField::ProcessKey(Key key, std::uint8_t modifiers) {
    const bool shift = (modifiers & kModifierShift) != 0;
    const bool control = (modifiers & kModifierControl) != 0;
    auto moveTo = [&](int position) {
        focus_ = Clamp(position);
        if (!shift) anchor_ = focus_;
        ResetBlink();
    };
    switch (key) {
    case Key::Backspace:
    case Key::Delete: {
        if (ReadOnly) return;
        if (!DeleteSelection()) {
            const int at = key == Key::Backspace ? focus_ - 1 : focus_;
            if (at < 0 || at >= Length()) return;
            const std::size_t from = ByteOffsetOfCharacter(text_, at);
            text_.erase(from, ByteOffsetOfCharacter(text_, at + 1) - from);
            focus_ = anchor_ = at;
        }
        TextChanged();
        return;
    }
    case Key::Left:
        if (!shift && anchor_ != focus_) moveTo(std::min(anchor_, focus_));
        else moveTo(focus_ - 1);
        return;
    case Key::Right:
        if (!shift && anchor_ != focus_) moveTo(std::max(anchor_, focus_));
        else moveTo(focus_ + 1);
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
            focus_ = Length();
        }
        return;
    case Key::Enter:
    case Key::KeypadEnter:
        OnSubmit.Invoke(text_);
        DeactivateInputField();
        return;
    case Key::Escape:
        DeactivateInputField();
        return;
    default:
        return;
    }
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    ResetBlink();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    anchor_ = focus_;
    if (Label* label = TextComponent.Get()) label->SetDecoration(std::nullopt);
    OnEndEdit.Invoke(text_);
}

void InputField::OnTextTyped(std::string_view utf8) {
    if (focused_) ProcessText(utf8);
}

void InputField::OnKeyPressed(Key key, std::uint8_t modifiers) {
    if (focused_) ProcessKey(key, modifiers);
}

void InputField::OnPointerPressed(PointerEvent& pointer) {
    Selectable::OnPointerPressed(pointer);
    if (!IsInteractable()) return;
    ActivateInputField();
    Label* label = TextComponent.Get();
    glm::vec2 local;
    if (label && ScreenPointToLocal(*label, pointer.position, local)) SetCaretPosition(label->BoundaryNearest(local.x));
}

void InputField::OnSelected() {
    Selectable::OnSelected();
    ActivateInputField();
}

void InputField::OnDeselected() {
    Selectable::OnDeselected();
    DeactivateInputField();
}

void InputField::OnAfterLoad() {
    anchor_ = Clamp(anchor_);
    focus_ = Clamp(focus_);
}

void InputField::OnCreate() {
    Selectable::OnCreate();
    ShowText();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::OnLateUpdate() {
    Selectable::OnLateUpdate();
    // A field switched off mid-edit stops taking text.
    if (focused_ && !IsInteractable()) DeactivateInputField();
    Label* label = TextComponent.Get();
    if (!label || !focused_) return;
    Engine* engine = GetEngine();
    const double now = engine ? engine->GetTime().UnscaledTime() : 0.0;
    const bool caretShown = CaretBlinkRate <= 0.0f || std::fmod(now - blinkStart_, 2.0 * CaretBlinkRate) < CaretBlinkRate;
    TextDecoration decoration;
    decoration.caret = caretShown ? focus_ : -1;
    decoration.selectionBegin = std::min(anchor_, focus_);
    decoration.selectionEnd = std::max(anchor_, focus_);
    decoration.caretWidth = CaretWidth;
    decoration.caretColor = CustomCaretColor ? CaretColor : label->GetColor();
    decoration.selectionColor = SelectionColor;
    label->SetDecoration(decoration);
}

} // namespace engine::ui

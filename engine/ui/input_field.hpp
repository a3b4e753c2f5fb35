// InputField: a single-line text field. It shows its text in a label
// (TextLabel, drawn as plain text) and, while empty, a placeholder
// graphic instead.
//
// Editing: the field is being edited (typed into) from BeginEditing, or
// from when it becomes the selection, until EndEditing or until it loses
// the selection, either of which raises OnEditEnded. While editing, the
// event system sends it typed text and keys: text replaces the selection;
// Backspace and Delete remove the selection or one character; Left/Right
// (with Shift to select), Home and End move the caret; Control+A selects
// everything; Enter raises OnSubmitted and ends editing; Escape ends
// editing. A press on the field puts the caret at the nearest character.
//
// TypeText and PressKey edit the same way whether editing or not, for
// on-screen keypads whose buttons take the selection away from the field.
//
// Positions are character indices (code points): the caret stands before
// the character of its index. The selection runs between the anchor and
// the caret; they are equal when nothing is selected. Every change of the
// text raises OnTextChanged. MaxCharacters (0 for
// none) caps the characters typed; ReadOnly stops all editing.
//
// The field's background is its target graphic (Selectable::TargetGraphic).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/event.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/pointer_event.hpp"
#include "engine/ui/selectable.hpp"

namespace engine::ui {

class InputField final : public Selectable, public KeyboardListener {
    ENGINE_OBJECT(InputField, Selectable)

public:
    Ref<Label> TextLabel;
    Ref<Graphic> Placeholder;
    int MaxCharacters = 0;
    bool ReadOnly = false;
    // Seconds the caret is shown, then hidden; 0 keeps it shown.
    float CaretBlinkRate = 0.85f;
    float CaretWidth = 1.0f;
    // Use CaretColor; otherwise the caret takes the text's colour.
    bool CustomCaretColor = false;
    Color CaretColor{0.2f, 0.2f, 0.2f, 1.0f};
    Color SelectionColor{0.66f, 0.81f, 1.0f, 0.75f};

    Event<std::string> OnTextChanged;
    Event<std::string> OnEditEnded;
    Event<std::string> OnSubmitted;

    [[nodiscard]] const std::string& Text() const noexcept { return text_; }
    // Replaces the text (cut to MaxCharacters); the caret and selection
    // are kept where they still fit.
    void SetText(const std::string& text);

    [[nodiscard]] int Caret() const noexcept { return caret_; }
    [[nodiscard]] int SelectionAnchor() const noexcept { return anchor_; }
    // Moves the caret and clears the selection.
    void SetCaret(int position) { SetSelection(position, position); }
    // Selects from `anchor` to `caret` (either way round); both are clamped
    // into the text.
    void SetSelection(int anchor, int caret);

    [[nodiscard]] bool IsEditing() const noexcept { return editing_; }
    void BeginEditing();
    void EndEditing();

    void TypeText(std::string_view utf8);
    void PressKey(Key key, std::uint8_t modifiers = 0);

    void OnTextTyped(std::string_view utf8) override;
    void OnKeyPressed(Key key, std::uint8_t modifiers) override;
    void OnPointerPressed(PointerEvent& pointer) override;
    void OnSelected() override;
    void OnDeselected() override;
    void OnCreate() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    void OnAfterLoad() override;
    static void Describe(TypeBuilder<InputField>& t);

private:
    [[nodiscard]] int Length() const;
    [[nodiscard]] int Clamp(int position) const;
    void ReplaceSelection(std::string_view utf8);
    bool DeleteSelection();
    void TextChanged();
    void ShowText();
    void ResetBlink();

    std::string text_;
    int anchor_ = 0;
    int caret_ = 0;
    bool editing_ = false;
    double blinkStart_ = 0.0;
};

} // namespace engine::ui

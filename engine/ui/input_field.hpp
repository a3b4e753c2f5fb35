// InputField: a single-line text field. It shows its text in a label
// (TextComponent, drawn as plain text) and, while empty, a placeholder
// graphic instead.
//
// Editing: the field is focused (typing into it) from ActivateInputField,
// or when it becomes the selection, until DeactivateInputField or it loses
// the selection, which raise OnEndEdit. While focused, the event system
// sends it typed text and keys: text replaces the selection; Backspace and
// Delete remove the selection or one character; Left/Right (with Shift to
// select), Home and End move the caret; Control+A selects everything;
// Enter raises OnSubmit and ends editing; Escape ends editing. A press on
// the field puts the caret at the nearest character.
//
// ProcessText and ProcessKey edit the same way whether focused or not, for
// on-screen keypads whose buttons take the selection away from the field.
//
// Positions are character indices (code points): the caret stands before
// the character of its index. The selection runs between the anchor and
// the focus (where the caret is); they are equal when nothing is selected.
// Every change of the text raises OnValueChanged. CharacterLimit (0 for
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
    Ref<Label> TextComponent;
    Ref<Graphic> Placeholder;
    int CharacterLimit = 0;
    bool ReadOnly = false;
    // Seconds the caret is shown, then hidden; 0 keeps it shown.
    float CaretBlinkRate = 0.85f;
    float CaretWidth = 1.0f;
    // Use CaretColor; otherwise the caret takes the text's colour.
    bool CustomCaretColor = false;
    Color CaretColor{0.2f, 0.2f, 0.2f, 1.0f};
    Color SelectionColor{0.66f, 0.81f, 1.0f, 0.75f};

    Event<std::string> OnValueChanged;
    Event<std::string> OnEndEdit;
    Event<std::string> OnSubmit;

    [[nodiscard]] const std::string& Text() const noexcept { return text_; }
    // Replaces the text (cut to CharacterLimit); the caret and selection
    // are kept where they still fit.
    void SetText(const std::string& text);

    [[nodiscard]] int CaretPosition() const noexcept { return focus_; }
    // Moves the caret and clears the selection.
    void SetCaretPosition(int position);
    [[nodiscard]] int SelectionAnchorPosition() const noexcept { return anchor_; }
    void SetSelectionAnchorPosition(int position);
    [[nodiscard]] int SelectionFocusPosition() const noexcept { return focus_; }
    void SetSelectionFocusPosition(int position);

    [[nodiscard]] bool IsFocused() const noexcept { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void ProcessText(std::string_view utf8);
    void ProcessKey(Key key, std::uint8_t modifiers = 0);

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
    int focus_ = 0;
    bool focused_ = false;
    double blinkStart_ = 0.0;
};

} // namespace engine::ui

#include "game/ui/keycode_panel.hpp"

#include <algorithm>
#include <chrono>

#include "engine/core/scene_object.hpp"
#include "engine/tasks/waits.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/text_positions.hpp"

namespace project::ui {

// Starts from the XOR of the lengths and ORs in the XOR of each byte pair, so the result is 0 only
// for equal texts. For "12" against "123" the lengths alone give 2 ^ 3 = 1, which no later step
// can clear.
bool PasscodeMatches(std::string_view entered, std::string_view passcode) noexcept {
    const std::size_t length = std::max(entered.size(), passcode.size());
    // Differences are gathered, never acted on, until every character has been seen.
    std::size_t difference = entered.size() ^ passcode.size();
    for (std::size_t i = 0; i < length; ++i) {
        // Past the end of the shorter text a 0 byte stands in, which keeps the loop running to the
        // longer length without reading out of bounds.
        const auto a = static_cast<unsigned char>(i < entered.size() ? entered[i] : 0);
        const auto b = static_cast<unsigned char>(i < passcode.size() ? passcode[i] : 0);
        difference |= static_cast<std::size_t>(a ^ b);
    }
    return difference == 0;
}

void KeycodePanel::Describe(engine::TypeBuilder<KeycodePanel>& t) {
    t.Field("inputField", &KeycodePanel::inputField)
        .Field("errorColor", &KeycodePanel::errorColor)
        .Field("inputFieldColor", &KeycodePanel::inputFieldColor)
        .Field("cancelButton", &KeycodePanel::cancelButton)
        .Field("joinLocalhostButton", &KeycodePanel::joinLocalhostButton)
        .Field("hostButton", &KeycodePanel::hostButton)
        .Field("buttons", &KeycodePanel::buttons)
        .Field("joinLocalhostString", &KeycodePanel::joinLocalhostString)
        .Field("Passcode", &KeycodePanel::Passcode)
        .Field("OnSuccess", &KeycodePanel::OnSuccess)
        .Field("CodeDisplay", &KeycodePanel::CodeDisplay)
        .Field("MaskCharacter", &KeycodePanel::MaskCharacter)
        .Method("ClickKey", &KeycodePanel::ClickKey)
        .Method("Backspace", &KeycodePanel::Backspace)
        .Method("Clear", &KeycodePanel::Clear)
        .Method("SetInputFieldText", &KeycodePanel::SetInputFieldText)
        .Method("Join", &KeycodePanel::Join)
        .Method("SetConnecting", &KeycodePanel::SetConnecting)
        .Method("SetNetworkServerInfo", &KeycodePanel::SetNetworkServerInfo);
}

void KeycodePanel::OnCreate() {
    if (!inputField) inputField = GetComponentInChildren<engine::ui::InputField>(true);
    if (engine::ui::Button* join = joinLocalhostButton.Get())
        if (auto* label = join->GetComponentInChildren<engine::ui::Label>(true)) joinLocalhostString = label->Text;
    if (engine::ui::InputField* field = inputField.Get()) {
        // Remembered apart from inputField, which is public and may be pointed elsewhere later;
        // OnDestroy must remove the listener from the field that received it.
        watchedField_ = field;
        textListener_ = field->OnTextChanged.AddListener([this](const std::string&) { RefreshDisplay(); });
    }
    // Passing true for the second argument also hides the cancel button at start-up.
    SetConnecting(false, true);
    RefreshDisplay();
}

void KeycodePanel::OnStart() { engine::StartRoutine(FocusFieldNextFrame(), this); }

void KeycodePanel::OnDestroy() {
    if (engine::ui::InputField* field = watchedField_.Get()) field->OnTextChanged.RemoveListener(textListener_);
}

// Waits a frame, then sets the caret and starts editing. The background colour read at the end is
// what ErrorHighlight later restores, replacing any value the scene gave.
engine::FrameRoutine KeycodePanel::FocusFieldNextFrame() {
    co_await engine::NextFrame();
    engine::ui::InputField* field = inputField.Get();
    if (!field) co_return;
    field->SetCaret(0);
    field->CaretWidth = 2.0f;
    field->CaretColor = engine::Color::Black();
    field->CustomCaretColor = true;
    field->BeginEditing();
    field->Select();
    if (engine::ui::Graphic* background = field->TargetGraphic.Get()) inputFieldColor = background->GetColor();
}

void KeycodePanel::ClickKey(const std::string& character) {
    if (engine::ui::InputField* field = inputField.Get()) field->TypeText(character);
}

void KeycodePanel::Backspace() {
    engine::ui::InputField* field = inputField.Get();
    // Goes through the field's own key handling, so the field decides what is deleted.
    if (field && !field->Text().empty()) field->PressKey(engine::Key::Backspace);
}

void KeycodePanel::Clear() {
    engine::ui::InputField* field = inputField.Get();
    if (!field || field->Text().empty()) return;
    field->SetText("");
    field->SetSelection(0, 0);
}

void KeycodePanel::SetInputFieldText(const std::string& text) {
    engine::ui::InputField* field = inputField.Get();
    if (!field) return;
    field->SetText(text);
    // Counted in characters of the text the field now holds, not in bytes of the argument, because
    // the selection is given in character positions.
    const int end = engine::ui::CharacterCount(field->Text());
    field->SetSelection(end, end);
}

void KeycodePanel::Join() {
    engine::ui::InputField* field = inputField.Get();
    // Copied, since the field is emptied before the listeners run. Without a field the entered
    // code counts as empty.
    const std::string entered = field ? field->Text() : std::string();
    if (PasscodeMatches(entered, Passcode.value)) {
        // Emptied before the event, so listeners find no code left in the field.
        SetInputFieldText("");
        OnSuccess.Invoke();
        return;
    }
    engine::StartRoutine(ErrorHighlight(std::string(WRONG_PASSCODE_TEXT), WRONG_PASSCODE_SECONDS), this);
}

// Locking stops user input only; code can still set the field's text, which ErrorHighlight relies
// on. With showCancelButton false the cancel button keeps whatever state it had.
void KeycodePanel::SetConnecting(bool isConnecting, bool showCancelButton) {
    if (showCancelButton)
        if (engine::ui::Button* cancel = cancelButton.Get()) cancel->GetSceneObject().SetActive(isConnecting);
    if (engine::ui::InputField* field = inputField.Get()) field->Interactable = !isConnecting;
    for (const engine::Ref<engine::ui::Button>& button : buttons)
        if (engine::ui::Button* b = button.Get()) b->Interactable = !isConnecting;
}

void KeycodePanel::SetNetworkServerInfo(const std::string&, int) {}

engine::FrameRoutine KeycodePanel::ErrorHighlight(std::string errorText, float timeout) {
    // Listed before the text goes into the field, so the refresh on that change finds it and shows
    // the message unmasked.
    shownErrors_.push_back(errorText);
    // Locked so that no key lands in the message; unlocked again below.
    SetConnecting(true, false);
    if (engine::ui::InputField* field = inputField.Get()) {
        field->EndEditing();
        SetInputFieldText(errorText);
    }
    SetFieldBackground(errorColor);
    // With a timeout of 0 or less this block is skipped: the message, its colour and its list
    // entry stay, while the keypad still unlocks below.
    if (timeout > 0.0f) {
        co_await engine::Delay(std::chrono::duration<double>(timeout), engine::TimeKind::Unscaled);
        // Removes one match only. If two highlights with the same text overlap, each added its own
        // entry, so the other's remains.
        shownErrors_.erase(std::find(shownErrors_.begin(), shownErrors_.end(), errorText));
        // The normal colour returns and the message goes before the unlock, so typing resumes in
        // an empty field.
        SetFieldBackground(inputFieldColor);
        SetInputFieldText("");
    }
    SetConnecting(false, false);
    if (engine::ui::InputField* field = inputField.Get()) field->BeginEditing();
}

void KeycodePanel::SetFieldBackground(const engine::Color& color) {
    if (engine::ui::InputField* field = inputField.Get())
        if (engine::ui::Graphic* background = field->TargetGraphic.Get()) background->SetColor(color);
}

// Returns the field's text as it is when it matches a listed error, and otherwise a mask of equal
// character count. Without a field the result is empty.
std::string KeycodePanel::DisplayText() const {
    const engine::ui::InputField* field = inputField.Get();
    if (!field) return {};
    const std::string& text = field->Text();
    if (!text.empty() && std::find(shownErrors_.begin(), shownErrors_.end(), text) != shownErrors_.end()) return text;
    std::string masked;
    // Counts characters rather than bytes, so a four-character entry gives four copies of
    // MaskCharacter even if some take several bytes in UTF-8.
    for (int i = engine::ui::CharacterCount(text); i > 0; --i) masked += MaskCharacter;
    return masked;
}

std::vector<std::string> KeycodePanel::KeypadKeys() const {
    std::vector<std::string> keys;
    for (const engine::Ref<engine::ui::Button>& button : buttons) {
        const engine::ui::Button* b = button.Get();
        if (!b) continue;
        for (const engine::StoredCall& call : b->OnClick.StoredCalls()) {
            const bool typesHere = call.target.Get() == this && call.method && call.method->name == "ClickKey" &&
                                   call.argument && call.method->parameters.size() == 1 &&
                                   call.method->parameters[0] == &engine::ValueTypeOf<std::string>();
            if (!typesHere) continue;
            const auto& key = *static_cast<const std::string*>(call.argument.get());
            if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        }
    }
    return keys;
}

bool KeycodePanel::CanType(std::string_view code) const {
    const std::vector<std::string> keys = KeypadKeys();
    if (keys.empty()) return true;
    // typed[i]: some run of keys types the first i characters of the code.
    std::vector<bool> typed(code.size() + 1, false);
    typed[0] = true;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (!typed[i]) continue;
        for (const std::string& key : keys)
            if (code.substr(i).starts_with(key)) typed[i + key.size()] = true;
    }
    return typed[code.size()];
}

void KeycodePanel::RefreshDisplay() {
    if (engine::ui::Label* display = CodeDisplay.Get()) display->Text = DisplayText();
}

} // namespace project::ui

// Failure messages describe what was expected and leave out what was found, so a mistyped secret
// does not reach a load error.
void engine::FieldTraits<project::ui::SecretText>::Read(project::ui::SecretText& v, const Json& j, ReadContext& ctx) {
    if (!j.is_string()) ctx.Fail(j, "expects the secret as a string in double quotes (its value is not shown here)");
    std::string value = j.get<std::string>();
    // An empty passcode would equal an empty field, and Join would then succeed with nothing
    // typed.
    if (value.empty()) ctx.Fail(j, "expects a secret that is not empty");
    v.value = std::move(value);
}

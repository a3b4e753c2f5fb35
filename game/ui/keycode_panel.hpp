// KeycodePanel: an on-screen keypad that feeds a text field and raises
// OnSuccess when the entered code equals Passcode. The staff lock screen
// (lock_screen.hpp) carries one or more of them.
//
// The keypad's buttons call ClickKey("7"), Backspace(), Clear() and Join()
// through their stored click listeners. A wrong code shows "Wrong passcode"
// in the field on errorColor for two seconds of real time (the lock screen
// pauses the game clock, so game time would never pass); the keypad takes
// no keys meanwhile, so nothing can be typed into the message.
//
// Secrets: Passcode is a SecretText, written out as "***" and never quoted
// in a load error; the comparison (PasscodeMatches) takes the same time
// wherever a guess goes wrong; nothing here logs. With CodeDisplay set, the
// entered code is shown as one MaskCharacter per character (the field's own
// label should then be left unset so the digits never reach the screen);
// error messages show as written.
//
// Start-up: when created the panel takes the first input field among its
// children if none is set and unlocks the keypad; one frame after it starts
// it puts the caret at 0 (2 units wide, opaque black), selects the field for
// typing and remembers the field's background colour as inputFieldColor.
//
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/value_type.hpp"
#include "engine/tasks/frame_routine.hpp"

namespace engine::ui {
class Button;
class InputField;
class Label;
} // namespace engine::ui

namespace project::ui {

// A text setting that must never be shown (the passcode). Scene files give
// it as a string; listings and diagnostics see "***".
struct SecretText {
    std::string value;
};

// Whether `entered` equals `passcode`, ordinal and case-sensitive. Every
// character of the longer text is looked at whatever the contents, so the
// time taken does not tell how much of a guess was right.
[[nodiscard]] bool PasscodeMatches(std::string_view entered, std::string_view passcode) noexcept;

class KeycodePanel final : public engine::Component {
    ENGINE_OBJECT(KeycodePanel, engine::Component)

public:
    static constexpr std::string_view DEFAULT_PASSCODE = "5271";
    static constexpr std::string_view WRONG_PASSCODE_TEXT = "Wrong passcode";
    static constexpr float WRONG_PASSCODE_SECONDS = 2.0f;
    // The longest passcode staff may set, in characters.
    static constexpr int MAX_PASSCODE_LENGTH = 16;

    // --- scene settings ---------------------------------------------------------
    // Shows the entered code; the first input field among the children when unset.
    engine::Ref<engine::ui::InputField> inputField;
    // The field's background while an error shows.
    engine::Color errorColor{1.0f, 0.0f, 0.0f, 1.0f};
    // The field's normal background; read from the field one frame after start.
    engine::Color inputFieldColor = engine::Color::White();
    // Shown while connecting (SetConnecting); the exhibit never connects.
    engine::Ref<engine::ui::Button> cancelButton;
    // Its label text is kept in joinLocalhostString; no part in the passcode flow.
    engine::Ref<engine::ui::Button> joinLocalhostButton;
    engine::Ref<engine::ui::Button> hostButton;
    // The keypad: made non-interactable while an error shows.
    std::vector<engine::Ref<engine::ui::Button>> buttons;
    std::string joinLocalhostString;
    // The code that unlocks; changed through the lock screen's ".Passcode".
    SecretText Passcode{std::string(DEFAULT_PASSCODE)};
    // Raised once each time the right code is entered.
    engine::Event<> OnSuccess;
    // The masked view of the entered code; may be absent.
    engine::Ref<engine::ui::Label> CodeDisplay;
    // Shown in CodeDisplay for each entered character.
    std::string MaskCharacter = "\u25CF";

    // --- operations (the keypad's buttons call these) ---------------------------
    // Types `character` into the field as a key press would.
    void ClickKey(const std::string& character);
    // Deletes as the backspace key would; nothing on an empty field.
    void Backspace();
    // Empties the field, caret and selection at 0; nothing on an empty field.
    void Clear();
    // Sets the field's text, caret and selection at its end.
    void SetInputFieldText(const std::string& text);
    // Checks the entered code: the right one empties the field and raises
    // OnSuccess, any other starts ErrorHighlight("Wrong passcode", 2).
    void Join();
    // Locks (true) or unlocks the keypad and the field; with
    // `showCancelButton` the cancel button shows exactly while connecting.
    void SetConnecting(bool isConnecting, bool showCancelButton);
    // Kept for scenes wired to it: the exhibit has no network play, so it does nothing.
    void SetNetworkServerInfo(const std::string& ip, int port);

    // Shows `errorText` in the field on errorColor with the keypad locked;
    // after `timeout` seconds of real time the colour comes back and the
    // field empties (with a timeout of 0 or less the error stays), then the
    // keypad unlocks and the field takes typing again. Start it with
    // engine::StartRoutine(panel.ErrorHighlight(...), &panel).
    engine::FrameRoutine ErrorHighlight(std::string errorText, float timeout);

    // The text CodeDisplay shows for the field's current text.
    [[nodiscard]] std::string DisplayText() const;

    // What the keypad's keys type: the texts that the stored click calls of
    // `buttons` pass to this panel's ClickKey, in button order, each once.
    [[nodiscard]] std::vector<std::string> KeypadKeys() const;
    // Whether the keys can type `code` (it is a run of KeypadKeys texts). A
    // panel without keys takes its code through the field alone: any code.
    [[nodiscard]] bool CanType(std::string_view code) const;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    static void Describe(engine::TypeBuilder<KeycodePanel>& t);

private:
    engine::FrameRoutine FocusFieldNextFrame();
    void RefreshDisplay();
    void SetFieldBackground(const engine::Color& color);

    engine::Ref<engine::ui::InputField> watchedField_;
    engine::Event<std::string>::ListenerId textListener_ = 0;
    // The error each running highlight put into the field, oldest first.
    std::vector<std::string> shownErrors_;
};

} // namespace project::ui

template <>
struct engine::FieldTraits<project::ui::SecretText> {
    static std::string Name() { return "secret"; }
    // A string; anything else fails without quoting what was written.
    static void Read(project::ui::SecretText& v, const Json& j, ReadContext& ctx);
    static Json Write(const project::ui::SecretText&) { return "***"; }
};

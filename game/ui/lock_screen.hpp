// Lockscreen: the staff lock screen, shown inside a PopupDialog that pauses
// the game. It carries a title, a message and one or more keycode panels;
// the right code on any panel closes the dialog (PopupDialog::Cancel), which
// is what unlocks the exhibit.
//
// Only the code unlocks: when the dialog has an ExistingButton (a close
// button of the layout, which would answer the dialog), the lock screen
// switches that button off each time it is shown, so no touch can close the
// dialog without the code.
//
// Console (empty prefix, every lock screen of the open scenes, inactive ones
// included): ".TitleText" and ".MessageText" read or set the texts;
// ".Passcode <code>" sets the passcode of every panel and cannot be read.
// Its argument is sensitive: the console shows it as "***", keeps only
// ".Passcode " in its history, and never quotes it in an error. Register
// the commands with RegisterLockScreenCommands before the start-up scripts
// run, or a ".Passcode" line in them is not recognised as a secret.
//
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/console/command_set.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "game/ui/keycode_panel.hpp"

namespace engine::ui {
class Label;
}
namespace project::ui {
class PopupDialog;
}

namespace project::screens::ui {

class Lockscreen final : public engine::Component {
    ENGINE_OBJECT(Lockscreen, engine::Component)

public:
    // --- scene settings ---------------------------------------------------------
    std::vector<engine::Ref<project::ui::KeycodePanel>> KeycodePanels;
    engine::Ref<engine::ui::Label> Title;
    engine::Ref<engine::ui::Label> Message;

    // --- properties (also console commands) -----------------------------------------
    // The title element's text; empty without one.
    [[nodiscard]] std::string GetTitleText() const;
    void SetTitleText(const std::string& text);
    [[nodiscard]] std::string GetMessageText() const;
    void SetMessageText(const std::string& text);
    // Sets Passcode of every panel in KeycodePanels. Throws ArgumentError
    // ("value"), changing nothing, for a code that nobody could enter: empty,
    // longer than KeycodePanel::MAX_PASSCODE_LENGTH, or not made of a
    // panel's keypad keys (KeycodePanel::CanType).
    void SetPasscode(const std::string& value);

    // Closes the dialog the lock screen is shown in; the panels' OnSuccess
    // calls it.
    void Unlock();

    // The dialog on this object or above it, or null.
    [[nodiscard]] project::ui::PopupDialog* Dialog() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    static void Describe(engine::TypeBuilder<Lockscreen>& t);
    static void DescribeCommands(engine::console::CommandSetBuilder<Lockscreen>& c);

private:
    void DisableCloseButton() const;

    struct Subscription {
        engine::Ref<project::ui::KeycodePanel> panel;
        engine::Event<>::ListenerId id = 0;
    };
    std::vector<Subscription> subscriptions_;
};

} // namespace project::screens::ui

#include "game/ui/lock_screen.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/text_positions.hpp"
#include "game/ui/popup_dialog.hpp"

namespace project::screens::ui {

void Lockscreen::Describe(engine::TypeBuilder<Lockscreen>& t) {
    // The passcode is deliberately not a method here: a stored call would
    // keep its argument in the scene data that listings show.
    t.Field("KeycodePanels", &Lockscreen::KeycodePanels)
        .Field("Title", &Lockscreen::Title)
        .Field("Message", &Lockscreen::Message)
        .Method("SetTitleText", &Lockscreen::SetTitleText)
        .Method("SetMessageText", &Lockscreen::SetMessageText)
        .Method("Unlock", &Lockscreen::Unlock);
}

void Lockscreen::DescribeCommands(engine::console::CommandSetBuilder<Lockscreen>& c) {
    c.Prefix("")
        .DefaultTarget(engine::console::TargetMode::AllIncludingInactive)
        .Property("TitleText", &Lockscreen::GetTitleText, &Lockscreen::SetTitleText)
        .Description("The lock screen's title")
        .Property("MessageText", &Lockscreen::GetMessageText, &Lockscreen::SetMessageText)
        .Description("The lock screen's message")
        .WriteOnlyProperty("Passcode", &Lockscreen::SetPasscode)
        .Description("Sets the code that unlocks the lock screen (it cannot be read back)")
        .SensitiveArguments();
}

// A missing label reads the same as an empty text, so callers cannot tell the two apart.
std::string Lockscreen::GetTitleText() const {
    const engine::ui::Label* title = Title.Get();
    return title ? title->Text : std::string();
}

// The text is kept in the label alone: without a label it is dropped, and a label assigned later
// does not receive it.
void Lockscreen::SetTitleText(const std::string& text) {
    if (engine::ui::Label* title = Title.Get()) title->Text = text;
}

std::string Lockscreen::GetMessageText() const {
    const engine::ui::Label* message = Message.Get();
    return message ? message->Text : std::string();
}

void Lockscreen::SetMessageText(const std::string& text) {
    if (engine::ui::Label* message = Message.Get()) message->Text = text;
}

void Lockscreen::SetPasscode(const std::string& value) {
    using project::ui::KeycodePanel;
    // Every check comes before any panel changes; the messages never quote the code.
    if (value.empty()) throw engine::ArgumentError("The passcode cannot be empty", "value");
    if (engine::ui::CharacterCount(value) > KeycodePanel::MAX_PASSCODE_LENGTH)
        throw engine::ArgumentError(
            fmt::format("The passcode can have at most {} characters", KeycodePanel::MAX_PASSCODE_LENGTH), "value");
    for (const engine::Ref<KeycodePanel>& panel : KeycodePanels) {
        const KeycodePanel* p = panel.Get();
        if (p && !p->CanType(value))
            throw engine::ArgumentError(fmt::format("The passcode must be typed on the keypad's keys ({}), or nobody "
                                                    "could unlock the screen",
                                                    fmt::join(p->KeypadKeys(), " ")),
                                        "value");
    }
    for (const engine::Ref<KeycodePanel>& panel : KeycodePanels)
        if (KeycodePanel* p = panel.Get()) p->Passcode.value = value;
}

// Looked up on each call instead of being cached, so the result follows the object if it is moved
// under another dialog.
project::ui::PopupDialog* Lockscreen::Dialog() const {
    return GetComponentInParent<project::ui::PopupDialog>(true);
}

// Cancel settles the dialog's answer with 0 and returns; the fade-out follows in the dialog's own
// task. Outside an open dialog nothing happens.
void Lockscreen::Unlock() {
    if (project::ui::PopupDialog* dialog = Dialog()) dialog->Cancel();
}

void Lockscreen::OnCreate() {
    for (const engine::Ref<project::ui::KeycodePanel>& panel : KeycodePanels) {
        project::ui::KeycodePanel* p = panel.Get();
        if (!p) continue;
        // The listener belongs to the panel and may outlive this object, so it holds a Ref and
        // does nothing once the lock screen is gone.
        const engine::Ref<Lockscreen> self(this);
        const auto id = p->OnSuccess.AddListener([self] {
            if (Lockscreen* lockscreen = self.Get()) lockscreen->Unlock();
        });
        // The panel is stored with the id because an id has meaning just for the event that issued
        // it.
        subscriptions_.push_back({panel, id});
    }
}

void Lockscreen::OnEnable() { DisableCloseButton(); }

void Lockscreen::OnDestroy() {
    // A panel may be destroyed before the lock screen; its event went with it, so there is nothing
    // to remove.
    for (const Subscription& s : subscriptions_)
        if (project::ui::KeycodePanel* p = s.panel.Get()) p->OnSuccess.RemoveListener(s.id);
    subscriptions_.clear();
}

void Lockscreen::DisableCloseButton() const {
    const project::ui::PopupDialog* dialog = Dialog();
    engine::ui::Button* close = dialog ? dialog->ExistingButton.Get() : nullptr;
    if (!close) return;
    // The dialog answers a click on it, and any answer closes the lock screen.
    close->Interactable = false;
    engine::SceneObject& object = close->GetSceneObject();
    bool holdsThisScreen = false;
    // Walks from this object up to the root in search of the button's object. With button > frame
    // > lock screen the third step matches: deactivating the button would then hide the lock
    // screen as well, so it stays active and is merely not interactable.
    for (const engine::SceneObject* o = &GetSceneObject(); o && !holdsThisScreen; o = o->Parent())
        holdsThisScreen = o == &object;
    if (!holdsThisScreen) object.SetActive(false);
}

} // namespace project::screens::ui

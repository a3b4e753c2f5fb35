// PopupDialog: the one modal window component of the game. Every dialog of
// the exhibit (event, death and game-over pop-ups, the encounter summary,
// "Did you know?", the reset prompt, the information window, the gameplay
// guide, the lock screen) is one of these, laid out differently in its
// scene file.
//
//   int answer = co_await dialog.DisplayDialogAsync("Reset Game?", "Do you want to restart the game?",
//                                                   60s, true, {}, {}, "!No", "Yes");
//
// Labels: one button per label, cloned from ButtonTemplate under
// ButtonParent in label order. A leading "!" marks the default button, which
// opens selected; the marks are not shown. No labels means the single
// default "Ok"; a lone label is always the default. An empty label, one of
// white space or a lone "!" makes no button (a dialog that answers only
// through ExistingButton or Cancel passes one empty label).
//
// The answer is the index of the pressed button among the buttons actually
// made; ExistingButton and Cancel answer 0. The task ends only after the
// dialog has faded out again.
//
// Waiting: a dialog waits without a time limit, whatever `timeout` says,
// unless AllowFiniteTimeouts is set (off in the exhibit). With it, the wait
// ends after `timeout` (real time when `unscaledTime`, else game time) with
// the index of the last default button, or -1 when there is none.
//
// Pausing: with `unscaledTime` the dialog holds a GamePause (game_pause.hpp)
// while it is open, so the game clock stands still; fades and waits run on
// real time, so the dialog still animates.
//
// Cancellation does not close an open dialog: it stays until answered, fades
// out, and then the task ends with OperationCancelledError.
//
// One dialog at a time per instance: a second DisplayDialogAsync while one is
// open fails at once with NotSupportedError and leaves the open one alone.
// Different instances are independent. Main thread only.
#pragma once

#include <chrono>
#include <concepts>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/tasks/completion_source.hpp"
#include "engine/tasks/frame_task.hpp"
#include "foundation/events/events.hpp"
#include "game/ui/game_pause.hpp"

namespace engine::ui {
class Button;
class Image;
class Label;
class RectTransform;
} // namespace engine::ui

namespace veltrane::extensions::tween {
class CanvasGroupController;
}

namespace project::ui {

class PopupDialog final : public engine::Component {
    ENGINE_OBJECT(PopupDialog, engine::Component)

public:
    // Runs once the texts are filled, before the dialog shows (it may put a
    // picture into ContentImage, say).
    using SetupAction = std::function<void(PopupDialog&)>;

    // --- scene settings ---------------------------------------------------------
    // Shows the title in upper case; may be absent.
    engine::Ref<engine::ui::Label> TitleText;
    // Shows the message as given; may be absent.
    engine::Ref<engine::ui::Label> MessageText;
    // A picture shown only while it has a sprite; may be absent.
    engine::Ref<engine::ui::Image> ContentImage;
    // Cloned once per label; keep it an inactive child of ButtonParent.
    engine::Ref<engine::ui::Button> ButtonTemplate;
    // A button of the layout itself (a close button); answers 0. May be absent.
    engine::Ref<engine::ui::Button> ExistingButton;
    // Fades the dialog in and out.
    engine::Ref<veltrane::extensions::tween::CanvasGroupController> CanvasGroupController;
    // Where the cloned buttons go, in label order.
    engine::Ref<engine::ui::RectTransform> ButtonParent;
    // The share of the time left, 1 full to 0 empty, and whether a time limit shows.
    veltrane::events::SingleEvent TimeoutProgress;
    veltrane::events::BooleanEvent TimeoutVisible;
    // Raised each time the dialog opens.
    veltrane::events::Event<> OnOpen;
    // Honour finite time-outs instead of waiting for an answer for ever.
    bool AllowFiniteTimeouts = false;

    // --- state --------------------------------------------------------------------
    // The buttons cloned for the dialog open now.
    std::vector<engine::Ref<engine::ui::Button>> spawnedButtons;
    // A dialog is open.
    bool running = false;
    // Receives the answer of the dialog open now.
    engine::CompletionSource<int> tcs;

    // --- operations -----------------------------------------------------------------
    // Opens the dialog and gives the answer once it has closed again (see the
    // notes at the top). `buttons` are the labels.
    template <std::convertible_to<std::string>... Labels>
    engine::FrameTask<int> DisplayDialogAsync(std::string title, std::string message, std::chrono::milliseconds timeout,
                                              bool unscaledTime = false, SetupAction setup = {},
                                              engine::CancellationToken cancellationToken = {}, Labels&&... buttons) {
        return DisplayDialogAsync(std::move(title), std::move(message), timeout, unscaledTime, std::move(setup),
                                  std::move(cancellationToken),
                                  std::vector<std::string>{std::string(std::forward<Labels>(buttons))...});
    }
    // The same with the labels in a list.
    engine::FrameTask<int> DisplayDialogAsync(std::string title, std::string message, std::chrono::milliseconds timeout,
                                              bool unscaledTime, SetupAction setup,
                                              engine::CancellationToken cancellationToken, std::vector<std::string> buttons);

    // Opens the dialog without waiting for it; a failure is logged as an error.
    template <std::convertible_to<std::string>... Labels>
    void DisplayDialog(std::string title, std::string message, float seconds, bool unscaledTime = false,
                       SetupAction setup = {}, engine::CancellationToken cancellationToken = {}, Labels&&... buttons) {
        DisplayDialog(std::move(title), std::move(message), seconds, unscaledTime, std::move(setup),
                      std::move(cancellationToken), std::vector<std::string>{std::string(std::forward<Labels>(buttons))...});
    }
    void DisplayDialog(std::string title, std::string message, float seconds, bool unscaledTime, SetupAction setup,
                       engine::CancellationToken cancellationToken, std::vector<std::string> buttons);

    // Answers 0 for the dialog open now; does nothing when none is.
    void Cancel();
    // Fades the dialog in or out; completes when the fade has had time to
    // finish (real time; the preset's delay is not waited for).
    engine::FrameTask<void> SetVisibility(bool visibility);

    [[nodiscard]] bool IsOpen() const noexcept { return running; }

    // The labels as the dialog uses them: none becomes "!Ok", a lone label
    // gets its "!". Public for tests and tools.
    [[nodiscard]] static std::vector<std::string> NormalizeLabels(std::vector<std::string> buttons);
    // Whether a label makes a button (not empty, not white space, not a lone "!").
    [[nodiscard]] static bool MakesButton(const std::string& label) noexcept;
    // The label as shown: every leading "!" removed.
    [[nodiscard]] static std::string ShownLabel(const std::string& label);

    void OnDestroy() override;
    static void Describe(engine::TypeBuilder<PopupDialog>& t);

private:
    // Clones the buttons; returns the index of the last default one, or -1.
    int SpawnButtons(const std::vector<std::string>& labels);
    // Selects the made button at `index` (the last default one) and shows it selected.
    void SelectDefaultButton(int index);
    void DestroySpawnedButtons();
    void ReleaseExistingButton();
    void RebuildLayouts();
    // Closes at once after a failure: no pause, no buttons, hidden, not running.
    void AbandonOpenDialog() noexcept;

    // Held while a dialog opened with `unscaledTime` is open.
    GamePause::Hold pause_;
    // The run-time listener on ExistingButton for the dialog open now.
    engine::Event<>::ListenerId existingListener_ = 0;
};

} // namespace project::ui

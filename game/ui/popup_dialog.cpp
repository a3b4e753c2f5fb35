/*
 * Runs a modal dialog as one coroutine, DisplayDialogAsync: it fills the texts, clones the
 * buttons, fades in, waits for an answer, fades out and cleans up. Button listeners and Cancel do
 * not close anything themselves; they settle tcs, which the coroutine waits on. The running flag
 * guards the shared members from the start of an opening to the end of its cleanup. A failure on
 * the way goes through AbandonOpenDialog, which undoes the opening without waiting for a fade, and
 * is then rethrown to the caller.
 */
#include "game/ui/popup_dialog.hpp"

#include <cmath>
#include <exception>

#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/tasks/error_text.hpp"
#include "engine/tasks/forget.hpp"
#include "engine/tasks/waits.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/layout_rebuild.hpp"
#include "engine/ui/rect_transform.hpp"
#include "foundation/async/frame_task_extensions.hpp"
#include "foundation/text/time_span_extensions.hpp"
#include "foundation/tween/canvas_group_controller.hpp"

namespace project::ui {

namespace {

namespace TimeSpans = veltrane::extensions::TimeSpanExtensions;
namespace Tasks = veltrane::extensions::async::FrameTaskExtensions;

// Lists the characters itself because std::isspace depends on the locale and is undefined for
// negative char values, which UTF-8 bytes can be.
bool IsAsciiSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// An empty text counts as blank, since the loop finds nothing to object to.
bool IsBlank(const std::string& text) noexcept {
    for (char c : text)
        if (!IsAsciiSpace(c)) return false;
    return true;
}

// ASCII letters only, like every case change of the game's text helpers:
// the bytes of other UTF-8 characters pass unchanged.
std::string ToUpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The first label below `root` (itself included) whose objects are active
// themselves up to `root`; the dialog around it may still be inactive while
// its buttons are made.
engine::ui::Label* FirstActiveLabel(const engine::SceneObject& root) {
    if (!root.ActiveSelf()) return nullptr;
    if (auto* label = root.GetComponent<engine::ui::Label>()) return label;
    // Depth first in child order: a label deep in the first child wins over one directly on the
    // second.
    for (const auto& child : root.Children())
        if (auto* label = FirstActiveLabel(*child)) return label;
    return nullptr;
}

// Prefers the component's own engine to the current one. The throw happens inside the opening's
// try block, so the dialog is closed again before the caller sees the error.
engine::Time& TimeOf(const engine::Component& component) {
    engine::Engine* engine = component.GetEngine();
    if (!engine) engine = engine::Engine::Current();
    if (!engine) throw engine::InvalidOperationError("A pausing dialog needs a running engine.");
    return engine->GetTime();
}

} // namespace

// One empty label becomes "!", which MakesButton still refuses, so that way of asking for no
// buttons survives. With two or more labels nothing is added, and there may be no default at all.
std::vector<std::string> PopupDialog::NormalizeLabels(std::vector<std::string> buttons) {
    if (buttons.empty()) return {"!Ok"};
    // A lone button is always the default.
    if (buttons.size() == 1 && !buttons.front().starts_with('!')) buttons.front().insert(0, "!");
    return buttons;
}

bool PopupDialog::MakesButton(const std::string& label) noexcept { return !IsBlank(label) && label != "!"; }

// Strips leading marks and leaves later ones: "!!Go!" has its first other character at index 2 and
// shows as "Go!".
std::string PopupDialog::ShownLabel(const std::string& label) {
    const std::size_t first = label.find_first_not_of('!');
    return first == std::string::npos ? std::string() : label.substr(first);
}

// The arguments are taken by value because the coroutine goes on using them after the caller's
// expression has ended.
engine::FrameTask<int> PopupDialog::DisplayDialogAsync(std::string title, std::string message,
                                                       std::chrono::milliseconds timeout, bool unscaledTime,
                                                       SetupAction setup, engine::CancellationToken cancellationToken,
                                                       std::vector<std::string> buttons) {
    // Must stay ahead of the try block: a refusal caught there would run AbandonOpenDialog and
    // close the dialog that is already open.
    if (running) throw engine::NotSupportedError("This dialog is already open; one dialog at a time per window.");

    if (!AllowFiniteTimeouts) timeout = TimeSpans::InfiniteTimeSpan;
    const bool finite = !TimeSpans::IsInfinite(timeout);
    TimeoutVisible.Invoke(finite);

    // Set before OnOpen, so a handler that tries to open this dialog again is refused.
    running = true;
    std::exception_ptr failure;
    int answer = -1;
    // Carries a failed wait out of its handler: C++ forbids co_await inside a catch, and the
    // fade-out must still be awaited before the task may fail.
    bool waitFailed = false;
    try {
        OnOpen.Invoke();
        const std::vector<std::string> labels = NormalizeLabels(std::move(buttons));

        // A blank title or message keeps the dialog's own text.
        if (TitleText && !IsBlank(title)) TitleText->Text = ToUpperAscii(std::move(title));
        if (MessageText && !IsBlank(message)) MessageText->Text = std::move(message);

        // Runs after the texts, so it can replace them, and before the sprite check, so a picture
        // it sets is shown.
        if (setup) setup(*this);
        if (engine::ui::Image* picture = ContentImage.Get())
            picture->GetSceneObject().SetActive(picture->GetSprite() != nullptr);

        // The hold is a member, not a local of the coroutine, so that OnDestroy can release it
        // when the task never resumes.
        if (unscaledTime) pause_ = GamePause::Acquire(TimeOf(*this));

        // Each opening needs a new source, as a settled one keeps its first answer. It has to
        // exist before the buttons are made, because their listeners copy it.
        tcs = engine::CompletionSource<int>();
        const int defaultAnswer = SpawnButtons(labels);
        if (engine::ui::Button* close = ExistingButton.Get())
            existingListener_ = close->OnClick.AddListener([source = tcs]() mutable { source.TrySetResult(0); });
        TimeoutProgress.Invoke(0.0f);

        // The fade starts (and the dialog becomes active) as the call is
        // made; only then can the default button hear that it is selected.
        engine::FrameTask<void> fadeIn = SetVisibility(true);
        SelectDefaultButton(defaultAnswer);
        // A button pressed during the fade already settles tcs, and the wait below then finds its
        // answer. The time-out starts counting after the fade.
        co_await std::move(fadeIn);
        RebuildLayouts();

        try {
            // The dialog may be destroyed while the time-out runs on: the
            // progress reports check it first.
            auto progress = [self = engine::Ref<PopupDialog>(this)](float elapsed) {
                // The report grows from 0 to 1 while the event carries the share left: 0.25
                // elapsed gives 0.75.
                if (PopupDialog* dialog = self.Get()) dialog->TimeoutProgress.Invoke(1.0f - elapsed);
            };
            answer = co_await Tasks::Timeout(tcs.Task(), timeout, progress, unscaledTime, cancellationToken);
        } catch (const engine::TimeoutError&) {
            // Running out of time counts as pressing the default button: 0 for "!No", "Yes", and
            // -1 when no label is marked.
            answer = defaultAnswer;
        } catch (...) {
            // Only a finite wait watches the token; the dialog still closes properly.
            engine::Log::Error(engine::ErrorText(std::current_exception()), this);
            waitFailed = true;
        }

        // The game resumes before the fade-out, not after it. The spawned buttons are destroyed
        // once the fade is over, so they do not vanish from a dialog still in view.
        pause_.Release();
        ReleaseExistingButton();
        co_await SetVisibility(false);
        DestroySpawnedButtons();
        if (engine::ui::Image* picture = ContentImage.Get()) {
            // Cleared so that the next opening does not show this picture unless its setup sets
            // one.
            picture->SetSprite(nullptr);
            picture->GetSceneObject().SetActive(false);
        }
        // Comes last, so a new opening is refused during the fade-out too, while the old buttons
        // and picture are still in place.
        running = false;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Whatever failed, the window is left closed and usable, and the game
        // is not left paused.
        AbandonOpenDialog();
        std::rethrow_exception(failure);
    }
    // The token is read after closing, so a cancellation wins even over a button that was pressed.
    if (waitFailed || cancellationToken.IsCancellationRequested()) throw engine::OperationCancelledError();
    co_return answer;
}

void PopupDialog::DisplayDialog(std::string title, std::string message, float seconds, bool unscaledTime,
                                SetupAction setup, engine::CancellationToken cancellationToken,
                                std::vector<std::string> buttons) {
    std::chrono::milliseconds timeout = TimeSpans::InfiniteTimeSpan;
    // Negative, NaN and infinite seconds mean no limit. 2.5 becomes 2500 ms, and 0 is a finite
    // time-out of no length.
    if (std::isfinite(seconds) && seconds >= 0.0f)
        timeout = std::chrono::milliseconds(std::llround(static_cast<double>(seconds) * 1000.0));
    // Nobody awaits this task, so opening a dialog that is already open ends up in the log instead
    // of reaching the caller. The handler holds a Ref because the dialog may be gone by then.
    engine::Forget(DisplayDialogAsync(std::move(title), std::move(message), timeout, unscaledTime, std::move(setup),
                                      std::move(cancellationToken), std::move(buttons)),
                   [self = engine::Ref<PopupDialog>(this)](std::exception_ptr error) {
                       engine::Log::Error(engine::ErrorText(error), self.Get());
                   });
}

// The first answer stands: once a button has settled tcs, a later Cancel changes nothing.
void PopupDialog::Cancel() {
    if (running) tcs.TrySetResult(0);
}

// Waits for the length of the fade, not for the tween itself, so a tween stopped halfway cannot
// leave the dialog stuck. Without a controller or an active tween it completes with no wait.
engine::FrameTask<void> PopupDialog::SetVisibility(bool visibility) {
    double seconds = 0.0;
    if (veltrane::extensions::tween::CanvasGroupController* controller = CanvasGroupController.Get()) {
        const engine::tween::Tween fade = controller->SetVisibility(visibility, false);
        if (fade.IsActive()) {
            // Asks for the length with loops included; for an endless fade with rounds of 0.5 s
            // that is infinite, and the 0.5 s is used instead.
            seconds = fade.Duration(true);
            // A fade preset that loops for ever still ends the wait after one round.
            if (!std::isfinite(seconds)) seconds = fade.Duration(false);
        }
    }
    // Has to be unscaled: a pausing dialog stops the game clock, and a wait on game time would
    // never end during the fade-in.
    if (seconds > 0.0)
        co_await engine::Delay(std::chrono::duration<double>(seconds), engine::TimeKind::Unscaled, engine::FramePhase::Update);
}

// The index counts made buttons, not labels: "", "Yes", "!No" gives Yes 0 and No 1, and returns 1.
// If several labels are marked, the last one wins.
int PopupDialog::SpawnButtons(const std::vector<std::string>& labels) {
    int counter = 0;
    int lastDefault = -1;
    for (const std::string& label : labels) {
        if (!MakesButton(label)) continue;
        // Looked up after the label test, so a dialog that makes no buttons needs no template.
        engine::ui::Button* original = ButtonTemplate.Get();
        if (!original)
            throw engine::InvalidOperationError("The dialog '" + GetName() + "' has no button template for '" + label + "'.");
        engine::Transform* parent = ButtonParent.Get();
        if (!parent) parent = original->GetTransform().Parent();
        engine::ui::Button& clone = engine::Instantiate(*original, parent, false);
        // The template is normally inactive and its clone starts the same way. Activation must
        // come before the label search, which gives up on an inactive root.
        clone.GetSceneObject().SetActive(true);
        if (engine::ui::Label* text = FirstActiveLabel(clone.GetSceneObject())) text->Text = ShownLabel(label);
        if (label.starts_with('!')) lastDefault = counter;
        // The counter is copied at its present value, so each button keeps its own index as the
        // loop goes on.
        clone.OnClick.AddListener([source = tcs, counter]() mutable { source.TrySetResult(counter); });
        spawnedButtons.emplace_back(&clone);
        ++counter;
    }
    return lastDefault;
}

void PopupDialog::SelectDefaultButton(int index) {
    // With no default the index is -1, and the current selection is left untouched.
    if (index < 0 || index >= static_cast<int>(spawnedButtons.size())) return;
    engine::ui::Button* button = spawnedButtons[static_cast<std::size_t>(index)].Get();
    if (!button) return;
    if (engine::ui::EventSystem* events = engine::ui::EventSystem::Of(*this)) {
        // Afresh, so the button hears it even if the selection was already its object.
        events->ClearSelection();
        events->SetSelected(&button->GetSceneObject());
    }
    button->ApplyVisualState(true);
}

void PopupDialog::DestroySpawnedButtons() {
    for (const engine::Ref<engine::ui::Button>& button : spawnedButtons)
        if (engine::ui::Button* b = button.Get()) engine::Destroy(&b->GetSceneObject());
    spawnedButtons.clear();
}

void PopupDialog::ReleaseExistingButton() {
    // An id of 0 means no listener is held, which lets failure cleanup call this again after the
    // normal close already has.
    if (existingListener_ == 0) return;
    if (engine::ui::Button* close = ExistingButton.Get()) close->OnClick.RemoveListener(existingListener_);
    existingListener_ = 0;
}

void PopupDialog::RebuildLayouts() {
    // Innermost first, so each group sees its children's new sizes.
    const std::vector<engine::ui::LayoutGroup*> groups = GetSceneObject().GetComponentsInChildren<engine::ui::LayoutGroup>();
    // Going backwards gives that order because the list has parents ahead of their children.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        if (engine::ui::RectTransform* rect = engine::ui::RectOf((*it)->GetSceneObject())) engine::ui::RebuildLayoutNow(*rect);
}

// Can follow a failure at any stage of the opening, so each step tolerates having nothing to undo.
// The pause goes first and running is reset after the try block, so an exception caught while
// hiding affects neither.
void PopupDialog::AbandonOpenDialog() noexcept {
    pause_.Release();
    ReleaseExistingButton();
    DestroySpawnedButtons();
    try {
        if (veltrane::extensions::tween::CanvasGroupController* controller = CanvasGroupController.Get())
            (void)controller->SetVisibility(false, true);
        if (engine::ui::Image* picture = ContentImage.Get()) {
            picture->SetSprite(nullptr);
            picture->GetSceneObject().SetActive(false);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The dialog could not be hidden after a failure: ") + e.what(), this);
    }
    running = false;
}

void PopupDialog::OnDestroy() {
    // A dialog destroyed while open never resumes; it must not keep the game paused.
    pause_.Release();
}

// Lists the scene settings and Cancel; the run-time state, such as running, tcs and
// spawnedButtons, is left out because each opening sets it up anew.
void PopupDialog::Describe(engine::TypeBuilder<PopupDialog>& t) {
    t.Field("TitleText", &PopupDialog::TitleText)
        .Field("MessageText", &PopupDialog::MessageText)
        .Field("ContentImage", &PopupDialog::ContentImage)
        .Field("ButtonTemplate", &PopupDialog::ButtonTemplate)
        .Field("ExistingButton", &PopupDialog::ExistingButton)
        .Field("CanvasGroupController", &PopupDialog::CanvasGroupController)
        .Field("ButtonParent", &PopupDialog::ButtonParent)
        .Field("TimeoutProgress", &PopupDialog::TimeoutProgress)
        .Field("TimeoutVisible", &PopupDialog::TimeoutVisible)
        .Field("OnOpen", &PopupDialog::OnOpen)
        .Field("AllowFiniteTimeouts", &PopupDialog::AllowFiniteTimeouts)
        .Method("Cancel", &PopupDialog::Cancel);
}

} // namespace project::ui

// The popup dialog as a visitor meets it: labels become buttons, the default
// one opens selected, a tap answers, the dialog fades out before the answer
// arrives, and pausing dialogs stop the game clock for exactly as long as
// any of them is open.
#include "game/ui/popup_dialog.hpp"

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/texture.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/core/errors.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/box_layout_group.hpp"
#include "engine/ui/layout_element.hpp"
#include "foundation/tween/canvas_group_controller.hpp"
#include "interface_fixture.hpp"

namespace {

using namespace std::chrono_literals;
using interface_test::InterfaceFixture;
using project::ui::PopupDialog;

// The preset and WaitForFade both use this, so changing it keeps the waiting in step with the
// fade.
constexpr float kFade = 0.25f;

// Builds a dialog by hand with the parts PopupDialog refers to, so the tests need no template. A
// test opens it, waits for the fade, answers by a tap or Cancel and runs frames until the task is
// done.
class PopupDialogTest : public InterfaceFixture {
protected:
    // A dialog laid out like the exhibit's: title, message, picture, a row of
    // buttons and a close button, fading with a 0.25 s preset.
    PopupDialog& MakeDialog(const std::string& name) {
        RectTransform& root = AddRect(Canvas(), name, {1200, 700});
        SceneObject& object = root.GetSceneObject();
        auto* group = object.AddComponent<engine::ui::CanvasGroup>();
        // Starts transparent, so the fade-in has its whole way to go.
        group->Alpha = 0.0f;
        auto* fader = object.AddComponent<veltrane::extensions::tween::CanvasGroupController>();
        // A plain pointer: the fixture owns the preset and has to keep it alive as long as the
        // dialog may fade.
        fader->FadeTweenSettings = fade.get();
        auto& dialog = *object.AddComponent<PopupDialog>();
        dialog.CanvasGroupController = fader;
        dialog.TitleText = AddRect(object, "Title", {1100, 80}, {0, 280}).GetSceneObject().AddComponent<engine::ui::Label>();
        dialog.MessageText = AddRect(object, "Message", {1100, 200}, {0, 100}).GetSceneObject().AddComponent<engine::ui::Label>();
        RectTransform& picture = AddRect(object, "Picture", {200, 200}, {-400, -80});
        dialog.ContentImage = picture.GetSceneObject().AddComponent<engine::ui::Image>();
        picture.GetSceneObject().SetActive(false);
        RectTransform& row = AddRect(object, "Buttons", {1100, 120}, {0, -250});
        auto* layout = row.GetSceneObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
        layout->Spacing = 20.0f;
        dialog.ButtonParent = &row;
        engine::ui::Button& original = AddButton(row.GetSceneObject(), "ButtonTemplate", {300, 120});
        // The template stays inactive in the row and is not one of the dialog's answers. It is
        // also the one child left in the row after closing.
        original.GetSceneObject().SetActive(false);
        dialog.ButtonTemplate = &original;
        // Stands outside the button row, so it neither takes part in the row's layout nor counts
        // among its children.
        dialog.ExistingButton = &AddButton(object, "Close", {120, 120}, {520, 290});
        // A closed dialog is an inactive object, and it returns to that state after each answer.
        object.SetActive(false);
        return dialog;
    }

    // Reads the labels in the order of the spawned buttons, which is also the order of the answer
    // indices.
    static std::vector<std::string> ShownLabels(const PopupDialog& dialog) {
        std::vector<std::string> shown;
        for (const auto& button : dialog.spawnedButtons)
            shown.push_back(button->GetComponentInChildren<engine::ui::Label>()->Text);
        return shown;
    }
    static RectTransform& RectOf(const engine::ui::Button& button) { return *engine::ui::RectOf(button.GetSceneObject()); }
    // One frame more than the fade, so the dialog has arrived.
    void WaitForFade() { RunFrames(static_cast<int>(kFade * interface_test::kFramesPerSecond) + 2); }

    // Has to be declared before the dialog. Members are initialised in this order, and MakeDialog
    // takes the preset's pointer while the dialog member is being set up.
    std::unique_ptr<interface_test::TweenerSettings> fade = Preset(kFade);
    PopupDialog& dialog = MakeDialog("Dialog");
};

// One row of the label table: what the caller passes in and which buttons should come of it.
struct LabelCase {
    const char* name;
    std::vector<std::string> labels;
    std::vector<std::string> shown;
    int selected; // index among the made buttons, -1 for none
    // Serves as the expected answer too. It counts the buttons made, not the labels passed: with
    // "A", "", "B" the button B is the third label but answers 1.
    int pressed;
};

class PopupDialogLabels : public PopupDialogTest, public ::testing::WithParamInterface<LabelCase> {};

// Follows one opening from the labels to the answer, then checks that the dialog has cleared up
// after itself.
TEST_P(PopupDialogLabels, MakeTheButtonsSelectTheDefaultAndAnswerWithThePressedIndex) {
    const LabelCase& c = GetParam();
    auto task = dialog.DisplayDialogAsync("Title", "Message", 20s, false, {}, {}, c.labels);
    WaitForFade();
    ASSERT_EQ(ShownLabels(dialog), c.shown);
    // Goes over all the buttons, so it also proves that no second one is selected, and none at all
    // where the case says -1.
    for (int i = 0; i < static_cast<int>(dialog.spawnedButtons.size()); ++i) {
        const bool selected = i == c.selected;
        EXPECT_EQ(dialog.spawnedButtons[i]->IsSelected(), selected) << "button " << i;
        if (selected) {
            EXPECT_EQ(dialog.spawnedButtons[i]->CurrentState(), engine::ui::ControlState::Selected);
        }
    }
    // 120 is the height of the template and of the row, so the new button has been given its size
    // by the time it can be tapped.
    EXPECT_NEAR(RectOf(*dialog.spawnedButtons.front()).Size().y, 120.0f, 1e-3f) << "laid out before it is pressed";

    Tap(RectOf(*dialog.spawnedButtons[c.pressed]));
    EXPECT_FALSE(task.IsCompleted()) << "the answer comes after the fade-out";
    RunUntilDone(task);
    EXPECT_EQ(task.GetResult(), c.pressed);
    EXPECT_FALSE(dialog.IsOpen());
    // Gives the spawned buttons one more frame to leave the row before its children are counted.
    RunFrames();
    EXPECT_EQ(dialog.ButtonParent->ChildCount(), 1) << "only the template is left";
    EXPECT_FALSE(dialog.GetSceneObject().ActiveSelf()) << "faded out and put away";
}

// A leading "!" marks the default and is taken off, however many there are. Blank labels and a
// bare "!" make no button, so "A", "  ", "!", "!B" gives A and B with index 1 selected. A single
// button is selected without a mark, while two unmarked ones leave nothing selected.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopupDialogLabels,
    ::testing::Values(LabelCase{"NoYes", {"!No", "Yes"}, {"No", "Yes"}, 0, 1},
                      LabelCase{"NoLabels", {}, {"Ok"}, 0, 0},
                      LabelCase{"LoneLabel", {"Next"}, {"Next"}, 0, 0},
                      LabelCase{"EmptyLabelInBetween", {"A", "", "B"}, {"A", "B"}, -1, 1},
                      LabelCase{"BlankAndBangMakeNothing", {"A", "  ", "!", "!B"}, {"A", "B"}, 1, 0},
                      LabelCase{"LastDefaultWins", {"!A", "!B"}, {"A", "B"}, 1, 0},
                      LabelCase{"EveryMarkRemoved", {"!!Go", "Stay"}, {"Go", "Stay"}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupDialogTest, ALoneEmptyLabelMakesNoButtonAndOnlyTheCloseButtonOrCancelAnswer) {
    // One empty label is not the same as no labels: an empty list gives an Ok button, this gives
    // none and leaves the close button to answer.
    auto closed = dialog.DisplayDialogAsync("", "", 0ms, false, {}, {}, "");
    WaitForFade();
    EXPECT_TRUE(dialog.spawnedButtons.empty());
    Tap(*engine::ui::RectOf(dialog.ExistingButton->GetSceneObject()));
    RunUntilDone(closed);
    EXPECT_EQ(closed.GetResult(), 0);
    // A listener left on the button would stay there for the next opening, and another would be
    // added to it each time.
    EXPECT_EQ(dialog.ExistingButton->OnClick.RuntimeCount(), 0u) << "the close button is let go with the dialog";

    auto cancelled = dialog.DisplayDialogAsync("", "", 0ms, false, {}, {}, "");
    WaitForFade();
    // Cancel answers with 0, the same result as the close button.
    dialog.Cancel();
    dialog.Cancel(); // later answers are ignored
    RunUntilDone(cancelled);
    EXPECT_EQ(cancelled.GetResult(), 0);
    dialog.Cancel(); // with no dialog open: nothing happens
    EXPECT_FALSE(dialog.IsOpen());
}

TEST_F(PopupDialogTest, TitlesShowInCapitalsAndBlankTextsKeepTheDialogsOwn) {
    auto first = dialog.DisplayDialogAsync("You Died", "Your octopus has run out of health, finding new octopus...", 10s,
                                           false, {}, {}, "!Ok");
    WaitForFade();
    EXPECT_EQ(dialog.TitleText->Text, "YOU DIED");
    EXPECT_EQ(dialog.MessageText->Text, "Your octopus has run out of health, finding new octopus...");
    dialog.Cancel();
    RunUntilDone(first);

    // A text of spaces counts as blank, just like an empty one. The texts of the first opening are
    // still there, since closing does not reset them.
    auto second = dialog.DisplayDialogAsync("", "   ", 10s, false, {}, {}, "!Ok");
    WaitForFade();
    EXPECT_EQ(dialog.TitleText->Text, "YOU DIED");
    EXPECT_EQ(dialog.MessageText->Text, "Your octopus has run out of health, finding new octopus...");
    dialog.Cancel();
    RunUntilDone(second);
}

// AllowFiniteTimeouts is left as it is by default, so the ten seconds given here must not end the
// dialog.
TEST_F(PopupDialogTest, WaitsForAnAnswerWhateverTheTimeOut) {
    std::vector<bool> visible;
    std::vector<float> progress;
    // The listeners are added before the dialog opens, because the values sent while opening are
    // part of what is checked.
    dialog.TimeoutVisible.AddListener([&](bool v) { visible.push_back(v); });
    dialog.TimeoutProgress.AddListener([&](float p) { progress.push_back(p); });
    auto task = dialog.DisplayDialogAsync("Did you know?", "Octopuses have three hearts.", 10s, false, {}, {});
    RunSeconds(12.0);
    EXPECT_FALSE(task.IsCompleted()) << "ten seconds passed and the dialog is still up";
    EXPECT_EQ(visible, std::vector<bool>{false});
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 1.0f})) << "reset, then full while hidden";
    // No labels were passed, so the first button is the Ok that the dialog makes by itself.
    Tap(RectOf(*dialog.spawnedButtons.front()));
    RunUntilDone(task);
    EXPECT_EQ(task.GetResult(), 0);
}

TEST_F(PopupDialogTest, APausingDialogStopsTheGameClockButStillFadesOnRealTime) {
    // Not 1, so that a dialog which simply set the clock back to normal speed would be found out.
    engine.GetTime().SetTimeScale(0.5f);
    RunFrames();
    auto task = dialog.DisplayDialogAsync("Reset Game?", "Do you want to restart the game?", 60s, true, {}, {}, "!No", "Yes");
    // Checked before any frame has run: the pause begins with the call itself.
    EXPECT_EQ(TimeScale(), 0.0f);
    const double gameTime = engine.GetTime().TimeSeconds();
    auto& group = *dialog.GetComponent<engine::ui::CanvasGroup>();
    RunFrames(7);
    // With the game clock at 0, a fade that followed it would still be at alpha 0 here.
    EXPECT_GT(group.Alpha, 0.2f) << "half-way through the fade at real speed";
    EXPECT_LT(group.Alpha, 1.0f);
    WaitForFade();
    EXPECT_FLOAT_EQ(group.Alpha, 1.0f);
    RunSeconds(2.0);
    // An exact comparison is right, since a time scale of 0 adds nothing to the clock.
    EXPECT_EQ(engine.GetTime().TimeSeconds(), gameTime) << "the game clock stood still";

    Tap(RectOf(*dialog.spawnedButtons[1]));
    EXPECT_EQ(TimeScale(), 0.5f) << "the game runs again as soon as the answer is in, while the dialog fades out";
    RunUntilDone(task);
    EXPECT_EQ(task.GetResult(), 1);
    EXPECT_LT(group.Alpha, 1e-6f);
}

// Two pausing dialogs (the first-run guide and the lock screen, say),
// closed in either order.
class PausingDialogsClosing : public PopupDialogTest, public ::testing::WithParamInterface<bool> {};

// Runs once for each closing order. The pause has to be counted across dialogs: as long as one
// holds it the scale stays 0, and the last to let go brings back the scale from before the first.
TEST_P(PausingDialogsClosing, KeepTheGamePausedUntilTheLastClosesThenRestoreTheScale) {
    PopupDialog& guide = dialog;
    PopupDialog& lock = MakeDialog("Lockscreen");
    engine.GetTime().SetTimeScale(0.75f);
    auto guideTask = guide.DisplayDialogAsync("", "", 0ms, true, {}, {}, "");
    RunFrames(5);
    // The scale is already 0 when this dialog opens. If each dialog put back the scale it had
    // found, closing this one last would leave the game stopped for good.
    auto lockTask = lock.DisplayDialogAsync("", "", 0ms, true, {}, {}, "");
    WaitForFade();
    EXPECT_EQ(project::ui::GamePause::HoldCount(engine.GetTime()), 2);

    // True closes the guide first, the one that was opened first; false closes the lock screen
    // first.
    const bool guideFirst = GetParam();
    PopupDialog& first = guideFirst ? guide : lock;
    PopupDialog& second = guideFirst ? lock : guide;
    const auto& firstTask = guideFirst ? guideTask : lockTask;
    const auto& secondTask = guideFirst ? lockTask : guideTask;

    first.Cancel();
    RunUntilDone(firstTask);
    EXPECT_EQ(TimeScale(), 0.0f) << "the other dialog is still open";
    // Checks the clock as well as the scale, so a pause that was lifted for even a few frames
    // would show.
    const double gameTime = engine.GetTime().TimeSeconds();
    RunSeconds(1.0);
    EXPECT_EQ(engine.GetTime().TimeSeconds(), gameTime);

    second.Cancel();
    RunUntilDone(secondTask);
    EXPECT_EQ(TimeScale(), 0.75f);
    // No hold may be left over, or the next pausing dialog would never bring the count back to 0.
    EXPECT_EQ(project::ui::GamePause::HoldCount(engine.GetTime()), 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, PausingDialogsClosing, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OpenedFirstClosesFirst" : "OpenedLastClosesFirst"; });

TEST_F(PopupDialogTest, ASecondOpeningOfTheSameDialogFailsAtOnceAndLeavesTheFirstAlone) {
    auto first = dialog.DisplayDialogAsync("Game Over", "Your octopus population has died", 20s, false, {}, {}, "!Restart");
    WaitForFade();
    // The refusal comes back in a task that is already completed. The exception is kept in it and
    // raised by GetResult, not by the call.
    auto second = dialog.DisplayDialogAsync("Other", "Other", 20s, false, {}, {}, "!Ok");
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_THROW((void)second.GetResult(), engine::NotSupportedError);
    // The refused call carried other labels and another title, so finding the first ones shows
    // that it failed before it touched the dialog.
    EXPECT_EQ(ShownLabels(dialog), std::vector<std::string>{"Restart"});
    EXPECT_EQ(dialog.TitleText->Text, "GAME OVER");
    Tap(RectOf(*dialog.spawnedButtons.front()));
    RunUntilDone(first);
    EXPECT_EQ(first.GetResult(), 0);
}

// This form returns no task, so there is no caller who could receive the exception and the log is
// the place it goes to.
TEST_F(PopupDialogTest, OpeningWithoutWaitingLogsAFailureInsteadOfRaisingIt) {
    auto log = std::make_shared<engine::CaptureLogSink>();
    // The sink is attached around the two calls alone, so the count of one entry covers both:
    // nothing from the first opening and one error from the second.
    engine::Log::AddSink(log);
    dialog.DisplayDialog("Did you know?", "Fact", 20.0f);
    dialog.DisplayDialog("Did you know?", "Fact again", 20.0f); // this window is busy
    engine::Log::RemoveSink(log);
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_EQ(log->Entries().front().level, engine::LogLevel::Error);
    EXPECT_NE(log->Entries().front().message.find("NotSupported"), std::string::npos) << log->Entries().front().message;
    WaitForFade();
    EXPECT_EQ(dialog.MessageText->Text, "Fact");
    dialog.Cancel();
    // Without a task to wait for, a fixed number of frames has to cover the fade-out.
    RunFrames(30);
    EXPECT_FALSE(dialog.IsOpen());
}

// Cancelling the token does not take the dialog away from the visitor. It changes how the task
// ends once the answer is in: as cancelled, without an index.
TEST_F(PopupDialogTest, ACancelledDialogStaysUntilAnsweredThenEndsCancelledAndWorksAgain) {
    engine::CancellationSource turn;
    auto task = dialog.DisplayDialogAsync("Crunchy Catch", "Health +3", 20s, false, {}, turn.Token(), "!Next");
    WaitForFade();
    turn.Cancel();
    // Far longer than the fade, so a dialog that had begun to close at the cancellation would be
    // gone.
    RunSeconds(3.0);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_TRUE(dialog.IsOpen());
    Tap(RectOf(*dialog.spawnedButtons.front()));
    RunUntilDone(task);
    EXPECT_EQ(task.Status(), engine::TaskStatus::Cancelled);
    RunFrames();
    EXPECT_EQ(dialog.ButtonParent->ChildCount(), 1);

    // Opens the same dialog once more with an ordinary token, to show that the cancelled run left
    // nothing behind that blocks or cancels the next.
    auto again = dialog.DisplayDialogAsync("Did you know?", "Fact", 20s, false, {}, {});
    WaitForFade();
    Tap(RectOf(*dialog.spawnedButtons.front()));
    RunUntilDone(again);
    EXPECT_EQ(again.GetResult(), 0);
}

TEST_F(PopupDialogTest, ThePictureShowsOnlyWhileTheDialogHasOne) {
    auto texture = std::make_unique<engine::Texture>();
    // 2 x 2 pixels of 4 bytes each make the 16 bytes.
    texture->SetPixels(2, 2, std::vector<std::uint8_t>(16, 255));
    auto icon = std::make_unique<engine::Sprite>();
    icon->SourceTexture = texture.get();
    // The set-up callback gets the dialog before it is shown and puts the sprite on it. The sprite
    // is a plain pointer to a local, so the local has to outlive the dialog's use of it.
    auto task = dialog.DisplayDialogAsync("Oil Spill", "Message", 10s, false,
                                          [&](PopupDialog& d) { d.ContentImage->SetSprite(icon.get()); }, {}, "!Next");
    WaitForFade();
    EXPECT_TRUE(dialog.ContentImage->GetSceneObject().ActiveSelf());
    dialog.Cancel();
    RunUntilDone(task);
    // The sprite is dropped on closing; otherwise the next opening would show the picture of the
    // last one.
    EXPECT_EQ(dialog.ContentImage->GetSprite(), nullptr);
    EXPECT_FALSE(dialog.ContentImage->GetSceneObject().ActiveSelf());

    auto plain = dialog.DisplayDialogAsync("Did you know?", "Fact", 10s, false, {}, {});
    WaitForFade();
    EXPECT_FALSE(dialog.ContentImage->GetSceneObject().ActiveSelf()) << "no sprite, no picture";
    dialog.Cancel();
    RunUntilDone(plain);
}

// One row for dialogs that run out of time with nobody pressing a button.
struct FiniteCase {
    const char* name;
    std::vector<std::string> labels;
    // The index of the default among the buttons made, or -1 if no label was marked.
    int answer;
};

class PopupDialogFiniteTimeouts : public PopupDialogTest, public ::testing::WithParamInterface<FiniteCase> {};

// Lets a two-second dialog run out and follows the values it sends to its time display.
TEST_P(PopupDialogFiniteTimeouts, WhenAllowedEndWithTheLastDefaultButton) {
    dialog.AllowFiniteTimeouts = true;
    std::vector<bool> visible;
    std::vector<float> progress;
    dialog.TimeoutVisible.AddListener([&](bool v) { visible.push_back(v); });
    dialog.TimeoutProgress.AddListener([&](float p) { progress.push_back(p); });
    auto task = dialog.DisplayDialogAsync("Title", "Message", 2s, false, {}, {}, GetParam().labels);
    RunSeconds(1.0);
    EXPECT_FALSE(task.IsCompleted());
    // The limit of four seconds' worth of frames leaves room for the second still to go and for
    // the fade-out.
    RunUntilDone(task, 4 * interface_test::kFramesPerSecond);
    EXPECT_EQ(task.GetResult(), GetParam().answer);
    EXPECT_EQ(visible, std::vector<bool>{true});
    // At least the reset to 0, the full 1, and one value on the way down.
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress[1], 1.0f) << "starts full";
    EXPECT_LT(progress.back(), 0.05f) << "and empties";
    // Starts at 2 because the first value is the reset to 0 and the rise from it to 1 is wanted.
    // From the 1 onwards the progress may only stay or fall.
    for (std::size_t i = 2; i < progress.size(); ++i) EXPECT_LE(progress[i], progress[i - 1]);
}

// In the first case the empty label makes no button, so the marked B is index 1 and not 2. In the
// second nothing is marked, and running out of time gives -1.
INSTANTIATE_TEST_SUITE_P(Cases, PopupDialogFiniteTimeouts,
                         ::testing::Values(FiniteCase{"DefaultAfterAnEmptyLabel", {"A", "", "!B", "C"}, 1},
                                           FiniteCase{"NoDefault", {"A", "B"}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The callback fails after a pausing dialog was asked for. The exception has to reach the task,
// and the pause must not outlast the failed opening.
TEST_F(PopupDialogTest, AFailingSetUpLeavesTheDialogClosedUsableAndTheGameRunning) {
    auto task = dialog.DisplayDialogAsync("Title", "Message", 10s, true,
                                          [](PopupDialog&) { throw std::runtime_error("no picture"); }, {}, "!Ok");
    RunUntilDone(task);
    EXPECT_THROW((void)task.GetResult(), std::runtime_error);
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(TimeScale(), 1.0f);

    // A second pausing opening shows that no hold was left: with one too many, the scale would
    // stay 0 after the answer.
    auto again = dialog.DisplayDialogAsync("Title", "Message", 10s, true, {}, {}, "!Ok");
    WaitForFade();
    EXPECT_EQ(TimeScale(), 0.0f);
    Tap(RectOf(*dialog.spawnedButtons.front()));
    RunUntilDone(again);
    EXPECT_EQ(TimeScale(), 1.0f);
}

// Destruction skips the usual closing, so the pause has to be let go by the dialog's own clean-up.
TEST_F(PopupDialogTest, APausingDialogDestroyedWhileOpenGivesTheGameItsClockBack) {
    auto task = dialog.DisplayDialogAsync("Title", "Message", 10s, true, {}, {}, "!Ok");
    WaitForFade();
    EXPECT_EQ(TimeScale(), 0.0f);
    engine::Destroy(&dialog.GetSceneObject());
    // Frames are run between the call and the checks, so the object has had time to go and its
    // task to end.
    RunFrames(2);
    EXPECT_EQ(TimeScale(), 1.0f);
    // Whoever waits for the answer is released with a cancelled task and does not wait for ever on
    // a dialog that is gone.
    EXPECT_EQ(task.Status(), engine::TaskStatus::Cancelled);
}

} // namespace

// The decision buttons as the turn loop uses them: the default decision is
// drawn from the game's seeded generator when the question is asked, the
// buttons cascade open around the panel's centre, a tap answers, a time-out
// answers with the default, and cancellation clears everything at once.
#include "game/ui/decision_handler.hpp"

#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/errors.hpp"
#include "engine/tasks/cancellation.hpp"
#include "engine/ui/canvas_group.hpp"
#include "foundation/tween/canvas_group_controller.hpp"
#include "game/rules/game_state.hpp"
#include "interface_fixture.hpp"

namespace {

using namespace std::chrono_literals;
using interface_test::InterfaceFixture;
using project::DecisionType;
using project::ui::DecisionHandler;

// Asks questions on a panel of four buttons and steps frames to see when each button opens, closes
// or answers. The fixture wires the panel, its fader and the buttons first and only then calls
// OnCreate. A test makes its GameState before it asks, because the static RollDice draws from the
// generator that the state seeds. SeededDraws replays the same seed beforehand to learn which
// default to expect. Answers, failures and cancellations are read from the returned tasks, which
// move on as frames run.
constexpr int kSeed = 1234;

class DecisionHandlerTest : public InterfaceFixture {
protected:
    DecisionHandlerTest() {
        SceneObject& root = AddRect(Canvas(), "DecisionPanel", {1920, 1080}).GetSceneObject();
        handler = root.AddComponent<DecisionHandler>();
        panel = &AddRect(root, "Panel", {1920, 1080}).GetSceneObject();
        panel->AddComponent<engine::ui::CanvasGroup>();
        auto* fader = panel->AddComponent<veltrane::extensions::tween::CanvasGroupController>();
        fader->FadeTweenSettings = fade.get();
        handler->CanvasGroupController = fader;
        handler->ButtonOpenTween = open.get();
        handler->ButtonCloseTween = close.get();
        handler->ButtonCenterTween = center.get();
        // Eat above left of the centre, Flee above right, Hide below left, Scare below right.
        const std::vector<std::pair<DecisionType, glm::vec2>> layout{{DecisionType::Eat, {1, 0}},
                                                                     {DecisionType::Flee, {0, 0}},
                                                                     {DecisionType::Hide, {1, 1}},
                                                                     {DecisionType::Scare, {0, 1}}};
        // The pivot is the corner of the button that lands on the panel's centre: {1, 0} is the
        // lower right corner, so that button lies above left.
        for (const auto& [decision, pivot] : layout) {
            // The odd starting position (123, -45) makes the later check for (0, 0) prove that the
            // handler moved the button.
            engine::ui::Button& button = AddButton(*panel, engine::EnumName(decision), {360, 150}, {123, -45});
            handler->Buttons.Add(decision, {&button, pivot});
        }
        // Called by hand because the handler was added to a live object before its button table
        // was filled.
        handler->OnCreate(); // hidden, as it is when it comes to life in a scene
    }

    [[nodiscard]] RectTransform& ButtonRect(DecisionType decision) const {
        return *engine::ui::RectOf(handler->Buttons.At(decision).Button->GetSceneObject());
    }
    [[nodiscard]] float Scale(DecisionType decision) const { return ButtonRect(decision).LocalScale().x; }
    [[nodiscard]] float PanelAlpha() const { return panel->GetComponent<engine::ui::CanvasGroup>()->Alpha; }

    // The first draws a fresh game with kSeed would make.
    static std::vector<int> SeededDraws(int count) {
        // The order and ranges of the draws matter, as each one advances the generator: first the
        // default decision's range, then the range with which a test probes what comes next.
        project::GameState state(kSeed);
        std::vector<int> draws{project::GameState::RollDice(0, 4)};
        for (int i = 1; i < count; ++i) draws.push_back(project::GameState::RollDice(1, 11));
        return draws;
    }

    std::unique_ptr<interface_test::TweenerSettings> fade = Preset(0.25f);
    std::unique_ptr<interface_test::TweenerSettings> open = Preset(0.35f);
    std::unique_ptr<interface_test::TweenerSettings> close = Preset(0.25f);
    std::unique_ptr<interface_test::TweenerSettings> center = Preset(0.4f);
    DecisionHandler* handler = nullptr;
    SceneObject* panel = nullptr;
};

TEST_F(DecisionHandlerTest, ButtonsCascadeOpenAroundTheCentreQuarterOfASecondApart) {
    EXPECT_EQ(PanelAlpha(), 0.0f) << "hidden from the start";
    project::GameState state(kSeed);
    auto task = handler->AskDecisionAsync(15s, {});
    // Open delays 0, 0.125, 0.25 and 0.375 s.
    RunFrames(5); // 0.083 s
    // Four buttons share half a second, so they start 0.5 / 4 = 0.125 s apart. After 5 frames only
    // the first has begun, after 10 the second has too, and after 15 the fourth, due at 0.375 s,
    // is still closed.
    EXPECT_GT(Scale(DecisionType::Eat), 0.0f);
    EXPECT_EQ(Scale(DecisionType::Flee), 0.0f);
    RunFrames(5); // 0.167 s
    EXPECT_GT(Scale(DecisionType::Flee), 0.0f);
    EXPECT_EQ(Scale(DecisionType::Hide), 0.0f);
    RunFrames(5); // 0.25 s
    EXPECT_EQ(Scale(DecisionType::Scare), 0.0f);
    RunSeconds(1.0);
    auto lowerLeft = [&](DecisionType d) {
        const RectTransform& r = ButtonRect(d);
        // The rectangle's minimum is measured from the pivot. For a pivot of {1, 0} and a size of
        // 360 x 150 it is (-360, 0), which added to a position of (0, 0) gives the corner expected
        // below.
        return glm::vec2(r.LocalPosition()) + r.GetRect().Min();
    };
    for (DecisionType d : {DecisionType::Eat, DecisionType::Flee, DecisionType::Hide, DecisionType::Scare}) {
        EXPECT_FLOAT_EQ(Scale(d), 1.0f);
        EXPECT_EQ(ButtonRect(d).AnchoredPosition(), glm::vec2(0.0f)) << engine::EnumName(d);
    }
    // Around the panel's centre (0, 0): a 2 x 2 grid of 360 x 150 buttons.
    EXPECT_EQ(lowerLeft(DecisionType::Eat), glm::vec2(-360, 0)) << "above left";
    EXPECT_EQ(lowerLeft(DecisionType::Flee), glm::vec2(0, 0)) << "above right";
    EXPECT_EQ(lowerLeft(DecisionType::Hide), glm::vec2(-360, -150)) << "below left";
    EXPECT_EQ(lowerLeft(DecisionType::Scare), glm::vec2(0, -150)) << "below right";
    EXPECT_FLOAT_EQ(PanelAlpha(), 1.0f);
    handler->HideButtons({}, true);
}

TEST_F(DecisionHandlerTest, AFirstPressAnswersTheOthersShrinkAndTheChosenSlidesToTheCentre) {
    project::GameState state(kSeed);
    std::vector<int> asked;
    handler->OnDecisionAsked.AddListener([&] { asked.push_back(1); });
    auto task = handler->AskDecisionAsync(15s, {});
    // The event fires inside the call, before any frame has run.
    EXPECT_EQ(asked.size(), 1u);
    RunSeconds(1.0);
    Tap(ButtonRect(DecisionType::Hide));
    Tap(ButtonRect(DecisionType::Eat)); // too late: the answer is in
    RunFrames(2);                       // the wait notices the answer at its next look
    EXPECT_EQ(ButtonRect(DecisionType::Hide).GetSiblingIndex(), panel->GetTransform().ChildCount() - 1) << "drawn on top";
    // The pivot has moved from the corner to the middle, so sliding to the anchored position (0,
    // 0) centres the button instead of resting a corner there.
    EXPECT_EQ(ButtonRect(DecisionType::Hide).Pivot(), glm::vec2(0.5f));
    RunUntilDone(task);
    EXPECT_EQ(task.GetResult(), DecisionType::Hide);
    RunSeconds(0.4); // the slide (0.4 s) and the hide cascade (0.333 s + 0.25 s) are over
    EXPECT_EQ(ButtonRect(DecisionType::Hide).AnchoredPosition(), glm::vec2(0.0f)) << "in the middle of the panel";
    EXPECT_FLOAT_EQ(Scale(DecisionType::Hide), 1.0f) << "the chosen one stays until the turn hides it";
    for (DecisionType d : {DecisionType::Eat, DecisionType::Flee, DecisionType::Scare}) EXPECT_EQ(Scale(d), 0.0f);
    EXPECT_EQ(PanelAlpha(), 0.0f);
    // Hiding a button also drops its click listener. The chosen one has not been hidden yet, so it
    // still has its own.
    EXPECT_EQ(handler->Buttons.At(DecisionType::Eat).Button->OnClick.RuntimeCount(), 0u);
    EXPECT_EQ(handler->Buttons.At(DecisionType::Hide).Button->OnClick.RuntimeCount(), 1u);
}

TEST_F(DecisionHandlerTest, NoPressInTimeGivesTheDefaultDrawnWhenAskedFromTheSeededGenerator) {
    // Drawn before the test's own state is made: SeededDraws uses a state of its own, and the one
    // made next seeds the generator afresh, so the handler starts from the same first draw.
    const std::vector<int> draws = SeededDraws(2);
    project::GameState state(kSeed);
    std::vector<float> countdown;
    // Added before the question is asked, so that the opening value of 1 is heard too.
    handler->TimeoutProgress.AddListener([&](float p) { countdown.push_back(p); });
    auto task = handler->AskDecisionAsync(15s, {});
    RunSeconds(14.5);
    EXPECT_FALSE(task.IsCompleted());
    RunUntilDone(task);
    EXPECT_EQ(task.GetResult(), static_cast<DecisionType>(draws[0]));
    // Had the default taken no draw or more than one, the generator would stand elsewhere in its
    // sequence now.
    EXPECT_EQ(project::GameState::RollDice(1, 11), draws[1]) << "the default took exactly the first draw";
    ASSERT_GT(countdown.size(), 100u);
    EXPECT_EQ(countdown.front(), 1.0f);
    // Over 15 s, or 900 frames, the countdown falls by about 0.001 a frame, so a last value under
    // 0.01 lies within the final nine frames or so.
    EXPECT_LT(countdown.back(), 0.01f);
    for (std::size_t i = 1; i < countdown.size(); ++i) ASSERT_LE(countdown[i], countdown[i - 1]);
}

TEST_F(DecisionHandlerTest, TheCountdownStandsStillWhileTheGameIsPaused) {
    project::GameState state(kSeed);
    auto task = handler->AskDecisionAsync(2s, {});
    RunSeconds(1.0);
    engine.GetTime().SetTimeScale(0.0f);
    // Five seconds are more than the whole 2 s limit, so a countdown on real time would have ended
    // here.
    RunSeconds(5.0);
    EXPECT_FALSE(task.IsCompleted());
    engine.GetTime().SetTimeScale(1.0f);
    // About one second is left after the pause; three seconds of frames leave room for it.
    RunUntilDone(task, 3 * interface_test::kFramesPerSecond);
}

TEST_F(DecisionHandlerTest, CancellingMakesButtonsAndPanelVanishAtOnce) {
    project::GameState state(kSeed);
    engine::CancellationSource turn;
    auto task = handler->AskDecisionAsync(15s, turn.Token());
    // The buttons are fully open by now, so the zero scales below cannot come from buttons that
    // never opened.
    RunSeconds(1.0);
    turn.Cancel();
    // One frame is enough for the wait to notice the cancellation, and too short for the 0.25 s
    // closing tween to bring the scales to 0.
    RunFrames();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Status(), engine::TaskStatus::Cancelled);
    for (DecisionType d : {DecisionType::Eat, DecisionType::Flee, DecisionType::Hide, DecisionType::Scare}) {
        EXPECT_EQ(Scale(d), 0.0f);
        EXPECT_EQ(handler->Buttons.At(d).Button->OnClick.RuntimeCount(), 0u);
    }
    EXPECT_EQ(PanelAlpha(), 0.0f);
}

TEST_F(DecisionHandlerTest, HidingShrinksTheSelectedButtonsInAHalfSecondCascade) {
    project::GameState state(kSeed);
    auto asking = handler->AskDecisionAsync(15s, {});
    RunSeconds(1.0);
    // Three buttons: delays 0, 0.1667 and 0.3333 s, a wait of 1.5 s.
    auto hiding = handler->HideButtonsAsync([](DecisionType d, const auto&) { return d != DecisionType::Eat; }, false);
    RunFrames(6); // 0.1 s
    EXPECT_LT(Scale(DecisionType::Flee), 1.0f);
    EXPECT_FLOAT_EQ(Scale(DecisionType::Hide), 1.0f);
    RunFrames(6); // 0.2 s
    EXPECT_LT(Scale(DecisionType::Hide), 1.0f);
    EXPECT_FLOAT_EQ(Scale(DecisionType::Scare), 1.0f);
    // The last button starts at 0.333 s and needs 0.25 s, so it is shut by 0.583 s, yet the task
    // keeps waiting until its 1.5 s are over.
    RunSeconds(1.2); // 1.4 s
    EXPECT_FALSE(hiding.IsCompleted());
    EXPECT_EQ(Scale(DecisionType::Scare), 0.0f);
    EXPECT_FLOAT_EQ(Scale(DecisionType::Eat), 1.0f);
    RunSeconds(0.15);
    EXPECT_TRUE(hiding.IsCompleted());

    // An empty filter selects every button, so this also takes Eat, which the first call left
    // open. No frame is needed for the instant form.
    auto instant = handler->HideButtonsAsync({}, true);
    EXPECT_TRUE(instant.IsCompleted()) << "at once";
    EXPECT_EQ(Scale(DecisionType::Eat), 0.0f);
    auto again = handler->HideButtonsAsync({}, true);
    EXPECT_TRUE(again.IsCompleted()) << "hidden buttons stay hidden";
    EXPECT_EQ(Scale(DecisionType::Eat), 0.0f);
}

TEST_F(DecisionHandlerTest, ADefaultWithoutAButtonFailsAndHidesEverything) {
    // Removes the very button the seed is about to choose. The draw has to happen before the state
    // below is made, or it would disturb that state's sequence.
    handler->Buttons.Remove(static_cast<DecisionType>(SeededDraws(1)[0]));
    project::GameState state(kSeed);
    auto task = handler->AskDecisionAsync(2s, {});
    RunUntilDone(task, 4 * interface_test::kFramesPerSecond);
    // The failure is kept in the task and thrown when the result is read. The panel must still
    // have been tidied up, as the checks on the three remaining buttons show.
    EXPECT_THROW((void)task.GetResult(), engine::KeyNotFoundError);
    for (const auto& [decision, entry] : handler->Buttons) EXPECT_EQ(Scale(decision), 0.0f);
    EXPECT_EQ(PanelAlpha(), 0.0f);
}

// The panel is put away between questions, so its buttons miss the moves
// of the selection meanwhile; they must still open in their normal colour.
TEST_F(DecisionHandlerTest, EveryButtonOpensInItsNormalColourHoweverTheLastQuestionsWereAnswered) {
    const engine::Color coral(1.0f, 0.48f, 0.35f, 1.0f);
    for (const auto& [decision, entry] : handler->Buttons) entry.Button->Colors.SelectedColor = coral;
    engine::ui::Button& next = AddButton(Canvas(), "Next", {300, 120}, {0, 400}); // the summary's default button
    project::GameState state(kSeed);
    auto answer = [&](DecisionType pressed, bool summaryBetween) {
        auto task = handler->AskDecisionAsync(15s, {});
        RunSeconds(1.0);
        Tap(ButtonRect(pressed));
        RunUntilDone(task);
        handler->HideButtons({}, false);
        RunSeconds(2.0);
        ASSERT_FALSE(panel->ActiveSelf()) << "put away after the answer";
        if (summaryBetween) next.Select();
    };
    answer(DecisionType::Eat, true);
    answer(DecisionType::Scare, true);
    answer(DecisionType::Flee, false); // nothing else took the selection this time

    auto task = handler->AskDecisionAsync(15s, {});
    RunSeconds(1.0);
    for (const auto& [decision, entry] : handler->Buttons) {
        SCOPED_TRACE(engine::EnumName(decision));
        EXPECT_EQ(entry.Button->CurrentState(), engine::ui::ControlState::Normal);
        EXPECT_EQ(entry.Button->TargetGraphic->CrossFadeColorNow(), entry.Button->Colors.NormalColor);
    }
    Tap(ButtonRect(DecisionType::Hide));
    EXPECT_EQ(handler->Buttons.At(DecisionType::Hide).Button->CurrentState(), engine::ui::ControlState::Selected)
        << "the chosen one shows it";
    RunUntilDone(task);
}

TEST(DecisionHandlerPivot, MovesThePivotWithoutMovingTheRectangle) {
    engine::SceneObject object("Button");
    auto& rect = object.ReplaceTransform<engine::ui::RectTransform>();
    rect.SetSizeDelta({100, 50});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({10, 20});
    const auto before = rect.WorldCorners();
    DecisionHandler::SetPivot(rect, {0.5f, 0.5f});
    EXPECT_EQ(rect.Pivot(), glm::vec2(0.5f));
    // Moving the pivot from the corner to the middle shifts it by half the size: 10 + 50 = 60 and
    // 20 + 25 = 45.
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(60, 45));
    EXPECT_EQ(rect.WorldCorners(), before);

    rect.SetLocalScale({2, 2, 1});
    // Scaling about the pivot moves the corners, so they are read again before the next change. At
    // scale 2 the step from {0.5, 0.5} to {1, 0} is (100, -50), twice the unscaled distance.
    const auto scaled = rect.WorldCorners();
    DecisionHandler::SetPivot(rect, {1, 0});
    EXPECT_EQ(rect.WorldCorners(), scaled) << "a scaled rectangle stays put too";
}

} // namespace

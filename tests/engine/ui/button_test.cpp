// Buttons pressed through the event system as touches would press them:
// clicks, drags that cancel them, several fingers at once, interactability,
// listeners, and the state tint.
#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::ui::Button;
using engine::ui::Image;
using engine::ui::ControlState;

// Buttons here are 200 by 100 units, so a point counts as inside up to 100 sideways and 50 up or
// down from the centre; the offsets in the tests are chosen against those limits.
class ButtonTest : public ui_test::UiFixture {
protected:
    // The returned reference is to a component on a new object under the canvas. Several buttons
    // may be given the same counter, as the tint test does.
    Button& MakeButton(const std::string& name, glm::vec2 position, int* clicks) {
        RectTransform& rect = ui_test::AddRect(canvasRect->GetSceneObject(), name, {200, 100}, position);
        rect.GetSceneObject().AddComponent<Image>();
        auto* button = rect.GetSceneObject().AddComponent<Button>();
        // The lambda copies the pointer, not the number, so the caller's counter has to outlive
        // any press on the button.
        button->OnClick.AddListener([clicks] { ++*clicks; });
        // A label-like child that catches hits but has no listener of its own.
        ui_test::AddRect(rect.GetSceneObject(), "Label", {100, 40}).GetSceneObject().AddComponent<Image>();
        return *button;
    }
    glm::vec2 CenterOf(const Button& b) const { return ScreenCenter(*engine::ui::RectOf(b.GetSceneObject())); }
};

TEST_F(ButtonTest, DownAndUpInsideClicksOnceEvenOnAChild) {
    int clicks = 0;
    Button& button = MakeButton("Ok", {0, 0}, &clicks);
    const glm::vec2 c = CenterOf(button);
    // The centre lies within the 100 by 40 child, so the hit starts on an object without a
    // listener and has to reach the button above it.
    Tap(c);
    EXPECT_EQ(clicks, 1) << "pressed on the child label, clicked the button";
    // 90 and 40 are within the button's half size of 100 by 50 but beyond the label's 50 by 20, so
    // this press lands on the button itself.
    Tap(c + glm::vec2(90, 40));
    EXPECT_EQ(clicks, 2);
    Tap(c + glm::vec2(120, 0));
    EXPECT_EQ(clicks, 2) << "outside";
}

TEST_F(ButtonTest, ReleasingElsewhereCancelsAndComingBackClicks) {
    int clicks = 0;
    Button& button = MakeButton("Ok", {0, 0}, &clicks);
    const glm::vec2 c = CenterOf(button);
    events->InjectPointerDown(0, c);
    // 300 is well past the half width of 100. The press is still held, and the button shows
    // Selected because going down on it already selected it.
    events->InjectPointerMove(0, c + glm::vec2(300, 0));
    EXPECT_EQ(button.CurrentState(), ControlState::Selected) << "dragged off: no longer shown pressed";
    events->InjectPointerUp(0, c + glm::vec2(300, 0));
    EXPECT_EQ(clicks, 0);

    events->InjectPointerDown(0, c);
    events->InjectPointerMove(0, c + glm::vec2(300, 0));
    // Back to 10 from the centre before the release. Nothing in this hierarchy takes drags, so the
    // long detour has not ended the press.
    events->InjectPointerMove(0, c + glm::vec2(10, 0));
    EXPECT_EQ(button.CurrentState(), ControlState::Pressed);
    events->InjectPointerUp(0, c + glm::vec2(10, 0));
    EXPECT_EQ(clicks, 1) << "a button does not take drags, so the press lasts";
}

TEST_F(ButtonTest, TwoFingersPressTwoButtonsAtOnce) {
    int left = 0, right = 0;
    // The centres are 800 apart, so the buttons span -500 to -300 and 300 to 500 and neither
    // finger can touch the other's button.
    Button& a = MakeButton("Left", {-400, 0}, &left);
    Button& b = MakeButton("Right", {400, 0}, &right);
    events->InjectPointerDown(0, CenterOf(a));
    events->InjectPointerDown(1, CenterOf(b));
    EXPECT_EQ(a.CurrentState(), ControlState::Pressed);
    EXPECT_EQ(b.CurrentState(), ControlState::Pressed);
    // Lifted in the opposite order to the presses, so each release has to be matched by its
    // pointer id and not by which finger came last.
    events->InjectPointerUp(1, CenterOf(b));
    events->InjectPointerUp(0, CenterOf(a));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(events->Pointer(0), nullptr) << "lifted fingers are forgotten";

    // One finger's release does not end another finger's press on the same button.
    events->InjectPointerDown(0, CenterOf(a));
    events->InjectPointerDown(1, CenterOf(a) + glm::vec2(20, 0));
    // From -400 this release lands at 100, outside both buttons, so finger 0 gives no click.
    // Finger 1 is still down, which keeps the button Pressed; its own release then takes the count
    // from 1 to 2.
    events->InjectPointerUp(0, CenterOf(a) + glm::vec2(500, 0));
    EXPECT_EQ(a.CurrentState(), ControlState::Pressed);
    events->InjectPointerUp(1, CenterOf(a));
    EXPECT_EQ(left, 2);
}

TEST_F(ButtonTest, OnlyInteractableButtonsClick) {
    int clicks = 0;
    Button& button = MakeButton("Ok", {0, 0}, &clicks);
    button.Interactable = false;
    Tap(CenterOf(button));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.CurrentState(), ControlState::Disabled);

    button.Interactable = true;
    // The group sits on the canvas object, an ancestor of the button, while the button's own
    // switch is already back on; only the group can be stopping this tap.
    auto* group = canvasRect->GetSceneObject().AddComponent<engine::ui::CanvasGroup>();
    group->Interactable = false;
    Tap(CenterOf(button));
    EXPECT_EQ(clicks, 0) << "a group above switches it off";
    group->Interactable = true;
    Tap(CenterOf(button));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, RuntimeListenersAreRemovedOneByOne) {
    int clicks = 0;
    Button& button = MakeButton("Ok", {0, 0}, &clicks);
    int second = 0;
    // The returned id is what RemoveListener needs later. The first tap reaches both listeners,
    // the second only the one from MakeButton, giving 2 and 1.
    const auto id = button.OnClick.AddListener([&] { ++second; });
    Tap(CenterOf(button));
    button.OnClick.RemoveListener(id);
    Tap(CenterOf(button));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(second, 1);
    // This also drops the listener added in MakeButton, so the third tap leaves the count at 2.
    button.OnClick.RemoveAllListeners();
    Tap(CenterOf(button));
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, PressingSelectsAndTheTintFadesOnUnscaledTime) {
    int clicks = 0;
    Button& button = MakeButton("Ok", {0, 0}, &clicks);
    Button& other = MakeButton("Other", {0, 300}, &clicks);
    auto& image = *button.GetSceneObject().GetComponent<Image>();
    button.Colors.PressedColor = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
    button.Colors.FadeDuration = 0.1f;
    // With the time scale at zero, scaled time stands still, so a tint that still moves must be
    // running on unscaled time.
    engine.GetTime().SetTimeScale(0.0f);
    RunFrames(1);

    // Selection is checked before the release: going down is enough to select.
    events->InjectPointerDown(0, CenterOf(button));
    EXPECT_EQ(events->CurrentSelected(), &button.GetSceneObject());
    RunFrames(3); // 0.05 s: halfway
    // Half of the 0.1 s fade from 1.0 to 0.5 gives 0.75; the tolerance allows for small timing
    // differences.
    EXPECT_NEAR(image.CrossFadeColorNow().r, 0.75f, 0.02f);
    // Seven frames in all are about 0.117 s, past the fade's 0.1 s, so the colour must rest
    // exactly on its target and not overshoot.
    RunFrames(4);
    EXPECT_FLOAT_EQ(image.CrossFadeColorNow().r, 0.5f);
    events->InjectPointerUp(0, CenterOf(button));
    EXPECT_EQ(button.CurrentState(), ControlState::Selected);

    Tap(CenterOf(other));
    EXPECT_EQ(events->CurrentSelected(), &other.GetSceneObject());
    EXPECT_FALSE(button.IsSelected());
    // A press that hits no object clears the selection instead of leaving it on the last button.
    Tap({5, 5}); // on nothing
    EXPECT_EQ(events->CurrentSelected(), nullptr);
}

// A button that was hidden while the selection moved on must not come back
// looking selected: it could not hear the move while it was inactive.
TEST_F(ButtonTest, AButtonShownAgainShowsTheSelectionAsItIsNow) {
    int clicks = 0;
    Button& button = MakeButton("Eat", {0, 0}, &clicks);
    Button& other = MakeButton("Next", {0, 300}, &clicks);
    button.Colors.SelectedColor = engine::Color(1.0f, 0.5f, 0.3f, 1.0f);
    auto& image = *button.GetSceneObject().GetComponent<Image>();
    Tap(CenterOf(button));
    ASSERT_TRUE(button.IsSelected());

    button.GetSceneObject().SetActive(false);
    other.Select();
    button.GetSceneObject().SetActive(true);
    EXPECT_FALSE(button.IsSelected());
    EXPECT_EQ(button.CurrentState(), ControlState::Normal);
    EXPECT_EQ(image.CrossFadeColorNow(), button.Colors.NormalColor) << "shown at once in its normal colour";

    // Still the selection while hidden: it shows so when it comes back.
    other.GetSceneObject().SetActive(false);
    other.GetSceneObject().SetActive(true);
    EXPECT_TRUE(other.IsSelected());
    EXPECT_EQ(other.CurrentState(), ControlState::Selected);
}

} // namespace

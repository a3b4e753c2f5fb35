// A control that acts only when held: two seconds of a finger on it act once,
// with a fill that shows the hold; a tap, lifting early, sliding off or a
// second finger do not, and the fill drains again.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/long_press.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::ui::Image;
using engine::ui::LongPress;

class LongPressTest : public ui_test::UiFixture {
protected:
    LongPressTest() {
        RectTransform& rect = ui_test::AddRect(canvasRect->GetSceneObject(), "Lock", {120, 120}, {300, 200});
        rect.GetSceneObject().AddComponent<Image>();
        hold = rect.GetSceneObject().AddComponent<LongPress>();
        RectTransform& fillRect = ui_test::AddRect(rect.GetSceneObject(), "Fill", {120, 120});
        fill = fillRect.GetSceneObject().AddComponent<Image>();
        fill->Type = engine::ui::ImageType::Filled;
        fill->RaycastTarget = false;
        hold->FillImage = fill;
        hold->OnLongPress.AddListener([this] { ++acts; });
        centre = ScreenCenter(rect);
        RunFrames();
    }
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    LongPress* hold = nullptr;
    Image* fill = nullptr;
    glm::vec2 centre{0.0f};
    int acts = 0;
};

TEST_F(LongPressTest, HoldingForTwoSecondsActsOnceWhileTheFillCloses) {
    events->InjectPointerDown(0, centre);
    RunSeconds(1.0);
    EXPECT_NEAR(hold->Progress(), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(fill->FillAmount, hold->Progress()) << "the fill shows the hold";
    EXPECT_EQ(acts, 0);
    RunSeconds(1.05);
    EXPECT_EQ(acts, 1);
    EXPECT_FLOAT_EQ(fill->FillAmount, 1.0f);
    RunSeconds(3.0);
    EXPECT_EQ(acts, 1) << "once per press, however long it is held";
    events->InjectPointerUp(0, centre);
    RunSeconds(0.5);
    EXPECT_EQ(fill->FillAmount, 0.0f) << "drained after the release";

    events->InjectPointerDown(0, centre);
    RunSeconds(2.1);
    events->InjectPointerUp(0, centre);
    EXPECT_EQ(acts, 2) << "a new press acts again";
}

TEST_F(LongPressTest, HoldsTheGamePausedAsWell) {
    engine.GetTime().SetTimeScale(0.0f);
    events->InjectPointerDown(0, centre);
    RunSeconds(2.1);
    EXPECT_EQ(acts, 1) << "held on real time";
}

struct Interruption {
    const char* name;
    void (*interrupt)(engine::ui::EventSystem& events, glm::vec2 centre);
};

void PrintTo(const Interruption& c, std::ostream* out) { *out << c.name; }

class LongPressInterruptions : public LongPressTest, public ::testing::WithParamInterface<Interruption> {};

TEST_P(LongPressInterruptions, CancelTheHoldAndDrainTheFill) {
    events->InjectPointerDown(0, centre);
    RunSeconds(1.5);
    const float reached = hold->Progress();
    ASSERT_GT(reached, 0.7f);
    GetParam().interrupt(*events, centre);
    RunFrames();
    EXPECT_FALSE(hold->IsHolding());
    EXPECT_LT(hold->Progress(), reached) << "draining";
    RunSeconds(1.0);
    EXPECT_EQ(acts, 0);
    EXPECT_EQ(fill->FillAmount, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Pointers, LongPressInterruptions,
    ::testing::Values(Interruption{"LiftedEarly", [](auto& e, glm::vec2 c) { e.InjectPointerUp(0, c); }},
                      Interruption{"SlidOff",
                                   [](auto& e, glm::vec2 c) {
                                       e.InjectPointerMove(0, c + glm::vec2(30, 0));
                                       e.InjectPointerMove(0, c + glm::vec2(400, 0));
                                   }},
                      Interruption{"LostByTheWindow", [](auto& e, glm::vec2) { e.InjectPointerCancel(0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LongPressTest, ATapOrASecondFingerDoesNotAct) {
    for (int i = 0; i < 20; ++i) {
        Tap(centre);
        RunFrames(3);
    }
    EXPECT_EQ(acts, 0) << "twenty taps are no hold";

    events->InjectPointerDown(0, centre);
    RunSeconds(1.0);
    events->InjectPointerDown(1, centre + glm::vec2(10, 0));
    events->InjectPointerUp(1, centre + glm::vec2(10, 0));
    EXPECT_TRUE(hold->IsHolding()) << "another finger changes nothing";
    EXPECT_NEAR(hold->Progress(), 0.5f, 0.02f);
    events->InjectPointerUp(0, centre);
    EXPECT_FALSE(hold->IsHolding());
    EXPECT_EQ(acts, 0);
}

TEST_F(LongPressTest, AControlThatStopsTakingInputDropsItsHold) {
    events->InjectPointerDown(0, centre);
    RunSeconds(1.0);
    canvasRect->GetSceneObject().AddComponent<engine::ui::CanvasGroup>()->Interactable = false;
    RunSeconds(1.5);
    EXPECT_EQ(acts, 0);
    EXPECT_FALSE(hold->IsHolding());
}

} // namespace

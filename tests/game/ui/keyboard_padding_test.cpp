// The keyboard area and the panel that keeps clear of it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/console/console.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "game/ui/keyboard_padding.hpp"
#include "game/ui/on_screen_keyboard.hpp"
#include "game/ui/register_screen_types.hpp"

namespace {

using project::OnScreenKeyboard;
using project::ui::KeyboardPadding;

// A rect named Panel under the canvas. The fixture does not add the KeyboardPadding component; a
// test does so itself, after it has chosen the height source.
class KeyboardPaddingTest : public ui_test::UiFixture {
protected:
    KeyboardPaddingTest() {
        panel = &ui_test::AddRect(canvas->GetSceneObject(), "Panel", {800.0f, 300.0f});
        // Both anchors start away from the screen edges, so a lower anchor at 0 shows that the
        // padding moved it, and an upper one still at 0.9 shows that it did not.
        panel->SetAnchorMin({0.25f, 0.1f});
        panel->SetAnchorMax({0.75f, 0.9f});
    }
    // The height source is static and outlives the fixture. An empty one is put back here, because
    // a lambda left behind could still refer to a local of a finished test.
    ~KeyboardPaddingTest() override { OnScreenKeyboard::SetHeightSource({}); }

    RectTransform* panel = nullptr;
};

TEST_F(KeyboardPaddingTest, WithNoKeyboardThePanelReachesTheBottom) {
    const engine::ui::Rect area = OnScreenKeyboard::area();
    EXPECT_EQ(area, (engine::ui::Rect{0.0f, 0.0f, 1920.0f, 0.0f})) << "no system keyboard report: height 0";
    panel->GetSceneObject().AddComponent<KeyboardPadding>();
    RunFrames();
    EXPECT_EQ(panel->AnchorMin(), glm::vec2(0.25f, 0.0f));
    // With no size delta the rect is exactly the span between its anchors, so moving the lower
    // anchor alone moves the bottom edge.
    EXPECT_EQ(panel->SizeDelta(), glm::vec2(0.0f));
    EXPECT_EQ(panel->AnchorMax(), glm::vec2(0.75f, 0.9f)) << "the top edge stays on its anchor";
}

TEST_F(KeyboardPaddingTest, FollowsTheKeyboardOnlyWhenItChanges) {
    float height = 0.0f;
    // The height is captured by reference, so assigning to the local is enough to raise or lower
    // the keyboard.
    OnScreenKeyboard::SetHeightSource([&height](bool) { return height; });
    panel->GetSceneObject().AddComponent<KeyboardPadding>();
    RunFrames();
    height = 432.0f;
    RunFrames();
    EXPECT_FLOAT_EQ(panel->AnchorMin().y, 0.4f) << "432 of 1080 pixels";
    EXPECT_NEAR(panel->WorldCorners()[0].y, 432.0f, 1e-3f) << "the bottom edge sits on the keyboard";

    // 0.2 differs from the 0.4 that the keyboard height gives, so a padding that wrote its anchor
    // every frame would undo this.
    panel->SetAnchorMin({0.25f, 0.2f}); // someone else moved it
    RunFrames();
    EXPECT_FLOAT_EQ(panel->AnchorMin().y, 0.2f) << "an unchanged keyboard changes nothing";
    height = 0.0f;
    RunFrames();
    EXPECT_FLOAT_EQ(panel->AnchorMin().y, 0.0f) << "keyboard gone";
}

TEST_F(KeyboardPaddingTest, AFailingOrSillySourceCountsAsNoKeyboard) {
    engine::LogCapture log;
    // The exception has to stop inside the height call: the caller gets 0, and its text goes to
    // the log as an error.
    OnScreenKeyboard::SetHeightSource([](bool) -> float { throw std::runtime_error("the keyboard bridge is down"); });
    EXPECT_EQ(OnScreenKeyboard::GetAndroidKeyboardHeight(true), 0.0f);
    EXPECT_TRUE(log->Contains("the keyboard bridge is down", engine::LogLevel::Error));
    OnScreenKeyboard::SetHeightSource([](bool) { return -20.0f; });
    EXPECT_EQ(OnScreenKeyboard::GetAndroidKeyboardHeight(false), 0.0f);
    // The flag asks whether the text field above the keys counts. The area asks with true, hence
    // 500 and not 400.
    OnScreenKeyboard::SetHeightSource([](bool withField) { return withField ? 500.0f : 400.0f; });
    EXPECT_EQ(OnScreenKeyboard::area().height, 500.0f) << "the area counts the text strip";

    engine::console::Console console;
    project::RegisterScreenCommands(console);
    EXPECT_EQ(console.Execute(".Area"), R"({"x":0.0,"y":0.0,"width":1920.0,"height":500.0})");
}

} // namespace

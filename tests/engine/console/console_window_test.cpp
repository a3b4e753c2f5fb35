// The console window component: opened by the toggle key from the
// renderer's input, never by a touch, and showing the log and input line.
#include <gtest/gtest.h>

#include "engine/console/console.hpp"
#include "engine/console/console_window.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/rect_transform.hpp"

namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::Key;

// Builds a small console scene by hand: a panel with two labels, and the window component on an
// object of its own. Tests push input events, run a frame and then read the labels.
class ConsoleWindowTest : public ::testing::Test {
protected:
    ConsoleWindowTest() {
        engine::Scene& scene = engine.Scenes().CreateScene("main");
        engine::SceneObject& root = scene.CreateRoot("Console");
        engine::SceneObject& panel = root.CreateChild("Panel");
        panel.ReplaceTransform<engine::ui::RectTransform>();
        engine::SceneObject& output = panel.CreateChild("Output");
        output.ReplaceTransform<engine::ui::RectTransform>();
        engine::SceneObject& input = panel.CreateChild("Input");
        input.ReplaceTransform<engine::ui::RectTransform>();
        outputLabel = output.AddComponent<engine::ui::Label>();
        inputLabel = input.AddComponent<engine::ui::Label>();
        // Wired before the window is created, as a scene file would.
        auto detached = std::make_unique<engine::SceneObject>("Window");
        window = detached->AddComponent<engine::console::ConsoleWindow>();
        // The window object hangs under the root beside the panel, not inside it. The panel is
        // switched off while the console is closed, and the component must go on seeing the toggle
        // key.
        window->Panel = &panel;
        window->Output = outputLabel;
        window->InputLine = inputLabel;
        // Two lines hold just a command's echo and its answer, so the tests can compare the whole
        // output text.
        window->VisibleLines = 2;
        // The local reference hides the member of the same name, so this-> is needed to set the
        // pointer the tests use.
        this->panel = &panel;
        // The object joins the scene only here, after its fields are set, so the component does
        // not start with null pointers.
        root.AdoptChild(std::move(detached));
    }

    // Queues all the events first and then runs one frame, so they are handled together and in
    // order.
    void Frame(std::initializer_list<InputEvent> events) {
        for (const InputEvent& e : events) renderer.Input().Push(e);
        engine.RunFrame();
    }

    engine::Engine engine;
    engine::RenderSystem renderer{engine};
    engine::console::Console console;
    engine::SceneObject* panel = nullptr;
    engine::ui::Label* outputLabel = nullptr;
    engine::ui::Label* inputLabel = nullptr;
    engine::console::ConsoleWindow* window = nullptr;
};

TEST_F(ConsoleWindowTest, TheToggleKeyOpensItAndTouchesNever) {
    // The panel starts out active in the scene built above; the component has switched it off.
    EXPECT_FALSE(panel->ActiveSelf());
    Frame({InputEvent::Pointer(InputEventType::PointerDown, 0, {5, 5}), InputEvent::Pointer(InputEventType::PointerUp, 0, {5, 5})});
    EXPECT_FALSE(panel->ActiveSelf());

    Frame({InputEvent::KeyEvent(InputEventType::KeyDown, Key::Backquote), InputEvent::TextEvent("`"),
           InputEvent::TextEvent("Console.Commands Console.Cl")});
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(inputLabel->Text, "> Console.Commands Console.Cl");
    ASSERT_TRUE(inputLabel->Decoration().has_value());
    // The caret counts from the start of the label's text, prompt included: 2 for "> " plus 27
    // typed characters makes 29.
    EXPECT_EQ(inputLabel->Decoration()->caret, 29);

    Frame({InputEvent::KeyEvent(InputEventType::KeyDown, Key::Enter)});
    EXPECT_EQ(inputLabel->Text, "> ");
    // The filter "Console.Cl" leaves one command, so the echo and the answer fill the two visible
    // lines exactly.
    EXPECT_EQ(outputLabel->Text, "> Console.Commands Console.Cl\nConsole.Clear");

    Frame({InputEvent::TextEvent("Nope"), InputEvent::KeyEvent(InputEventType::KeyDown, Key::Enter)});
    // Errors are wrapped in a colour tag, which is why this looks for a part of the text and not
    // the whole.
    EXPECT_NE(outputLabel->Text.find("<color=#FF5A5A>Unknown command \"Nope\""), std::string::npos) << outputLabel->Text;

    Frame({InputEvent::KeyEvent(InputEventType::KeyDown, Key::Backquote)});
    EXPECT_FALSE(panel->ActiveSelf());
}

} // namespace

namespace {

struct Safe {
    // Discards the value, since the test is only about what the labels show.
    static void SetCode(std::string) {}
    static void DescribeCommands(engine::console::CommandSetBuilder<Safe>& c) {
        c.Prefix("").WriteOnlyProperty("Code", &Safe::SetCode).SensitiveArguments();
    }
};

TEST_F(ConsoleWindowTest, ASecretIsMaskedWhileItIsTyped) {
    console.Register<Safe>();
    Frame({InputEvent::KeyEvent(InputEventType::KeyDown, Key::Backquote), InputEvent::TextEvent("`"),
           InputEvent::TextEvent(".Code 86é2")});
    // "86é2" is five bytes but four characters, and the mask counts characters. The caret follows
    // the masked text: 2 for the prompt, 6 for ".Code " and 4 stars make 12.
    EXPECT_EQ(inputLabel->Text, "> .Code ****");
    EXPECT_EQ(inputLabel->Decoration()->caret, 12) << "one mask per character typed";
    Frame({InputEvent::KeyEvent(InputEventType::KeyDown, Key::Enter)});
    // After submitting, the echo in the output must hide the secret as well.
    EXPECT_EQ(outputLabel->Text.find("86"), std::string::npos) << outputLabel->Text;
}

} // namespace

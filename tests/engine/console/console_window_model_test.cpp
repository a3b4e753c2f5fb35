// The console window's behaviour without drawing: keyboard-only opening,
// editing, history recall, completion and scroll-back.
#include <gtest/gtest.h>

#include <string>

#include "engine/console/console.hpp"
#include "engine/console/console_keyboard.hpp"
#include "engine/console/console_window_model.hpp"
#include "engine/log/log.hpp"

namespace {

using engine::console::CommandSetBuilder;
using engine::console::ConsoleKey;

// The two names part right after the "S", which gives the completion test a prefix that is
// ambiguous until one more letter is typed.
struct Echo {
    static std::string Say(const std::string& text) { return text; }
    static std::string Shout(const std::string& text) { return text + "!"; }
    static void DescribeCommands(CommandSetBuilder<Echo>& c) {
        c.Prefix("Echo").Method("Say", &Echo::Say, {"text"}).Method("Shout", &Echo::Shout, {"text"});
    }
};

// The window works on the console, so the console is declared first and outlives it. The 3 is the
// number of lines that one scroll step moves.
class ConsoleWindowModelTest : public ::testing::Test {
protected:
    ConsoleWindowModelTest() { console.Register<Echo>(); }
    void Type(std::string_view text) { window.OnText(text); }

    engine::console::Console console;
    engine::console::ConsoleWindowModel window{console, {3}};
};

TEST_F(ConsoleWindowModelTest, OnlyTheToggleKeyOpensItAndNothingReachesItWhileClosed) {
    EXPECT_FALSE(window.IsOpen());
    // Text that arrives while the window is closed is dropped, not kept for later. Submit then has
    // nothing to run, and the history stays empty.
    Type("Echo.Say x");
    window.OnKey(ConsoleKey::Submit);
    EXPECT_EQ(window.Input(), "");
    EXPECT_EQ(console.History().Size(), 0u);
    window.OnKey(ConsoleKey::Toggle);
    EXPECT_TRUE(window.IsOpen());
    window.OnKey(ConsoleKey::Close);
    EXPECT_FALSE(window.IsOpen());
}

TEST_F(ConsoleWindowModelTest, AKeyHeldDownForEverStopsAtTheLongestLineThatRuns) {
    window.OnKey(ConsoleKey::Toggle);
    const std::size_t limit = console.MaxLineBytes();
    for (std::size_t i = 0; i < limit + 100; ++i) Type("x");
    EXPECT_EQ(window.Input().size(), limit);
    window.OnKey(ConsoleKey::Backspace);
    Type("\xC3\xA9"); // a two-byte character does not fit the one byte left
    EXPECT_EQ(window.Input().size(), limit - 1);
    Type("y");
    EXPECT_EQ(window.Input().size(), limit);
    window.OnKey(ConsoleKey::Backspace);
    window.OnKey(ConsoleKey::Backspace);
    Type("\xC3\xA9z"); // the character fits, the letter after it does not
    EXPECT_TRUE(window.Input().ends_with("x\xC3\xA9")) << window.Input().substr(window.Input().size() - 4);
}

TEST_F(ConsoleWindowModelTest, EditsByCharacterAndSubmits) {
    window.OnKey(ConsoleKey::Toggle);
    // The two escaped bytes are one character in UTF-8. The line break is filtered out of the
    // typed text and does not submit the line.
    Type("Echo.Say h\xC3\xA9\n!");
    EXPECT_EQ(window.Input(), "Echo.Say h\xC3\xA9!");
    // Moves the caret from behind the "!" to before it, so Backspace takes the accented letter and
    // the caret stays in front of the "!".
    window.OnKey(ConsoleKey::CaretLeft);
    window.OnKey(ConsoleKey::Backspace); // the two-byte é goes at once
    EXPECT_EQ(window.Input(), "Echo.Say h!");
    // Delete takes the character after the caret, here the "!". After Home the same key takes the
    // leading "E", which leaves "cho.Say h".
    window.OnKey(ConsoleKey::Delete);
    window.OnKey(ConsoleKey::Home);
    window.OnKey(ConsoleKey::Delete);
    EXPECT_EQ(window.Input(), "cho.Say h");
    window.OnKey(ConsoleKey::Home);
    Type("E");
    window.OnKey(ConsoleKey::End);
    Type("i");
    window.OnKey(ConsoleKey::Submit);
    EXPECT_EQ(window.Input(), "");
    // The two newest lines, oldest first: the echo of the submitted line and then its answer.
    const auto lines = window.VisibleLines(2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, "> Echo.Say hi");
    EXPECT_EQ(lines[1].message, "hi");
}

TEST_F(ConsoleWindowModelTest, RecallsHistoryAndKeepsTheDraft) {
    window.OnKey(ConsoleKey::Toggle);
    for (std::string_view line : {"Echo.Say one", "Echo.Say two"}) {
        Type(line);
        window.OnKey(ConsoleKey::Submit);
    }
    Type("draft");
    window.OnKey(ConsoleKey::HistoryPrevious);
    EXPECT_EQ(window.Input(), "Echo.Say two");
    window.OnKey(ConsoleKey::HistoryPrevious);
    // The oldest line was already showing, so this extra step stays on it and is not counted.
    window.OnKey(ConsoleKey::HistoryPrevious);
    EXPECT_EQ(window.Input(), "Echo.Say one");
    // Two steps forward are enough, from "one" to "two" and then to the draft. Had the extra step
    // back been counted, a third would be needed.
    window.OnKey(ConsoleKey::HistoryNext);
    window.OnKey(ConsoleKey::HistoryNext);
    EXPECT_EQ(window.Input(), "draft");
    // Recalling a line puts the caret at its end, after the five letters of "draft".
    EXPECT_EQ(window.Caret(), 5u);
}

TEST_F(ConsoleWindowModelTest, CompletesToTheCommonPrefixThenTheName) {
    window.OnKey(ConsoleKey::Toggle);
    Type("echo.s");
    window.OnKey(ConsoleKey::Complete);
    // With two matches and nothing to add, the input keeps the case that was typed, and the
    // candidates are shown as suggestions.
    EXPECT_EQ(window.Input(), "echo.s") << "Say and Shout share nothing more";
    EXPECT_EQ(window.Suggestions(), (std::vector<std::string>{"Echo.Say", "Echo.Shout"}));
    Type("h");
    window.OnKey(ConsoleKey::Complete);
    // "echo.sh" fits a single command, so the input takes its registered spelling and a space,
    // ready for the argument.
    EXPECT_EQ(window.Input(), "Echo.Shout ");
    EXPECT_TRUE(window.Suggestions().empty());
}

TEST_F(ConsoleWindowModelTest, ScrolledBackItStaysOnTheSameLinesWhileNewOnesArrive) {
    window.OnKey(ConsoleKey::Toggle);
    for (int i = 0; i < 10; ++i) engine::Log::Info("line " + std::to_string(i));
    EXPECT_EQ(window.VisibleLines(1).front().message, "line 9");
    window.OnKey(ConsoleKey::ScrollUp); // page of 3
    EXPECT_EQ(window.VisibleLines(1).front().message, "line 6");
    engine::Log::Info("line 10");
    EXPECT_EQ(window.VisibleLines(1).front().message, "line 6");
    window.OnKey(ConsoleKey::ScrollDown);
    // One page down from offset 4 leaves 4 - 3 = 1.
    EXPECT_EQ(window.ScrollOffset(), 1u);
    // A full page would go below zero, so the offset stops at 0 and the newest line shows again.
    window.OnKey(ConsoleKey::ScrollDown);
    EXPECT_EQ(window.VisibleLines(1).front().message, "line 10");
}

} // namespace

namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::Key;

TEST_F(ConsoleWindowModelTest, KeyboardOnlyTheToggleKeyOpensAndTouchesAreIgnored) {
    engine::console::ConsoleKeyboard keyboard;
    const std::vector<InputEvent> touches = {
        InputEvent::Pointer(InputEventType::PointerDown, 0, {10, 10}),
        InputEvent::Pointer(InputEventType::PointerUp, 0, {10, 10}),
        InputEvent::Pointer(InputEventType::PointerDown, 1, {5, 5}, engine::PointerKind::Mouse),
    };
    keyboard.Feed(window, touches);
    EXPECT_FALSE(window.IsOpen());

    // All of this arrives in one batch and is handled in order. The key press opens the window
    // first, and the text event it also causes has to be swallowed, or the input would start with
    // a backquote.
    const std::vector<InputEvent> typing = {
        InputEvent::KeyEvent(InputEventType::KeyDown, Key::Backquote),
        InputEvent::TextEvent("`"), // the toggle key's character is not typed
        InputEvent::TextEvent("Echo.Say hi"),
        InputEvent::KeyEvent(InputEventType::KeyDown, Key::Enter),
    };
    keyboard.Feed(window, typing);
    EXPECT_TRUE(window.IsOpen());
    EXPECT_EQ(console.History().Lines().back(), "Echo.Say hi");

    // A held key sends further KeyDown events marked as repeats. If they counted as presses, each
    // one would toggle the window again.
    InputEvent held = InputEvent::KeyEvent(InputEventType::KeyDown, Key::Backquote);
    held.repeat = true;
    keyboard.Feed(window, std::vector<InputEvent>{held});
    EXPECT_TRUE(window.IsOpen()) << "holding the toggle key does not flicker the window";
    keyboard.Feed(window, std::vector<InputEvent>{InputEvent::KeyEvent(InputEventType::KeyDown, Key::Escape)});
    EXPECT_FALSE(window.IsOpen());
}

} // namespace

// The developer console of the real main scene: staff open it with the
// keyboard's toggle key, type a command that tunes the running game, and
// close it again; the game sees the new value at once.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "engine/render/render_system.hpp"
#include "game/exhibit.hpp"
#include "game/rules/game_loop.hpp"
#include "moved_preferences.hpp"

namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::Key;

TEST(ExhibitConsoleTest, TheToggleKeyOpensTheConsoleWhoseCommandsTuneTheRunningGame) {
    engine::test::TemporaryFolder home;
    const game_test::MovedPreferences preferences(home / "preferences.json");

    project::ExhibitOptions options;
    options.content = CORALIND_CONTENT_DIR;
    options.terminalConsole = false;
    project::Exhibit exhibit(options);
    exhibit.Run(5);
    auto* loop = exhibit.GetEngine().Scenes().FindFirstObjectByType<project::GameLoop>(true);
    ASSERT_NE(loop, nullptr);
    const engine::SceneObject* panel = exhibit.GetEngine().Scenes().ActiveScene().Find("DeveloperConsole/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ActiveSelf()) << "the console starts closed";

    engine::InputQueue& input = exhibit.Renderer().Input();
    input.Push(InputEvent::KeyEvent(InputEventType::KeyDown, Key::Backquote));
    input.Push(InputEvent::TextEvent("`"));
    input.Push(InputEvent::TextEvent(".HealthLossPerTurn 3"));
    input.Push(InputEvent::KeyEvent(InputEventType::KeyDown, Key::Enter));
    exhibit.Run(2);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FLOAT_EQ(static_cast<float>(loop->HealthLossPerTurn), 3.0f);

    input.Push(InputEvent::KeyEvent(InputEventType::KeyDown, Key::Backquote));
    exhibit.Run(2);
    EXPECT_FALSE(panel->ActiveSelf());
}

} // namespace

// Lines a staff member's typo or a broken script would type into the real
// exhibit's console: each is refused with an answer that names its command
// and argument, nothing it names changes, and the game keeps running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/console/console.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "engine/render/render_system.hpp"
#include "engine/window/display.hpp"
#include "game/exhibit.hpp"
#include "game/rules/game_loop.hpp"
#include "moved_preferences.hpp"

namespace {

TEST(ExhibitHostileConsoleTest, BadLinesAreAnsweredAndTheGameGoesOn) {
    engine::test::TemporaryFolder home;
    const game_test::MovedPreferences preferences(home / "preferences.json");
    project::ExhibitOptions options;
    options.content = CORALIND_CONTENT_DIR;
    options.terminalConsole = false;
    project::Exhibit exhibit(options);
    exhibit.Run(5);
    auto* loop = exhibit.GetEngine().Scenes().FindFirstObjectByType<project::GameLoop>(true);
    ASSERT_NE(loop, nullptr);
    const float healthLoss = loop->HealthLossPerTurn;
    const engine::Resolution resolution = exhibit.Renderer().GetDisplay().CurrentResolution();

    struct Case {
        std::string line;
        std::string answer; // how the error answer begins
    };
    const std::vector<Case> cases = {
        {".HealthLossPerTurn NaN", "Command \".HealthLossPerTurn\": argument 'value' <float>: \"NaN\" is not a finite number"},
        {".HealthLossPerTurn -inf", "Command \".HealthLossPerTurn\": argument 'value' <float>:"},
        {"Time.TimeScale 1e30", "Command \"Time.TimeScale\": argument 'value' <float>: The time scale must be from 0 to 100"},
        {"Time.FixedDeltaTime 1e-30", "Command \"Time.FixedDeltaTime\": argument 'value' <float>: The fixed delta time"},
        {"Screen.SetResolution 100000 100000", "Command \"Screen.SetResolution\": argument 'width' <int32>: The width must"},
        {"Config.InvokeConfig /dev/zero",
         "Command \"Config.InvokeConfig\": argument 'filePath' <string>: /dev/zero: is a character device"},
        {"Asset.List project::cards::Card x 4294967300",
         "Command \"Asset.List\": argument 'searchType' <enum(Contains|Matches|StartsWith|EndsWith|Regex)>: "
         "\"4294967300\" is not one of Contains (0)"},
        {"Asset.List project::cards::Card \"" + std::string(8000, '(') + std::string(8000, ')') + "\" Regex",
         ""}, // no error: deep nesting is no trouble
        {"Asset.List project::cards::Card \"(.*)*X\" Regex", ""},
        {"Asset.List project::cards::Card \"(?<=a)\" Regex",
         "Command \"Asset.List\": argument 'searchTerm' <string>: The regular expression \"(?<=a)\" cannot be used"},
        {".TitleText \"hello world", "Command \".TitleText\": argument 'value' <string>: The quote \" at column 12"},
        {".ChangeOctopus " + std::string(1 << 20, '1'), "Command \".ChangeOctopus\": The line is 1048591 bytes long"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        const float timeScale = exhibit.GetEngine().GetTime().TimeScale(); // the game's dialogs pause it
        exhibit.Console().Submit(c.line);
        EXPECT_EQ(exhibit.GetEngine().GetTime().TimeScale(), timeScale) << c.line.substr(0, 60);
        exhibit.Run(2);
        std::vector<std::string> errors;
        for (const engine::LogEntry& entry : log->Entries())
            if (entry.level == engine::LogLevel::Error) errors.push_back(entry.message);
        const std::string shown = c.line.substr(0, 60);
        if (c.answer.empty()) {
            EXPECT_TRUE(errors.empty()) << shown << ": " << (errors.empty() ? "" : errors.front().substr(0, 300));
            continue;
        }
        ASSERT_FALSE(errors.empty()) << shown;
        EXPECT_TRUE(errors.front().starts_with(c.answer)) << shown << ": " << errors.front().substr(0, 300);
    }
    EXPECT_EQ(loop->HealthLossPerTurn, healthLoss);
    EXPECT_EQ(exhibit.Renderer().GetDisplay().CurrentResolution(), resolution);
    const std::int64_t frames = exhibit.GetEngine().GetTime().FrameCount();
    exhibit.Run(60);
    EXPECT_EQ(exhibit.GetEngine().GetTime().FrameCount(), frames + 60) << "the game goes on";
}

} // namespace

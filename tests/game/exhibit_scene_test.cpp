// A main scene that cannot play a game is refused when it loads, with an
// error that names the file and what it lacks, before any game starts.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/content_error.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "game/exhibit.hpp"
#include "moved_preferences.hpp"

namespace {

struct SceneCase {
    const char* name;
    const char* mainScene;
    const char* error;
};

class ExhibitSceneTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(ExhibitSceneTest, ASceneThatCannotPlayIsRefusedWithWhatItLacks) {
    engine::test::TemporaryFolder content;
    const game_test::MovedPreferences preferences(content / "preferences.json");
    content.Write("scenes/main.json", GetParam().mainScene);
    // One playable card, so that the scene is what the start refuses.
    content.Write("cards/calm_day.asset.json", R"({"type": "Event", "guid": "5b0c2f61-0d0e-4c8e-9f4a-3d1e6f7a9b21",
        "name": "Calm Day", "fields": {"InitialAbundance": 1, "DrawChatMessage": "A {NAME} settles over the reef.",
        "ScholarMessage": "Some days nothing much happens on a reef."}})");
    engine::LogCapture log;
    project::ExhibitOptions options;
    options.content = content.Path();
    options.terminalConsole = false;
    try {
        project::Exhibit exhibit(options);
        FAIL() << "the exhibit started";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().error);
    }
    EXPECT_FALSE(log->Contains("[GameLoop] Tried to")) << "no game was played";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ExhibitSceneTest,
    ::testing::Values(
        SceneCase{"Empty", R"({"objects": []})",
                  "scenes/main.json: the scene is empty: a game needs a GameLoop with at least one octopus template"},
        SceneCase{"WithoutAGameLoop", R"({"objects": [{"name": "Reef", "children": [{"name": "Rock"}]}]})",
                  "scenes/main.json: the scene has no GameLoop, so no game can start"},
        SceneCase{"WithoutOctopusTemplates", R"({"objects": [{"name": "Game", "components": [{"type": "GameLoop"}]}]})",
                  "scenes/main.json: Game (GameLoop) field 'OctopusTemplates': lists no octopus template: a game needs at "
                  "least one"},
        SceneCase{"WithAnUnsetTemplate",
                  R"({"objects": [{"name": "Sea", "children": [{"name": "Game", "components": [
                        {"type": "GameLoop", "fields": {"OctopusTemplates": [null]}}]}]}]})",
                  "scenes/main.json: Sea/Game (GameLoop) field 'OctopusTemplates': entry 0 is not set"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

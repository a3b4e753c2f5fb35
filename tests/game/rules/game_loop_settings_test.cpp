// The game loop's settings in a scene file keep to the game's rules: hunger
// takes health, never gives it, and no more than an octopus has.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/asset_library.hpp"
#include "engine/assets/content_error.hpp"
#include "engine/assets/scene_files.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "game/exhibit.hpp"

namespace {

TEST(GameLoopSettingsTest, HungerOutsideItsRangeRefusesTheSceneNamingTheField) {
    project::RegisterAllTypes();
    for (const char* value : {"-1", "11", "1e39"}) {
        SCOPED_TRACE(value);
        engine::test::TemporaryFolder content;
        content.Write("scenes/reef.json", std::string(R"({"objects": [{"name": "Game", "components": [{"type": "GameLoop",
  "fields": {
    "HealthLossPerTurn": )") + value + "}}]}]}");
        engine::AssetLibrary library;
        engine::Engine engine;
        engine.Scenes().SetSource(std::make_shared<engine::SceneFiles>(content.Path(), library));
        try {
            (void)engine.Scenes().LoadScene("reef");
            ADD_FAILURE() << "the scene loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.Line(), 3) << e.what();
            EXPECT_NE(std::string(e.what()).find("field 'HealthLossPerTurn': expects a number from 0 to 10"), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(engine.Scenes().SceneCount(), 0) << "nothing half-loaded";
    }
}

} // namespace

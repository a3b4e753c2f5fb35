// The main scene's dialog pictures: every one the game loop names loads as
// a picture of the size the icon tool draws, and the end of the whole
// population has pictures of its own, unlike a single death's.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/texture.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "game/exhibit.hpp"
#include "game/rules/game_loop.hpp"
#include "moved_preferences.hpp"

namespace {

TEST(ExhibitPicturesTest, TheDeathAndGameOverDialogsHavePicturesOfTheirOwn) {
    engine::test::TemporaryFolder home;
    const game_test::MovedPreferences preferences(home / "preferences.json");
    project::ExhibitOptions options;
    options.content = CORALIND_CONTENT_DIR;
    options.terminalConsole = false;
    project::Exhibit exhibit(options);
    auto* loop = exhibit.GetEngine().Scenes().FindFirstObjectByType<project::GameLoop>(true);
    ASSERT_NE(loop, nullptr);

    ASSERT_FALSE(loop->YouDiedSprites.empty()) << "the \"You Died\" dialog shows a picture";
    ASSERT_FALSE(loop->GameOverSprites.empty()) << "the \"Game Over\" dialog shows a picture";
    for (const auto* pictures : {&loop->YouDiedSprites, &loop->GameOverSprites})
        for (const engine::Ref<engine::Sprite>& picture : *pictures) {
            ASSERT_TRUE(picture) << "a picture the main scene names is missing";
            const engine::Texture* texture = picture->SourceTexture.Get();
            ASSERT_NE(texture, nullptr) << picture->GetName();
            EXPECT_GE(texture->Width(), 512) << picture->GetName();
            EXPECT_EQ(texture->Width(), texture->Height()) << picture->GetName();
        }
    for (const engine::Ref<engine::Sprite>& gameOver : loop->GameOverSprites)
        EXPECT_EQ(std::count(loop->YouDiedSprites.begin(), loop->YouDiedSprites.end(), gameOver), 0)
            << gameOver->GetName() << " is shown for a single death too";
}

} // namespace

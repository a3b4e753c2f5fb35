// The built-in player on the game loop's test scene: it answers every
// question and dialog through the event system, so games go on by
// themselves, its own choices repeat with its seed, and it closes the
// first-run guide like a visitor would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/collections/random_source.hpp"
#include "game/platform/autoplayer.hpp"
#include "game/rules/game_loop_fixture.hpp"

namespace game_loop_test {
namespace {

class AutoplayerTest : public GameLoopFixture {
protected:
    project::Autoplayer& AddPlayer(std::uint64_t seed) {
        auto* player = scene->CreateRoot("Autoplayer").AddComponent<project::Autoplayer>();
        player->SetSeed(seed);
        return *player;
    }
    // The decisions the game logged, in order ("Eat", "Hide", ...).
    std::vector<std::string> Decisions() const {
        std::vector<std::string> decisions;
        for (const std::string& line : GameLines())
            if (line.starts_with("Tried to ")) decisions.push_back(line.substr(9, line.find(' ', 9) - 9));
        return decisions;
    }
};

TEST_F(AutoplayerTest, PlaysTurnAfterTurnThroughTheButtons) {
    for (const char* name : {"Prawn", "Crab", "Goby"}) AddAnimal(name, 5, 2);
    AddEvent("Storm", -1, 0, 0);
    project::Autoplayer& player = AddPlayer(7);
    Start();
    ASSERT_TRUE(RunUntil([&] { return loop->TurnsPlayed() >= 8; }, 400.0)) << "the games go on by themselves";
    EXPECT_GE(Decisions().size(), 1u);
    EXPECT_GT(player.Presses(), 8);
    EXPECT_EQ(Errors(), 0u);
    EXPECT_EQ(log->Count("<b>[Autoplayer] </b>New game, deck: "), 1u) << "one game, its deck logged once";
}

TEST_F(AutoplayerTest, ChoosesFromItsOwnSeedAfterThinkingOneToFourSeconds) {
    for (const char* name : {"Prawn", "Crab", "Goby", "Blenny"}) AddAnimal(name, 5, 3);
    AddPlayer(42);
    Start();
    // Ask time and answer time (the roll's log line) of each question.
    std::vector<double> askedAt, triedAt;
    ASSERT_TRUE(RunUntil(
        [&] {
            const double now = engine.GetTime().TimeSeconds();
            if (asked > static_cast<int>(askedAt.size())) askedAt.push_back(now);
            if (Decisions().size() > triedAt.size()) triedAt.push_back(now);
            return triedAt.size() >= 4;
        },
        300.0));

    // The player's generator, replayed: a think, then a choice among the
    // buttons in their authored order (Eat, Flee, Hide, Scare).
    veltrane::RandomSource replica(42);
    const char* names[] = {"Eat", "Flee", "Hide", "Scare"};
    const std::vector<std::string> decisions = Decisions();
    for (std::size_t i = 0; i < 4; ++i) {
        const double think = 1.0 + replica.NextFloat() * 3.0;
        EXPECT_EQ(decisions[i], names[replica.NextInt(0, 4)]) << "question " << i;
        // After the press the handler closes the other buttons and waits out
        // the closing preset (Button Close, 0.25 s) before it answers.
        EXPECT_NEAR(triedAt[i] - askedAt[i], think + 0.25, 0.05) << "question " << i;
    }
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(AutoplayerTest, ClosesTheFirstRunGuideThroughItsCloseButton) {
    project::GameLoop::SetHasSeenGameplayGuide(false);
    AddAnimal("Prawn", 5);
    AddPlayer(1);
    Start();
    ASSERT_TRUE(RunUntil([&] { return Dialog("Guide").IsOpen(); }, 1.0));
    ASSERT_TRUE(RunUntil([&] { return !Dialog("Guide").IsOpen(); }, 5.0));
    EXPECT_TRUE(project::GameLoop::HasSeenGameplayGuide());
    EXPECT_TRUE(RunUntil([&] { return loop->TurnsPlayed() == 1; }, 60.0));
}

} // namespace
} // namespace game_loop_test

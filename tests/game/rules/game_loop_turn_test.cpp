// The rest of the turn: events and their effects, hunger and death with and
// without population, game over and the fresh deck, an empty deck, the
// cutscene hooks, and cancellation at the awkward moments.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tasks/forget.hpp"
#include "engine/ui/image.hpp"
#include "game/rules/event.hpp"
#include "game_loop_fixture.hpp"

namespace game_loop_test {
namespace {

using TurnTest = GameLoopFixture;

TEST_F(TurnTest, AnEventAppliesHealthPopulationAndAbundanceInThatOrder) {
    Animal& prey = AddAnimal("Prawn", 5, 2);
    AddEvent("Storm", -2, 1, -1);
    Start();
    loop->EnqueueCard("Storm");
    const int deckBefore = State().DeckCount();

    ASSERT_TRUE(RunUntil([&] { return Dialog("PopupWindow").IsOpen(); }));
    EXPECT_TRUE(chat.empty()) << "the dialog shows the draw message; the feed does not repeat it beside it";
    EXPECT_FLOAT_EQ(State().Health, 8);
    EXPECT_FLOAT_EQ(State().Population, 11) << "capped only at the end of the turn";
    Answer(Dialog("PopupWindow"));
    EXPECT_EQ(shownTitle, "STORM");
    EXPECT_EQ(shownMessage,
              "The Storm comes\n<color=#FF0000>\nHealth -2</color><color=#00FF00>\nPopulation +1</color>"
              "<color=#FF0000>\nAbundance of prey -1</color>");
    EXPECT_TRUE(Logged("Event Storm health change -2, now 8"));
    EXPECT_TRUE(Logged("Event Storm population change 1, now 11"));
    EXPECT_TRUE(Logged("Event Storm abundance change -1"));
    ASSERT_EQ(State().Discard.size(), 1u);
    EXPECT_EQ(State().Discard[0], &prey) << "the prey card left the deck";
    EXPECT_EQ(State().DeckCount(), deckBefore - 1) << "the event went back in, one prey went out";
    ASSERT_FALSE(chat.empty());
    EXPECT_EQ(chat.front(),
              "The Storm comes <color=#FF0000> Health -2</color><color=#00FF00> Population +1</color>"
              "<color=#FF0000> Abundance of prey -1</color>")
        << "once the dialog has closed, with the effects on one line";

    Answer(Dialog("ScholarWindow"));
    ASSERT_TRUE(RunUntil([&] { return loop->TurnsPlayed() == 1; }));
    EXPECT_FLOAT_EQ(State().Health, 7) << "and hunger";
    EXPECT_FLOAT_EQ(State().Population, 10);
    EXPECT_EQ(Errors(), 0u);
}

// Calm is the whole deck, so it needs no enqueue, and a deck count of 1 afterwards shows that the
// drawn event went back in.
TEST_F(TurnTest, AnEventWithoutEffectsChangesNothingAndSaysSo) {
    AddEvent("Calm", 0, 0, 0);
    loop->HealthLossPerTurn = 0;
    Start();
    Answer(Dialog("PopupWindow"));
    EXPECT_EQ(shownMessage, "The Calm comes\n");
    EXPECT_FLOAT_EQ(State().Health, 10);
    EXPECT_EQ(State().DeckCount(), 1);
    EXPECT_TRUE(State().Discard.empty());
    // Expected as the newest line straight after the popup's answer, with ScholarWindow not yet
    // answered.
    EXPECT_EQ(chat.back(), "<color=#FF0000>-0 Health due to hunger</color>") << "the hunger line comes even at 0";
}

TEST_F(TurnTest, DeathRespawnsWhilePopulationLastsThenTheGameRestartsWithAFreshDeck) {
    Animal& prey = AddAnimal("Prawn", 0, 3);
    AddEvent("Calm", 0, 0, 0);
    loop->HealthLossPerTurn = 10; // every turn without a meal kills
    engine::Sprite rising, procession;
    loop->YouDiedSprites = {&rising};
    loop->GameOverSprites = {&procession};
    Start();
    State().Population = 1;
    loop->EnqueueCard("Calm");
    ASSERT_TRUE(RunUntil([&] { return loop->CurrentOctopus.Get() != nullptr; }));
    const engine::SceneObject* first = loop->CurrentOctopus.Get();

    Answer(Dialog("PopupWindow"));
    Answer(Dialog("ScholarWindow"));
    Answer(Dialog("PopupWindow"));
    EXPECT_EQ(shownTitle, "YOU DIED");
    EXPECT_EQ(shownMessage, "Your octopus has run out of health, finding new octopus...");
    EXPECT_EQ(shownPicture, &rising);
    EXPECT_TRUE(Logged("<color=#FF0000>You are dead</color>"));
    EXPECT_TRUE(Logged("Respawning as new octopus"));
    ASSERT_TRUE(RunUntil([&] { return loop->TurnsPlayed() == 1; }));
    EXPECT_FLOAT_EQ(State().Health, 10);
    EXPECT_FLOAT_EQ(State().Population, 0);
    EXPECT_NE(loop->CurrentOctopus.Get(), first) << "a new octopus";
    EXPECT_EQ(OctopusCount(), 1) << "the dead one vanished";

    loop->EnqueueCard("Calm");
    Answer(Dialog("PopupWindow"));
    Answer(Dialog("ScholarWindow"));
    Answer(Dialog("PopupWindow"));
    EXPECT_EQ(shownTitle, "GAME OVER");
    EXPECT_EQ(shownMessage, "Your octopus population has died");
    EXPECT_EQ(shownPicture, &procession) << "the end of the population has a picture of its own";
    EXPECT_TRUE(Logged("<color=#FF0000>No population remaining, game over</color>"));
    ASSERT_TRUE(RunUntil([&] { return loop->TurnsPlayed() == 2; }));
    EXPECT_FLOAT_EQ(State().Health, 10);
    EXPECT_FLOAT_EQ(State().Population, 10);
    EXPECT_EQ(State().DeckCount(), 4) << "seeded afresh: three prawns and the event, the extra copies gone";
    EXPECT_TRUE(State().Discard.empty());
    EXPECT_EQ(std::count(State().Deck.begin(), State().Deck.end(), &prey), 3);
    EXPECT_TRUE(loop->GameLoopRunning()) << "game over is not the end of the loop";
    EXPECT_EQ(Errors(), 0u);
}

// Hunger takes a whole point, 0.5 - 1 = -0.5, and a health below zero kills just as exactly zero
// does in the test before. The death costs one of the population, 10 to 9.
TEST_F(TurnTest, HalfAHealthPointGoesToHungerAndTheOctopusDies) {
    AddEvent("Calm", 0, 0, 0);
    Start();
    State().Health = 0.5f;
    Answer(Dialog("PopupWindow"));
    Answer(Dialog("ScholarWindow"));
    Answer(Dialog("PopupWindow"));
    EXPECT_EQ(shownTitle, "YOU DIED");
    EXPECT_FLOAT_EQ(State().Population, 9);
}

TEST_F(TurnTest, TheDeadOctopusFloatsToHeavenAboveWhereItWas) {
    AddEvent("Calm", 0, 0, 0);
    loop->HealthLossPerTurn = 10;
    Start();
    ASSERT_TRUE(RunUntil([&] { return loop->CurrentOctopus.Get() != nullptr; }));
    Answer(Dialog("PopupWindow"));
    Answer(Dialog("ScholarWindow"));
    // The position is read while the death popup is still open. Answering it would bring the new
    // octopus, and CurrentOctopus would no longer be the dead one.
    ASSERT_TRUE(RunUntil([&] { return Dialog("PopupWindow").IsOpen(); }));
    const glm::vec3 at = loop->CurrentOctopus->GetTransform().Position();
    const glm::vec3 heaven = loop->OctopusHeavenTransform->Position();
    EXPECT_NEAR(at.x, heaven.x, 1e-4f);
    // x and z follow the heaven transform, but the height is compared with a fixed 8.
    EXPECT_NEAR(at.y, 8.0f, 1e-4f);
    EXPECT_NEAR(at.z, heaven.z, 1e-4f);
}

TEST_F(TurnTest, AnEmptyDeckFailsTheTurnWithNoCardsLeftSaysWhereAndANewGameFollows) {
    AddAnimal("Prawn", 0);
    Start();
    ScriptRolls({4});
    Decide(DecisionType::Eat);
    Answer(Dialog("Summary"));
    Answer(Dialog("ScholarWindow"));
    ASSERT_TRUE(RunUntil([&] { return !loop->GameLoopRunning(); }, 20.0));
    EXPECT_EQ(Errors(), 1u);
    const std::vector<std::string> lines = GameLines();
    const auto failure = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("engine::InvalidOperationError: No cards left (at game/rules/game_loop_turn.cpp:");
    });
    ASSERT_NE(failure, lines.end()) << "the error names its kind, message and origin";
    EXPECT_TRUE(failure->ends_with(" in project::GameLoop::PlayTurnAsync)")) << *failure;
    EXPECT_TRUE(log->Contains("A new game starts in 5 s", engine::LogLevel::Warning));
    EXPECT_EQ(State().DeckCount(), 0) << "the failed game is left as it was";
    EXPECT_EQ(State().Discard.size(), 1u);

    const project::GameState* failed = loop->GameState.get();
    StepSeconds(4.5);
    EXPECT_EQ(loop->GameState.get(), failed) << "not before the pause is over";
    ASSERT_TRUE(RunUntil([&] { return loop->GameState.get() != failed; }, 1.0)) << "a new game after 5 s";
    ASSERT_TRUE(RunUntil([&] { return loop->GameLoopRunning(); }, 10.0)) << "once the new octopus is in";
    EXPECT_EQ(std::count(chat.begin(), chat.end(), "A Prawn appears"), 2) << "the new game dealt and drew its card";
    EXPECT_EQ(OctopusCount(), 1);
    EXPECT_EQ(Errors(), 1u);
}

TEST_F(TurnTest, FailuresInARowWaitLongerUntilATurnIsPlayedAgain) {
    Animal& crab = AddAnimal("Crab", 0);
    crab.CutsceneManager = &library.Find<engine::SceneTemplate>("test_cutscene")->Root();
    RecordingCutscene::failIntro = true;
    Start();
    ASSERT_TRUE(RunUntil([&] { return Errors() == 1; }, 10.0));
    const std::vector<std::string> lines = GameLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("engine::InvalidOperationError: The intro broke (at tests/game/rules/game_loop_fixture.hpp:");
    })) << "the throwing line of the cutscene";
    EXPECT_EQ(engine.Scenes().FindFirstObjectByType<RecordingCutscene>(true), nullptr) << "the turn was cleaned up";
    EXPECT_EQ(log->Count("A new game starts in 5 s", engine::LogLevel::Warning), 1u);

    // The next game fails the same way, and waits twice as long.
    ASSERT_TRUE(RunUntil([&] { return Errors() == 2; }, 10.0));
    EXPECT_TRUE(log->Contains("A new game starts in 10 s", engine::LogLevel::Warning));
    RecordingCutscene::failIntro = false;
    ASSERT_TRUE(PlayUntil([&] { return loop->TurnsPlayed() == 1; }, 60.0));

    // A played turn brings the short pause back.
    RecordingCutscene::failIntro = true;
    ASSERT_TRUE(RunUntil([&] { return Errors() == 3; }, 30.0));
    EXPECT_EQ(log->Count("A new game starts in 5 s", engine::LogLevel::Warning), 2u);
}

TEST_F(TurnTest, AResetDuringThePauseAfterAFailureTakesThePlaceOfTheRestart) {
    AddAnimal("Prawn", 0);
    Start();
    ScriptRolls({4});
    Decide(DecisionType::Eat);
    Answer(Dialog("Summary"));
    Answer(Dialog("ScholarWindow"));
    ASSERT_TRUE(RunUntil([&] { return !loop->GameLoopRunning(); }, 20.0));
    StepSeconds(1.0);
    engine::Forget(loop->ResetGame());
    ASSERT_TRUE(RunUntil([&] { return loop->GameLoopRunning(); }, 5.0));
    const project::GameState* game = loop->GameState.get();
    StepSeconds(10.0);
    EXPECT_EQ(loop->GameState.get(), game) << "the scheduled restart did not come on top";
    EXPECT_TRUE(loop->GameLoopRunning());
    EXPECT_EQ(Errors(), 1u);
}

TEST_F(TurnTest, ACardEnqueuedWhileTheGameOverDialogIsOpenTopsTheRestartedDeck) {
    AddAnimal("Prawn", 0, 3);
    AddEvent("Calm", 0, 0, 0);
    AddEvent("Storm", 0, 0, 0);
    loop->HealthLossPerTurn = 10; // the first turn kills
    Start();
    State().Population = 0;
    loop->EnqueueCard("Calm");
    Answer(Dialog("PopupWindow"));
    Answer(Dialog("ScholarWindow"));
    PopupDialog& gameOver = Dialog("PopupWindow");
    ASSERT_TRUE(RunUntil([&] { return gameOver.IsOpen(); }));
    ASSERT_TRUE(Logged("<color=#FF0000>No population remaining, game over</color>"));
    loop->EnqueueCard("storm");
    EXPECT_TRUE(log->Contains("Adding card Storm to start of deck"));
    Answer(gameOver);
    EXPECT_EQ(shownTitle, "GAME OVER");
    ASSERT_TRUE(RunUntil([&] { return loop->TurnsPlayed() == 1; }));
    ASSERT_EQ(State().DeckCount(), 3 + 1 + 1 + 1) << "the fresh deck and the enqueued card";
    EXPECT_EQ(State().Deck[0]->GetName(), "Storm") << "drawn first in the restarted game";
    EXPECT_EQ(Errors(), 0u);
}

// The crab's manager points at a template root, and the loop plays a copy of it, whose calls are
// recorded in static lists. The octopus hangs on the copy during the cutscene and has to be
// detached before the copy is destroyed, because a scene object takes its children with it.
TEST_F(TurnTest, ACutscenePlaysIntroEncounterAndOutroWithTheOctopusHeldThenGoes) {
    Animal& crab = AddAnimal("Crab", 0);
    crab.CutsceneManager = &library.Find<engine::SceneTemplate>("test_cutscene")->Root();
    Start();
    ScriptRolls({6});
    Decide(DecisionType::Hide);
    Answer(Dialog("Summary"));
    Answer(Dialog("ScholarWindow"));
    EXPECT_EQ(RecordingCutscene::calls,
              (std::vector<std::string>{"Initialise Crab", "Intro", "Encounter Hide true", "Outro"}));
    EXPECT_EQ(RecordingCutscene::octopusHeld, (std::vector<bool>{true, true, true}));
    // One more step before looking for the copy, which need not be gone in the very step that ends
    // the outro.
    Step();
    EXPECT_EQ(engine.Scenes().FindFirstObjectByType<RecordingCutscene>(true), nullptr) << "the copy is gone";
    ASSERT_NE(loop->CurrentOctopus.Get(), nullptr);
    EXPECT_EQ(loop->CurrentOctopus->GetTransform().Parent(), nullptr) << "detached, not destroyed with it";
    ASSERT_TRUE(RunUntil([&] { return loop->TurnsPlayed() == 1; }));
    EXPECT_NEAR(glm::distance(loop->CurrentOctopus->GetTransform().Position(), loop->OctopusRestTransform->Position()), 0.0f,
                1e-3f)
        << "it swam back to rest";
}

// A cancel with a question pending still runs the cleanup: the buttons shrink to zero, the
// cutscene copy goes and the health bar follows the state. It is not a failure, so no error is
// logged.
TEST_F(TurnTest, CancellingDuringTheDecisionClosesTheButtonsCleansUpAndEndsQuietly) {
    Animal& crab = AddAnimal("Crab", 0);
    crab.CutsceneManager = &library.Find<engine::SceneTemplate>("test_cutscene")->Root();
    Start();
    const int before = asked;
    // The risen counter shows that the decision has been asked. The extra second keeps the cancel
    // away from that very frame.
    ASSERT_TRUE(RunUntil([&] { return asked > before; }));
    StepSeconds(1.0);
    // Written directly into the state so that the bar has something to catch up with: 4 of 10
    // gives a fill of 0.4.
    State().Health = 4;
    loop->GameLoopCancel->Cancel();
    ASSERT_TRUE(RunUntil([&] { return !loop->GameLoopRunning(); }, 5.0));
    for (const auto& [decision, entry] : handler->Buttons)
        EXPECT_EQ(entry.Button->GetTransform().LocalScale(), glm::vec3(0.0f)) << engine::EnumName(decision);
    EXPECT_EQ(engine.Scenes().FindFirstObjectByType<RecordingCutscene>(true), nullptr);
    EXPECT_FLOAT_EQ(scene->Find("Canvas/Hud/Health/Fill")->GetComponent<engine::ui::Image>()->FillAmount, 0.4f)
        << "the bars were updated";
    EXPECT_EQ(Errors(), 0u);
    EXPECT_FALSE(Dialog("Summary").IsOpen());
}

// The cancel doesn't close an open summary. The loop still runs after 30 seconds and ends within 2
// seconds of the answer, before the outcome line and ScholarWindow that would otherwise follow.
TEST_F(TurnTest, CancellingWhileTheSummaryIsOpenWaitsForTheAnswer) {
    AddAnimal("Crab", 0);
    Start();
    ScriptRolls({2});
    Decide(DecisionType::Flee);
    PopupDialog& summary = Dialog("Summary");
    ASSERT_TRUE(RunUntil([&] { return summary.IsOpen(); }));
    loop->GameLoopCancel->Cancel();
    StepSeconds(30.0);
    EXPECT_TRUE(loop->GameLoopRunning()) << "held by the open dialog";
    EXPECT_TRUE(summary.IsOpen());
    Answer(summary);
    ASSERT_TRUE(RunUntil([&] { return !loop->GameLoopRunning(); }, 2.0));
    EXPECT_EQ(chat.size(), 1u) << "no outcome line after the cancelled dialog";
    EXPECT_FALSE(Dialog("ScholarWindow").IsOpen());
    EXPECT_EQ(Errors(), 0u);
}

} // namespace
} // namespace game_loop_test

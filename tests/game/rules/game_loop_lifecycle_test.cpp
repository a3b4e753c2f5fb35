// The game loop component around the turns: seeded resets, overlapping
// resets, the prompts and the paused clock, the first-run guide and its
// preference, the bars, the log levels and the console commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/console/console.hpp"
#include "engine/core/errors.hpp"
#include "engine/tasks/forget.hpp"
#include "engine/ui/image.hpp"
#include "game/rules/register_game_loop_types.hpp"
#include "game/ui/content_feed.hpp"
#include "game_loop_fixture.hpp"

namespace game_loop_test {
namespace {

using LifecycleTest = GameLoopFixture;

// Each such line holds the decision, the card, the roll and the difficulty, so comparing the lines
// compares all of them at once.
std::vector<std::string> Tried(const std::vector<std::string>& lines) {
    std::vector<std::string> tried;
    for (const std::string& line : lines)
        if (line.starts_with("Tried to")) tried.push_back(line);
    return tried;
}

// Copies the names out, so the order can still be compared after the deck's game has been
// replaced.
std::vector<std::string> Names(const std::vector<const project::cards::Card*>& deck) {
    std::vector<std::string> names;
    for (const auto* card : deck) names.push_back(card->GetName());
    return names;
}

// Plays one unanswered turn, resets, and plays the first turn again. Six different creatures make
// a matching deck order meaningful.
TEST_F(LifecycleTest, AFixedSeedRepeatsTheDeckTheDefaultDecisionAndTheRollAfterAReset) {
    for (const char* name : {"Prawn", "Crab", "Goby", "Blenny", "Mussel", "Limpet"}) AddAnimal(name, 5);
    Start();
    // Kept only to notice that the state was replaced; it must not be dereferenced after the
    // reset.
    const project::GameState* firstGame = loop->GameState.get();
    const std::vector<std::string> firstDeck = Names(State().Deck);
    // Nobody answers: the decision times out to the default drawn when it was asked.
    Answer(Dialog("Summary"), 0);
    const std::vector<std::string> firstLines = Tried(GameLines());
    ASSERT_EQ(firstLines.size(), 1u);

    // The reset is started but not awaited, since the test itself has to run the frames it needs.
    // The turn under way still shows its fact, which has to be answered first.
    engine::Forget(loop->ResetGame());
    Answer(Dialog("ScholarWindow"));
    ASSERT_TRUE(RunUntil([&] { return loop->GameState.get() != firstGame; }));
    EXPECT_EQ(Names(State().Deck), firstDeck);
    // Without this the first game's line would still be in the log, and the comparison below would
    // see two lines instead of one.
    log->Clear();
    Answer(Dialog("Summary"), 0);
    EXPECT_EQ(Tried(GameLines()), firstLines) << "the same card, default decision and roll";
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(LifecycleTest, OverlappingResetsLeaveOneLoopAndOneOctopus) {
    // An event without effects asks for no decision and changes no stat, so a turn's chat is just
    // the draw line and the hunger line.
    AddEvent("Calm", 0, 0, 0);
    // Health stays at 10 however many turns are played, yet the hunger line is still written and
    // counted below.
    loop->HealthLossPerTurn = 0;
    Start();
    // Two in one frame while the first game is still being built, then one
    // while the next octopus is swimming in.
    engine::Forget(loop->ResetGame());
    engine::Forget(loop->ResetGame());
    StepSeconds(3.0);
    engine::Forget(loop->ResetGame());
    StepSeconds(0.5);
    engine::Forget(loop->ResetGame());
    ASSERT_TRUE(PlayUntil([&] { return loop->TurnsPlayed() == 1; }));
    // The count starts after the first full turn, so lines left by the interrupted games do not
    // matter. From turn 1 to turn 4 are three turns of two lines, which makes 6.
    const std::size_t lines = chat.size();
    ASSERT_TRUE(PlayUntil([&] { return loop->TurnsPlayed() == 4; }));
    EXPECT_EQ(chat.size() - lines, 6u) << "one draw and one hunger line per turn: a second loop would draw too";
    EXPECT_EQ(OctopusCount(), 1);
    EXPECT_EQ(Errors(), 0u);
}

// Covers both answers to the same dialog: button 0 is No and button 1 is Yes.
TEST_F(LifecycleTest, TheResetPromptAnsweredNoLeavesTheGameAndYesRestartsIt) {
    AddAnimal("Crab", 5);
    Start();
    ASSERT_TRUE(RunUntil([&] { return loop->GameLoopRunning(); }));
    const project::GameState* game = loop->GameState.get();
    PopupDialog& prompt = Dialog("ResetDialog");

    loop->ResetGamePrompt();
    ASSERT_TRUE(RunUntil([&] { return prompt.IsOpen(); }));
    // StepSeconds counts frames, not game time, so 1200 frames pass below while this value must
    // not move.
    const double gameTime = engine.GetTime().TimeSeconds();
    StepSeconds(20.0);
    EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f);
    EXPECT_EQ(engine.GetTime().TimeSeconds(), gameTime) << "time stands still while the prompt is open";
    EXPECT_EQ(asked, 0) << "the turn waits too";
    ASSERT_EQ(prompt.spawnedButtons.size(), 2u);
    Answer(prompt, 0);
    EXPECT_EQ(shownTitle, "RESET GAME?");
    EXPECT_EQ(shownMessage, "Do you want to restart the game?");
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    // Gives a wrongly started reset time to replace the state before the pointer is compared.
    StepSeconds(3.0);
    EXPECT_EQ(loop->GameState.get(), game) << "No keeps the game";
    EXPECT_TRUE(loop->GameLoopRunning());

    loop->ResetGamePrompt();
    Answer(prompt, 1);
    // Both conditions are needed: the old game's loop may still be running, so a running loop
    // alone would not prove a restart.
    ASSERT_TRUE(RunUntil([&] { return loop->GameState.get() != game && loop->GameLoopRunning(); }));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(LifecycleTest, AFirstRunOpensTheGuideOverTheFirstGameAndRemembersItWasSeen) {
    // The fixture's constructor marks the guide as seen, so this has to be undone before Start()
    // runs the first frame.
    project::GameLoop::SetHasSeenGameplayGuide(false);
    AddAnimal("Crab", 5);
    Start();
    PopupDialog& guide = Dialog("Guide");
    ASSERT_TRUE(RunUntil([&] { return guide.IsOpen(); }, 1.0));
    EXPECT_TRUE(guide.spawnedButtons.empty()) << "the guide closes through its own button";
    StepSeconds(10.0);
    EXPECT_EQ(asked, 0) << "the game waits behind the guide";
    // With no spawned buttons, Answer falls back to the dialog's own close button.
    Answer(guide);
    EXPECT_TRUE(project::GameLoop::HasSeenGameplayGuide());
    EXPECT_EQ(engine::Preferences::Shared().GetInt("HasSeenGameplayGuide"), 1);
    EXPECT_TRUE(RunUntil([&] { return asked == 1; }, 10.0)) << "then the game goes on";
}

TEST_F(LifecycleTest, ALaterStartSkipsTheGuide) {
    AddAnimal("Crab", 5);
    Start();
    // The same time the first-run test allows for the guide to open, so a guide that still
    // appeared would be caught.
    StepSeconds(1.0);
    EXPECT_FALSE(Dialog("Guide").IsOpen());
}

// Closes one prompt by its button and the other from code; both ways must set the clock going
// again.
TEST_F(LifecycleTest, TheInfoAndLockScreenPromptsPauseTheGameUntilClosed) {
    AddAnimal("Crab", 5);
    Start();
    loop->InfoWindowPrompt();
    Answer(Dialog("InfoWindow"));
    EXPECT_EQ(Dialog("InfoWindow").spawnedButtons.size(), 0u) << "removed again after closing";
    loop->LockScreenPrompt();
    PopupDialog& lock = Dialog("LockScreen");
    ASSERT_TRUE(RunUntil([&] { return lock.IsOpen(); }));
    EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f);
    // Closes the dialog without pressing a button.
    lock.Cancel();
    ASSERT_TRUE(RunUntil([&] { return !lock.IsOpen(); }));
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(Errors(), 0u);
}

// Stops the loop before each test, so that the test alone changes the stats and calls UpdateBars.
class BarsTest : public GameLoopFixture {
protected:
    void SetUp() override {
        AddAnimal("Crab", 5);
        Start();
        ASSERT_TRUE(RunUntil([&] { return loop->GameLoopRunning(); }));
        // Cancelling only asks the loop to stop; the frames below let it actually leave.
        loop->GameLoopCancel->Cancel();
        ASSERT_TRUE(RunUntil([&] { return !loop->GameLoopRunning(); }));
        // Listening starts only now, so values raised while the game was starting are not recorded
        // and both lists begin empty.
        loop->HealthChangeEvent.AddListener([this](float v) { health.push_back(v); });
        loop->PopulationChangeEvent.AddListener([this](float v) { population.push_back(v); });
    }
    float HealthFill() { return scene->Find("Canvas/Hud/Health/Fill")->GetComponent<engine::ui::Image>()->FillAmount; }

    std::vector<float> health;
    std::vector<float> population;
};

// Events carry health divided by 10. The first call moves that from 1 to 1.0005 and stays silent;
// the second reaches 1.0012 and is raised. If the silent call had moved the reference value, the
// second step would count as only 0.0007.
TEST_F(BarsTest, SmallChangesRaiseNothingUntilTheyAddUp) {
    State().Health = 10.005f;
    loop->UpdateBars();
    EXPECT_TRUE(health.empty());
    State().Health = 10.012f;
    loop->UpdateBars();
    ASSERT_EQ(health.size(), 1u) << "measured from the value last raised";
    EXPECT_FLOAT_EQ(health[0], 1.0012f);
}

// Three limits meet here: the stat is kept within 0 to 20, the event carries health / 10 and may
// exceed 1 (12 gives 1.2), and the bar's fill stops at 1.
TEST_F(BarsTest, HealthIsClampedIntoZeroToTwentyAndRaisedUnclamped) {
    State().Health = 12;
    loop->UpdateBars();
    ASSERT_EQ(health.size(), 1u);
    EXPECT_FLOAT_EQ(health[0], 1.2f);
    EXPECT_FLOAT_EQ(HealthFill(), 1.0f) << "the bar shows a full fill";
    State().Health = 25;
    loop->UpdateBars();
    EXPECT_FLOAT_EQ(State().Health, 20);
    State().Health = -3;
    loop->UpdateBars();
    EXPECT_FLOAT_EQ(State().Health, 0);
    EXPECT_FLOAT_EQ(health.back(), 0.0f);
    EXPECT_FLOAT_EQ(HealthFill(), 0.0f);
}

// 11 is cut to 10, a fraction of 1 that equals the last value raised, so no event follows. Then 4
// gives 0.4.
TEST_F(BarsTest, PopulationIsClampedIntoZeroToTen) {
    State().Population = 11;
    loop->UpdateBars();
    EXPECT_FLOAT_EQ(State().Population, 10);
    EXPECT_TRUE(population.empty()) << "10 was raised already";
    State().Population = 4;
    loop->UpdateBars();
    ASSERT_EQ(population.size(), 1u);
    EXPECT_FLOAT_EQ(population[0], 0.4f);
}

TEST_F(LifecycleTest, LogWritesTheTaggedLineAtThreeLevelsOnly) {
    Start();
    loop->Log("Hello", engine::LogLevel::Warning);
    EXPECT_EQ(log->Count("<color=#00FF00><b>[GameLoop] </b></color>Hello", engine::LogLevel::Warning), 1u);
    loop->ScholarMessageLog("An octopus has three hearts");
    // The scholar line goes through Log, so it has two tags. Logged strips the outer one and
    // leaves the inner one to compare.
    EXPECT_TRUE(Logged("<color=#FFEB04><b>[ScholarMessageLog] </b></color>An octopus has three hearts"));
    try {
        loop->Log("Hello", engine::LogLevel::Debug);
        // Reached only if Log accepted the level; otherwise the exception has already jumped to
        // the handler.
        FAIL() << "a debug line is refused";
    } catch (const engine::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "logType");
    }
}

TEST_F(LifecycleTest, ChatLinesAreLoggedAndFedToTheContentFeed) {
    AddAnimal("Crab", 5);
    Start();
    ASSERT_TRUE(RunUntil([&] { return !chat.empty(); }));
    // Chat lines carry a tag of their own in the log, while listeners such as the fixture's chat
    // list get the bare text.
    EXPECT_TRUE(log->Contains("<color=#FF0000><b>[ChatMessageEvent] </b></color>A Crab appears", engine::LogLevel::Information));
    const auto* feed = scene->Find("Canvas/Feed")->GetComponent<project::ui::ContentFeed>();
    ASSERT_EQ(feed->MessageObjects.size(), 1u);
    // The feed names each entry's object after its text, which lets the test identify the line
    // without reading a label.
    EXPECT_EQ(feed->MessageObjects.front().second->GetName(), "DialogEntry A Crab appears");
}

class ConsoleCommandsTest : public GameLoopFixture {
protected:
    // The base fixture has already loaded the scene, and the console member is built before this
    // body runs, so the commands can be registered here.
    ConsoleCommandsTest() { project::RegisterGameLoopCommands(console); }
    engine::console::Console console;
};

TEST_F(ConsoleCommandsTest, ACardEnqueuedBeforeTheFirstGameTopsItsFirstDeck) {
    AddAnimal("Common Prawn", 5, 3);
    // The last argument is the event's effect on abundance, not its number of copies; AddEvent
    // files one copy of each event.
    AddEvent("Storm Surge", 0, 0, 0);
    AddEvent("Calm Sea", 0, 0, 0);
    // Installs the cards without Start(), because the commands must run before the first frame
    // deals the deck.
    cards.Install();
    console.Execute(".EnqueueCard calm");
    console.Execute(".EnqueueCard storm");
    EXPECT_TRUE(log->Contains("Adding card Calm Sea to start of deck"));
    Step();
    ASSERT_GE(State().DeckCount(), 2);
    EXPECT_EQ(State().Deck[0]->GetName(), "Storm Surge") << "the last one enqueued is drawn first";
    EXPECT_EQ(State().Deck[1]->GetName(), "Calm Sea");
    // Three prawns and one of each event are dealt, and the two enqueued cards come on top as
    // extra copies: 7 in all.
    EXPECT_EQ(State().DeckCount(), 3 + 1 + 1 + 2) << "the dealt deck and the two enqueued cards";
}

TEST_F(ConsoleCommandsTest, EnqueueCardTakesAFragmentInAnyCaseAndTheCardIsDrawnNext) {
    AddAnimal("Common Prawn", 5, 3);
    AddEvent("Storm Surge", 0, 0, 0);
    Start();
    const int deck = State().DeckCount();
    console.Execute(".EnqueueCard sTORM");
    EXPECT_TRUE(log->Contains("Adding card Storm Surge to start of deck"));
    EXPECT_EQ(State().DeckCount(), deck + 1);
    console.Execute(".EnqueueCard kelp");
    EXPECT_TRUE(log->Contains("No card found with name kelp"));
    EXPECT_EQ(State().DeckCount(), deck + 1);
    Answer(Dialog("PopupWindow"));
    ASSERT_FALSE(chat.empty());
    EXPECT_EQ(chat.front(), "The Storm Surge comes ");
}

TEST_F(ConsoleCommandsTest, HealthLossPerTurnReadsAndWritesFiniteNumbersOnly) {
    Start();
    EXPECT_EQ(console.Execute(".HealthLossPerTurn"), "1");
    console.Execute(".HealthLossPerTurn 2.5");
    EXPECT_FLOAT_EQ(loop->HealthLossPerTurn, 2.5f);
    // A NaN would make the octopus's health NaN, and it would never die.
    for (const char* bad : {"nan", "NaN", "inf", "-inf"}) {
        EXPECT_THROW((void)console.Execute(std::string(".HealthLossPerTurn ") + bad), engine::Error) << bad;
        EXPECT_FLOAT_EQ(loop->HealthLossPerTurn, 2.5f) << bad;
    }
    EXPECT_THROW(loop->SetHealthLossPerTurn(std::numeric_limits<float>::quiet_NaN()), engine::ArgumentOutOfRangeError);
}

class OctopusTest : public GameLoopFixture {
protected:
    // The first game is built and its loop stopped, so only the test moves the octopus.
    void StartIdle() {
        AddAnimal("Crab", 5);
        Start();
        ASSERT_TRUE(RunUntil([&] { return loop->GameLoopRunning(); }));
        // A running loop could replace or move the octopus by itself, so it has to be gone before
        // a test watches one.
        loop->GameLoopCancel->Cancel();
        ASSERT_TRUE(RunUntil([&] { return !loop->GameLoopRunning(); }));
    }
    glm::vec3 OctopusAt() { return loop->CurrentOctopus->GetTransform().Position(); }
};

TEST_F(OctopusTest, TheFirstOctopusAppearsAtTheRespawnPointAndSwimsToRest) {
    AddAnimal("Crab", 5);
    Start();
    ASSERT_NE(loop->CurrentOctopus.Get(), nullptr);
    // The tolerance is loose because the octopus may already have started swimming within the
    // first frame.
    EXPECT_NEAR(glm::distance(OctopusAt(), loop->OctopusRespawnTransform->Position()), 0.0f, 0.2f);
    EXPECT_EQ(loop->CurrentOctopus->GetTransform().Parent(), loop->OctopusRespawnTransform.Get());
    ASSERT_TRUE(RunUntil([&] { return loop->GameLoopRunning(); }, 5.0));
    EXPECT_NEAR(glm::distance(OctopusAt(), loop->OctopusRestTransform->Position()), 0.0f, 1e-3f);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(loop->CurrentOctopus->GetTransform().Rotation(), loop->OctopusRestTransform->Rotation())),
                1.0f, 1e-4f)
        << "turned to the rest orientation";
    // The index moves on by one and wraps at the number of templates, so with one template it
    // returns to 0.
    EXPECT_EQ(loop->OctopusIndex(), 0) << "one template: the index stays 0";
}

TEST_F(OctopusTest, ReplacementsTakeTheTemplatesInTurn) {
    StartIdle();
    // Owns the template objects. The loop's list only refers to them, so they must stay alive
    // while replacements are made.
    std::vector<std::unique_ptr<engine::SceneObject>> models;
    loop->OctopusTemplates.clear();
    for (const char* name : {"Coral", "Sand", "Violet"}) {
        models.push_back(std::make_unique<engine::SceneObject>(name));
        loop->OctopusTemplates.emplace_back(models.back().get());
    }
    std::vector<std::string> made;
    const int first = loop->OctopusIndex();
    for (int i = 0; i < 4; ++i) {
        const int index = loop->OctopusIndex();
        // Alternates the argument to show that the order of templates does not depend on it.
        loop->ChangeOctopus(i % 2 == 0);
        // The replacement takes many frames. The index changes once the new octopus has been made,
        // so CurrentOctopus can be read right after.
        ASSERT_TRUE(RunUntil([&] { return loop->OctopusIndex() != index; }, 6.0));
        made.push_back(loop->CurrentOctopus->GetName());
    }
    const std::vector<std::string> names{"Coral", "Sand", "Violet"};
    // Starting from index 0, the four replacements are Coral, Sand, Violet and Coral again, and
    // the index ends at 1.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(made[i], names[(first + i) % 3]) << i;
    EXPECT_EQ(loop->OctopusIndex(), (first + 4) % 3);
}

TEST_F(OctopusTest, ALiveOctopusSwimsToTheRespawnPointBeforeItGoes) {
    StartIdle();
    // A Ref tests false once its object is destroyed, which is how the loop below notices that the
    // octopus has gone.
    engine::Ref<engine::SceneObject> old = loop->CurrentOctopus;
    loop->ChangeOctopus(false);
    StepSeconds(1.0);
    EXPECT_TRUE(old.Get() && !old->IsDestroying()) << "still swimming";
    EXPECT_EQ(loop->CurrentOctopus.Get(), old.Get());
    glm::vec3 lastSeen{};
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!old) return true;
            // Stored before each further frame, so when the object disappears this still holds the
            // last position it was seen at.
            lastSeen = old->GetTransform().Position();
            return false;
        },
        3.0));
    EXPECT_NEAR(glm::distance(lastSeen, loop->OctopusRespawnTransform->Position()), 0.0f, 1e-3f)
        << "it went from the respawn point";
    EXPECT_NE(loop->CurrentOctopus.Get(), nullptr);
    EXPECT_EQ(OctopusCount(), 1);
}

TEST_F(OctopusTest, ReplacementsInARowLeaveOneOctopusAndTheOlderOnesCompleteWithTheLatest) {
    StartIdle();
    engine::FrameTask<void> first = loop->ChangeOctopusAsync(false);
    loop->ChangeOctopus(false); // in the same frame
    StepSeconds(0.5);
    loop->ChangeOctopus(false); // while the octopus swims off
    int most = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            most = std::max(most, OctopusCount());
            return first.IsCompleted();
        },
        15.0));
    EXPECT_NO_THROW(first.GetResult()) << "it gave way without failing its caller";
    EXPECT_NEAR(glm::distance(OctopusAt(), loop->OctopusRestTransform->Position()), 0.0f, 1e-3f)
        << "it completed once the latest octopus was at rest";
    StepSeconds(3.0);
    most = std::max(most, OctopusCount());
    EXPECT_EQ(OctopusCount(), 1);
    EXPECT_LE(most, 2) << "two at most, while one swims off";
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(OctopusTest, NoTemplatesIsAClearErrorAndTheOctopusStays) {
    StartIdle();
    engine::Ref<engine::SceneObject> old = loop->CurrentOctopus;
    loop->OctopusTemplates.clear();
    // The failure comes before any waiting, so the task is complete without a frame being run, and
    // GetResult rethrows its exception.
    auto replacement = loop->ChangeOctopusAsync(false);
    ASSERT_TRUE(replacement.IsCompleted());
    EXPECT_THROW(replacement.GetResult(), engine::InvalidOperationError);
    // The variant without a task has no caller to receive the exception, so the same failure shows
    // up as an error in the log.
    loop->ChangeOctopus(true);
    EXPECT_TRUE(log->Contains("GameLoop has no octopus templates: add at least one to OctopusTemplates",
                              engine::LogLevel::Error));
    Step();
    EXPECT_EQ(loop->CurrentOctopus.Get(), old.Get());
}

TEST_F(OctopusTest, AResetWithoutTemplatesLogsTheErrorAndStartsNoLoop) {
    StartIdle();
    loop->OctopusTemplates.clear();
    engine::Forget(loop->ResetGame());
    // Five seconds is what a normal first start is given to get its loop running, so a loop that
    // started anyway would show.
    StepSeconds(5.0);
    EXPECT_FALSE(loop->GameLoopRunning());
    EXPECT_TRUE(log->Contains("GameLoop has no octopus templates", engine::LogLevel::Error));
    engine::Forget(loop->ResetGame());
    StepSeconds(1.0);
    EXPECT_FALSE(loop->GameLoopRunning()) << "a failed reset does not block the next one";
    // One error per reset proves that the second call really ran instead of waiting behind the
    // failed one.
    EXPECT_EQ(log->Count("GameLoop has no octopus templates", engine::LogLevel::Error), 2u);
}

} // namespace
} // namespace game_loop_test

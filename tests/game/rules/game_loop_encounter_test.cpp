// A creature turn end to end: the decision pressed on the real buttons, the
// roll against the decision's difficulty, the outcome on health and the
// piles, the summary dialog, the chat lines, hunger and the log lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "game/rules/game_loop.hpp"
#include "game/ui/post_encounter_window.hpp"
#include "game_loop_fixture.hpp"

namespace game_loop_test {
namespace {

// One row is a whole scripted turn. The values after the turn are absolute, because the game
// starts at health 10 and the single Crab is the whole deck.
struct EncounterCase {
    const char* name;
    DecisionType decision;
    float difficulty;
    int roll;
    // Scales the loss of a failed Eat only: the failed Flee row also sets 2 but still loses just
    // its shortfall of 4.5.
    float eatFailMultiplier;
    // What the turn must show.
    const char* triedLine;
    const char* outcomeLine; // "" for none
    // Shows whole numbers, so a loss of 4.5 reads "Health -5" here while the log line keeps -4.5.
    const char* healthLine;  // the coloured line appended to the message, "" for none
    float healthAfterEncounter;
    bool eaten; // in the discard pile rather than back in the deck
    const char* rollNeededLabel;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in
// failures instead of the struct's raw bytes.
void PrintTo(const EncounterCase& c, std::ostream* os) { *os << c.name; }

// The result is roll minus difficulty, and zero or more wins. A failed Eat loses the shortfall
// times the multiplier: (7 - 3) * 2 = 8, so 10 falls to 2. A difficulty below zero is labelled
// "0", and one no roll of 1 to 10 can reach is labelled "Impossible".
constexpr EncounterCase kCases[] = {
    {"EatSucceeds", DecisionType::Eat, 4, 6, 1, "Tried to Eat against a Crab, rolled 6, needed 4, result 2",
     "Ate Crab, health change +3, now 13", "<color=#00FF00>\nHealth +3</color>", 13, true, "4"},
    {"FleeSucceedsOnTheExactRoll", DecisionType::Flee, 5, 5, 1, "Tried to Flee against a Crab, rolled 5, needed 5, result 0",
     "Success! Flee against Crab", "", 10, false, "5"},
    {"HideSucceeds", DecisionType::Hide, 6, 8, 1, "Tried to Hide against a Crab, rolled 8, needed 6, result 2",
     "Success! Hide against Crab", "", 10, false, "6"},
    {"ANegativeDifficultyAlwaysScares", DecisionType::Scare, -2, 1, 1,
     "Tried to Scare against a Crab, rolled 1, needed -2, result 3", "Success! Scare against Crab", "", 10, false, "0"},
    {"AFailedEatCostsTheDamageTimesTheMultiplier", DecisionType::Eat, 7, 3, 2,
     "Tried to Eat against a Crab, rolled 3, needed 7, result -4", "Failed to Eat against Crab, health change -8, now 2",
     "<color=#FF0000>\nHealth -8</color>", 2, false, "7"},
    {"AFailedFleeCostsTheShortfall", DecisionType::Flee, 7.5f, 3, 2,
     "Tried to Flee against a Crab, rolled 3, needed 7.5, result -4.5",
     "Failed to Flee against Crab, health change -4.5, now 5.5", "<color=#FF0000>\nHealth -5</color>", 5.5f, false, "7.5"},
    {"AnImpossibleHideRolledTenCostsNothing", DecisionType::Hide, 12, 10, 1,
     "Tried to Hide against a Crab, rolled 10, needed 12, result -2", "", "", 10, false, "Impossible"},
};

class EncounterTest : public GameLoopFixture, public ::testing::WithParamInterface<EncounterCase> {};

TEST_P(EncounterTest, RollsAppliesAndReports) {
    const EncounterCase& c = GetParam();
    Animal& crab = AddAnimal("Crab", c.difficulty);
    // A successful Eat adds this to health, which takes 10 to 13.
    crab.Nutrition = 3;
    crab.EatFailDamageMultiplier = c.eatFailMultiplier;
    Start();
    // Must follow Start(): building the first game reseeds the process-wide generator and would
    // discard the script. It must also come before the question, whose default decision is the
    // first scripted draw.
    ScriptRolls({c.roll});

    Decide(c.decision);
    PopupDialog& summary = Dialog("Summary");
    ASSERT_TRUE(RunUntil([&] { return summary.IsOpen(); }));
    const auto& window = *summary.GetComponent<project::ui::PostEncounterWindow>();
    StepSeconds(2.0); // the bars have filled
    // Read while the summary is still open, so the outcome is already applied but hunger is not.
    EXPECT_FLOAT_EQ(State().Health, c.healthAfterEncounter);
    EXPECT_EQ(window.RollNeededBar.Text->Text, c.rollNeededLabel);
    EXPECT_EQ(window.RollGotBar.Text->Text, std::to_string(c.roll));
    // A lost roll alone does not show the damage text: the impossible Hide fails yet stays at 10,
    // so the text must be hidden.
    const bool damaged = c.healthAfterEncounter < 10 && !c.eaten;
    EXPECT_EQ(window.DamageText->GetSceneObject().ActiveSelf(), damaged);
    Answer(summary);

    // Won or lost follows the roll, not the damage, so the impossible Hide (10 against 12) is
    // titled "Hide lost".
    const std::string title = engine::EnumName(c.decision) + (c.roll >= c.difficulty ? " won" : " lost");
    // The dialog shows the title in capitals, while the chat line checked below keeps its original
    // case.
    EXPECT_EQ(shownTitle, [&] {
        std::string upper = title;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        return upper;
    }());
    // The line break after the body is there even when no health line follows.
    EXPECT_EQ(shownMessage, engine::EnumName(c.decision) + " body of Crab\n" + c.healthLine);
    EXPECT_TRUE(Logged(c.triedLine)) << c.triedLine;
    if (*c.outcomeLine) {
        EXPECT_TRUE(Logged(c.outcomeLine)) << c.outcomeLine;
    } else {
        for (const std::string& line : GameLines())
            EXPECT_FALSE(line.starts_with("Failed") || line.starts_with("Success")) << "a failure that costs nothing: " << line;
    }

    ASSERT_GE(chat.size(), 2u);
    EXPECT_EQ(chat[0], "A Crab appears");
    std::string flatHealthLine = c.healthLine;
    std::replace(flatHealthLine.begin(), flatHealthLine.end(), '\n', ' ');
    // With no health line the chat text still ends in the joining space, as in "Flee won ".
    EXPECT_EQ(chat[1], title + " " + flatHealthLine) << "line breaks become spaces";

    EXPECT_EQ(State().Discard.size(), c.eaten ? 1u : 0u);
    EXPECT_EQ(State().DeckCount(), c.eaten ? 0 : 1);

    Answer(Dialog("ScholarWindow"));
    EXPECT_EQ(shownTitle, "DID YOU KNOW?");
    EXPECT_EQ(shownMessage, "Facts about Crab");
    if (c.eaten) {
        EXPECT_EQ(chat.size(), 2u) << "no hunger after a meal";
        EXPECT_FLOAT_EQ(State().Health, 13) << "above 10 until the turn ends";
    } else {
        EXPECT_EQ(chat.back(), "<color=#FF0000>-1 Health due to hunger</color>");
        // Hunger takes 1 on top of the outcome: the failed Flee goes from 5.5 to 4.5.
        EXPECT_FLOAT_EQ(State().Health, c.healthAfterEncounter - 1);
    }
    // Health 13 would give a fill of 1.3, so the expected value stops at 1.
    const float healthBeforeCaps = State().Health;
    EXPECT_FLOAT_EQ(scene->Find("Canvas/Hud/Health/Fill")->GetComponent<engine::ui::Image>()->FillAmount,
                    std::min(healthBeforeCaps / 10.0f, 1.0f))
        << "the bars follow once the fact has been read";
    // The cap to 10 is checked only once the turn is counted; until then a meal may leave health
    // above it.
    ASSERT_TRUE(RunUntil([&] { return loop->TurnsPlayed() == 1; }));
    EXPECT_FLOAT_EQ(State().Health, std::min(10.0f, c.eaten ? 13.0f : c.healthAfterEncounter - 1)) << "capped at the end";
    EXPECT_EQ(Errors(), 0u);
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Decisions, EncounterTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace game_loop_test

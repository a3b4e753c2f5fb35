// Creature cards: decision difficulty, the missing-option check and the
// "{NAME}" personalisation of card and outcome texts.
#include "game/rules/animal.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/errors.hpp"
#include "game/rules/game_state.hpp"

namespace {

using project::DecisionType;
using project::cards::Animal;
using Result = Animal::DecisionResult;
using Text = Animal::DecisionText;

// Exercises the rules a single creature card carries, on cards made in code without files or a
// catalogue. Difficulty is worked out from the card's current fields at each call, so a changed
// buff counts at once. The dialog table is keyed by decision and success and keeps the order in
// which entries were added; the missing-option calls compare it with the full set of pairs and can
// fill the gaps. Formatting puts the card's name into its own messages and into outcome texts,
// which are handed the card because they do not hold its name.
TEST(AnimalTest, DecisionDifficultyIsDifficultyMinusThatDecisionsBuff) {
    Animal animal;
    animal.Difficulty = 6.0f;
    animal.HideBuff = 2.0f;
    animal.FleeBuff = -3.0f;
    animal.ScareBuff = 7.5f;
    const project::GameState state(1);
    EXPECT_FLOAT_EQ(animal.GetDecisionDifficulty(state, DecisionType::Eat), 6.0f);
    // Subtracting a negative buff adds to the difficulty: 6 - (-3) = 9.
    EXPECT_FLOAT_EQ(animal.GetDecisionDifficulty(state, DecisionType::Flee), 9.0f) << "a negative buff makes it harder";
    EXPECT_FLOAT_EQ(animal.GetDecisionDifficulty(state, DecisionType::Hide), 4.0f);
    // 6 - 7.5 = -1.5, so callers must be ready for a difficulty below zero.
    EXPECT_FLOAT_EQ(animal.GetDecisionDifficulty(state, DecisionType::Scare), -1.5f) << "not clamped";
    // Eat gave the plain 6 above because its buff starts at zero; with a buff of 1 the same call
    // gives 5.
    animal.EatBuff = 1.0f;
    EXPECT_FLOAT_EQ(animal.GetDecisionDifficulty(state, DecisionType::Eat), 5.0f);
}

TEST(AnimalTest, DecisionOutsideTheFourThrowsNamingDecisionType) {
    Animal animal;
    const project::GameState state(1);
    // One value above the four decisions and one below them, so both ends of the range are tried.
    for (int value : {4, -1}) {
        try {
            (void)animal.GetDecisionDifficulty(state, static_cast<DecisionType>(value));
            // Reached only when nothing was thrown; without it a missing error would let the test
            // pass.
            ADD_FAILURE() << "no error for " << value;
        } catch (const veltrane::ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ParamName(), "decisionType");
            EXPECT_EQ(e.ActualValue(), std::to_string(value));
        }
    }
}

TEST(AnimalTest, MissingOptionsAreCountedAndAddedEmptyInDecisionOrder) {
    Animal animal;
    // Four decisions, each with a success and a failure, make 8 options.
    EXPECT_EQ(animal.CountMissingDialogOptions(), 8) << "a new animal has an empty table";
    animal.Dialog.Add(Result(DecisionType::Eat, true), Text{"Snapped Up", "You grab the {NAME}."});

    EXPECT_EQ(animal.CountMissingDialogOptions(), 7);
    EXPECT_TRUE(animal.IsMissingDialogOptions());
    EXPECT_EQ(animal.MissingDialogOptionsButtonName(), "Add 7 missing dialog options?");
    EXPECT_EQ(animal.CheckMissingDialogOptions(false), 7);
    EXPECT_EQ(animal.Dialog.Count(), 1u) << "counting alone adds nothing";

    // Returns how many were missing before the call filled them, so it gives 7 again here and 0
    // the next time.
    EXPECT_EQ(animal.CheckMissingDialogOptions(true), 7);
    // Decisions follow their declared order with success before failure. The authored entry leads
    // because it was added first.
    const std::vector<Result> expectedKeys = {
        {DecisionType::Eat, true},   {DecisionType::Eat, false},  {DecisionType::Flee, true},
        {DecisionType::Flee, false}, {DecisionType::Hide, true},  {DecisionType::Hide, false},
        {DecisionType::Scare, true}, {DecisionType::Scare, false},
    };
    EXPECT_EQ(animal.Dialog.Keys(), expectedKeys);
    EXPECT_EQ(animal.Dialog.At({DecisionType::Eat, true}), (Text{"Snapped Up", "You grab the {NAME}."}))
        << "an authored entry is never changed";
    // Starts at 1 because index 0 is the authored entry checked above; the added ones hold no
    // title or body.
    for (std::size_t i = 1; i < expectedKeys.size(); ++i) EXPECT_EQ(animal.Dialog.At(expectedKeys[i]), Text{});

    EXPECT_FALSE(animal.IsMissingDialogOptions());
    EXPECT_EQ(animal.CheckMissingDialogOptions(true), 0);
    EXPECT_EQ(animal.MissingDialogOptionsButtonName(), "Add 0 missing dialog options?");
}

TEST(AnimalTest, AddMissingDialogOptionsCompletesTheTable) {
    Animal animal;
    // This key comes last in decision order, so finding it first afterwards shows that missing
    // entries are appended and the table is not sorted.
    animal.Dialog.Add(Result(DecisionType::Scare, false), Text{"Not Scared", std::nullopt});
    animal.AddMissingDialogOptions();
    EXPECT_EQ(animal.Dialog.Count(), 8u);
    EXPECT_EQ(animal.Dialog.Keys().front(), Result(DecisionType::Scare, false)) << "the authored entry keeps its place";
}

// The input is optional because a card may have no text at all, while formatting yields a plain
// string, empty in that case.
struct NameCase {
    std::optional<std::string> text;
    std::string expected;
};

TEST(CardTextTest, EveryPlaceholderIsReplacedByTheCardNameAndNothingElse) {
    // Covers adjacent placeholders, other letter case and a missing closing brace; the last two
    // must come through untouched.
    const NameCase cases[] = {
        {"A {NAME} scuttles past.", "A Edible Crab scuttles past."},
        {"{NAME} meets {NAME}.", "Edible Crab meets Edible Crab."},
        {"{NAME}{NAME}", "Edible CrabEdible Crab"},
        {"a {name} and a {Name}", "a {name} and a {Name}"},
        {"{NAME", "{NAME"},
        {"no placeholder", "no placeholder"},
        {"", ""},
        {std::nullopt, ""},
    };
    Animal animal;
    animal.SetName("Edible Crab");
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.text.value_or("(null)"));
        animal.DrawChatMessage = c.text;
        animal.ScholarMessage = c.text;
        // The same text serves as title and body, so one expected string checks all four
        // formatting calls.
        const Text outcome{c.text, c.text};
        EXPECT_EQ(animal.DrawChatMessageFormatted(), c.expected);
        EXPECT_EQ(animal.ScholarMessageFormatted(), c.expected);
        EXPECT_EQ(outcome.TitleFormatted(animal), c.expected);
        EXPECT_EQ(outcome.BodyFormatted(animal), c.expected);
    }
}

TEST(CardTextTest, ReplacementIsNotRecursive) {
    Animal animal;
    // The name itself contains the placeholder. Scanning the inserted text again would find it
    // anew each time, so the result must stop after one replacement: "<{NAME}>" becomes
    // "<{NAME}!>".
    animal.SetName("{NAME}!");
    animal.DrawChatMessage = "<{NAME}>";
    EXPECT_EQ(animal.DrawChatMessageFormatted(), "<{NAME}!>");
}

} // namespace

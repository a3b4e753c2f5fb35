// Card files: the field names and their older aliases, the outcome-text
// table, the catalogue entries the cards are filed in, and every way a card
// file is refused (naming the file, the line and the field) while the rest
// of the cards load.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "card_catalogue.hpp"
#include "engine/core/component.hpp"
#include "engine/core/type_registry.hpp"
#include "game/rules/animal.hpp"
#include "game/rules/cutscene_player.hpp"
#include "game/rules/event.hpp"
#include "tests/engine/log/scoped_test_files.hpp"

namespace {

using project::DecisionType;
using project::cards::Animal;
using project::cards::Card;
using project::cards::Event;
using rules_test::Catalogue;

// A cutscene root component that plays nothing; enough for the check.
class StillCutscene final : public engine::Component, public project::ICutscenePlayer {
    ENGINE_OBJECT(StillCutscene, engine::Component)

public:
    void Initialise(const Animal&) override {}
    engine::FrameTask<void> PlayIntroAsync(engine::CancellationToken) override { co_return; }
    engine::FrameTask<void> PlayEncounterAsync(Animal::DecisionResult, engine::CancellationToken) override { co_return; }
    engine::FrameTask<void> PlayOutroAsync(engine::CancellationToken) override { co_return; }
    engine::Transform& OctopusParent() override { return GetTransform(); }
};

// A component that is not a cutscene.
class Lantern final : public engine::Component {
    ENGINE_OBJECT(Lantern, engine::Component)
};

// The eight outcome texts, one entry per line, as "Dialog" holds them;
// `leaveOut` ("Hide true") drops that entry and `extra` is added last.
std::string Dialog(const std::string& leaveOut = "", const std::string& extra = "") {
    std::string entries;
    for (const char* decision : {"Eat", "Flee", "Hide", "Scare"})
        for (const char* success : {"true", "false"}) {
            if (leaveOut == std::string(decision) + " " + success) continue;
            entries += std::string(entries.empty() ? "" : ",\n") + R"(      {"key": {"DecisionType": ")" + decision +
                       R"(", "Success": )" + success + R"(}, "value": {"Title": ")" + decision + R"( title", "Body": "The {NAME}."}})";
        }
    if (!extra.empty()) entries += ",\n      " + extra;
    return "[\n" + entries + "\n    ]";
}

// A creature named "Bad" with these field lines (each ending ",\n") and an outcome table.
std::string Creature(const std::string& fields, const std::string& dialog = Dialog()) {
    return "{\n  \"type\": \"Animal\", \"name\": \"Bad\",\n  \"fields\": {\n" + fields + "    \"Dialog\": " + dialog + "\n  }\n}";
}

class CardLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TypeRegistry::Instance().Register<StillCutscene>("cards_test");
        engine::TypeRegistry::Instance().Register<Lantern>("cards_test");
        folder.Write("cards/a_prawn.asset.json", R"({
  "type": "Animal", "guid": "guid-prawn", "name": "Common Prawn",
  "fields": {
    "InitialAbundance": 5, "PrePrompt": "A {NAME} hovers.", "ScholarMessage": "Prawns flick backwards.",
    "IsPredator": false, "Nutrition": 2.0, "Difficulty": 5.0, "EatBuff": 1.0, "FleeBuff": 4.0,
    "HideBuff": 4.0, "ScareBuff": -1.0, "EatFailDamageMultiplier": 1.5,
    "Dialog": )" + Dialog() + R"(
  }
})");
        folder.Write("cards/b_storm.asset.json", R"({
  "type": "Event", "guid": "guid-storm", "name": "Storm Surge",
  "fields": {"DrawPrompt": "A {NAME}!", "PopulationEffect": 1.0, "HealthEffect": -2.0, "AbundanceEffect": -3, "Chance": 0.1}
})");
        folder.Write("cards/c_moray.asset.json", R"({
  "type": "Animal", "guid": "guid-moray", "name": "Moray",
  "fields": {"IsPredator": true, "CutsceneManager": {"template": "moray_cutscene"}, "Dialog": )" + Dialog() + "}}");
        folder.Write("scenes/moray_cutscene.template.json",
                     R"({"object": {"name": "MorayCutscene", "components": [{"type": "StillCutscene"}]}})");
        folder.Write("scenes/lamp.template.json", R"({"object": {"name": "Lamp", "components": [{"type": "Lantern"}]}})");
    }

    rules_test::CardCatalogue registration; // registers the card types
    engine::test::TemporaryFolder folder;
};

TEST_F(CardLoadingTest, FieldsAliasesAndTheOutcomeTableLoad) {
    engine::AssetLibrary library;
    const auto report = library.LoadDirectory(folder.Path());
    for (const auto& error : report.errors) ADD_FAILURE() << error;

    const auto* prawn = library.Find<Animal>("guid-prawn");
    ASSERT_NE(prawn, nullptr);
    EXPECT_EQ(prawn->Guid(), "guid-prawn");
    EXPECT_EQ(prawn->InitialAbundance, 5);
    EXPECT_EQ(prawn->DrawChatMessageFormatted(), "A Common Prawn hovers.") << "read under \"PrePrompt\"";
    EXPECT_FLOAT_EQ(prawn->ScareBuff, -1.0f);
    EXPECT_FLOAT_EQ(prawn->EatFailDamageMultiplier, 1.5f);
    ASSERT_EQ(prawn->Dialog.Count(), 8u);
    EXPECT_EQ(prawn->Dialog.Keys().front(), Animal::DecisionResult(DecisionType::Eat, true)) << "in authored order";
    EXPECT_EQ(prawn->Dialog.At({DecisionType::Flee, false}), (Animal::DecisionText{"Flee title", "The {NAME}."}));

    const auto* storm = library.Find<Event>("guid-storm");
    ASSERT_NE(storm, nullptr);
    EXPECT_EQ(storm->DrawChatMessage, "A {NAME}!") << "read under \"DrawPrompt\"";
    EXPECT_EQ(storm->InitialAbundance, 1) << "the default";
    EXPECT_EQ(storm->AbundanceEffect, -3);
    EXPECT_FLOAT_EQ(storm->HealthEffect, -2.0f);
    EXPECT_FLOAT_EQ(storm->PopulationEffect, 1.0f);

    const auto* moray = library.Find<Animal>("guid-moray");
    ASSERT_NE(moray, nullptr);
    EXPECT_TRUE(moray->IsPredator);
    EXPECT_FLOAT_EQ(moray->EatFailDamageMultiplier, 1.0f) << "the default";
    ASSERT_TRUE(moray->CutsceneManager);
    EXPECT_NE(moray->CutsceneManager->GetComponent<project::ICutscenePlayer>(), nullptr);
    EXPECT_FALSE(moray->DrawChatMessage.has_value());

    Catalogue::SetInstance(Catalogue::Build(library));
    EXPECT_EQ(Catalogue::GetAll<Card>()->size(), 3u) << "animals and events alike";
    EXPECT_EQ(Catalogue::GetAll<Animal>()->size(), 2u);
    EXPECT_EQ(Catalogue::GetAll<Event>()->size(), 1u);
}

struct BadCard {
    const char* label;
    std::string text;
    // Written on the line the error names (its first occurrence in `text`).
    std::string marker;
    // Each appears in the error.
    std::vector<std::string> expected;
};

void PrintTo(const BadCard& card, std::ostream* os) { *os << card.label; }

class BadCardTest : public CardLoadingTest, public ::testing::WithParamInterface<BadCard> {};

TEST_P(BadCardTest, IsLeftOutNamingFileLineAndFieldWhileTheRestLoad) {
    const BadCard& bad = GetParam();
    folder.Write("cards/d_bad.asset.json", bad.text);
    engine::AssetLibrary library;
    const auto report = library.LoadDirectory(folder.Path());

    ASSERT_EQ(report.errors.size(), 1u) << (report.errors.empty() ? "" : report.errors[0]);
    const std::string& error = report.errors[0];
    const auto at = bad.text.find(bad.marker);
    ASSERT_NE(at, std::string::npos) << "the case's marker is in its text";
    const int line = 1 + static_cast<int>(std::count(bad.text.begin(), bad.text.begin() + static_cast<long>(at), '\n'));
    EXPECT_NE(error.find("cards/d_bad.asset.json:" + std::to_string(line) + ":"), std::string::npos) << error;
    for (const std::string& part : bad.expected) EXPECT_NE(error.find(part), std::string::npos) << part << " in " << error;
    EXPECT_EQ(library.Find<Card>("Bad"), nullptr) << "nothing of the file is kept";
    EXPECT_EQ(library.All<Card>().size(), 3u) << "the other cards load";
    EXPECT_EQ(report.filesLeftOut, std::vector<std::string>{"cards/d_bad.asset.json"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadCardTest,
    ::testing::Values(
        BadCard{"nutrition_overflowing_a_float", Creature("    \"Nutrition\": 1e39,\n"), "\"Nutrition\"",
                {"field 'Nutrition'", "from 0 to 10"}},
        BadCard{"negative_nutrition", Creature("    \"Nutrition\": -2,\n"), "\"Nutrition\"", {"from 0 to 10, got -2"}},
        BadCard{"huge_buff", Creature("    \"Difficulty\": 5,\n    \"HideBuff\": 1e30,\n"), "\"HideBuff\"",
                {"field 'HideBuff'", "from -10 to 10"}},
        BadCard{"negative_multiplier", Creature("    \"EatFailDamageMultiplier\": -1,\n"), "\"EatFailDamageMultiplier\"",
                {"field 'EatFailDamageMultiplier'", "from 0 to 10, got -1"}},
        BadCard{"difficulty_past_the_die", Creature("    \"Difficulty\": 12,\n"), "\"Difficulty\"", {"from 0 to 11"}},
        BadCard{"a_16_GiB_deck", Creature("    \"InitialAbundance\": 2147483647,\n"), "\"InitialAbundance\"",
                {"field 'InitialAbundance'", "from 0 to 1000"}},
        BadCard{"endless_abundance_event", "{\"type\": \"Event\", \"name\": \"Bad\",\n  \"fields\": {\n    \"AbundanceEffect\": -2147483648}}",
                "\"AbundanceEffect\"", {"field 'AbundanceEffect'", "from -1000 to 1000"}},
        BadCard{"a_chance_above_one", "{\"type\": \"Event\", \"name\": \"Bad\", \"fields\": {\n    \"Chance\": 2}}", "\"Chance\"",
                {"field 'Chance'", "from 0 to 1"}},
        BadCard{"an_outcome_left_out", Creature("", Dialog("Scare false")), "\"Dialog\"",
                {"field 'Dialog'", "all eight outcome texts", "missing: Scare failure (no entry)"}},
        BadCard{"an_outcome_without_a_body",
                Creature("", Dialog("Hide true", R"({"key": {"DecisionType": "Hide", "Success": true}, "value": {"Title": "Hidden", "Body": "  "}})")),
                "\"Dialog\"", {"missing: Hide success (no Body)"}},
        BadCard{"no_outcome_texts_at_all", "{\"type\": \"Animal\", \"name\": \"Bad\",\n  \"fields\": {\"Nutrition\": 1.0}}", "\"fields\"",
                {"field 'Dialog'", "Eat success (no entry)", "Scare failure (no entry)"}},
        BadCard{"a_cutscene_without_its_component", Creature("    \"CutsceneManager\": {\"template\": \"lamp\"},\n"),
                "\"CutsceneManager\"", {"field 'CutsceneManager'", "'Lamp' has no cutscene component"}},
        BadCard{"a_field_and_its_older_name", Creature("    \"DrawChatMessage\": \"a\",\n    \"DrawPrompt\": \"b\",\n"),
                "\"DrawPrompt\"", {"'DrawPrompt' writes the field 'DrawChatMessage' a second time"}},
        BadCard{"a_repeated_key", Creature("    \"Nutrition\": 2.0,\n    \"Nutrition\": 3.0,\n"), "\"Nutrition\": 3.0",
                {"the key 'Nutrition' is written twice"}},
        BadCard{"an_unknown_decision",
                Creature("", "[\n      {\"key\": {\"DecisionType\": \"Bite\", \"Success\": true}, \"value\": {\"Title\": \"T\"}}]"),
                "\"Bite\"", {"DecisionType", "Bite"}}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace

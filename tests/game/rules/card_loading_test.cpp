// Card files: the field names and their older aliases, the outcome-text
// table, completion on load, and the catalogue entries the cards are filed in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "card_catalogue.hpp"
#include "game/rules/animal.hpp"
#include "game/rules/event.hpp"

namespace {

namespace fs = std::filesystem;
using project::DecisionType;
using project::cards::Animal;
using project::cards::Card;
using project::cards::Event;
using rules_test::Catalogue;

// Writes small card files to a temporary folder, loads them through an asset library and checks
// the resulting cards. Each test starts with the same three valid files from SetUp: a detailed
// animal, an event and an animal with almost no fields, which shows the defaults. A test may add
// files with Write, but must do so before loading the folder. The fixture's registration member
// has to exist before any load, since the loader can only create types it knows.
class CardLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("coralind-cards-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run that had the same process id, as a stray file
        // would be loaded too.
        fs::remove_all(root);
        // Uses an older alias for the draw message and authors just one of the eight outcomes,
        // leaving seven for the loader to complete.
        Write("a_prawn.asset.json", R"({
  "type": "Animal", "guid": "guid-prawn", "name": "Common Prawn",
  "fields": {
    "InitialAbundance": 5, "PrePrompt": "A {NAME} hovers.", "ScholarMessage": "Prawns flick backwards.",
    "IsPredator": false, "Nutrition": 2.0, "Difficulty": 5.0, "EatBuff": 1.0, "FleeBuff": 4.0,
    "HideBuff": 4.0, "ScareBuff": -1.0, "EatFailDamageMultiplier": 1.5,
    "Dialog": [{"key": {"DecisionType": "Flee", "Success": false}, "value": {"Title": "Bumpy Exit", "Body": "Ouch."}}]
  }
})");
        Write("b_storm.asset.json", R"({
  "type": "Event", "guid": "guid-storm", "name": "Storm Surge",
  "fields": {"DrawPrompt": "A {NAME}!", "PopulationEffect": 1.0, "HealthEffect": -2.0, "AbundanceEffect": -3, "Chance": 0.1}
})");
        Write("c_moray.asset.json", R"({"type": "Animal", "guid": "guid-moray", "name": "Moray", "fields": {"IsPredator": true}})");
    }
    void TearDown() override { fs::remove_all(root); }

    void Write(const std::string& name, const std::string& text) const {
        fs::create_directories(root);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a test loads the folder.
        std::ofstream(root / name) << text;
    }

    // Its destructor also uninstalls the catalogue, so cards installed by one test do not reach
    // the next.
    rules_test::CardCatalogue registration; // registers the card types
    fs::path root;
};

TEST_F(CardLoadingTest, FieldsAliasesAndACompletedDialogLoad) {
    engine::AssetLibrary library;
    const auto report = library.LoadDirectory(root);
    // Reports every load error instead of stopping at the first, which makes a broken file easier
    // to find.
    for (const auto& error : report.errors) ADD_FAILURE() << error;

    const auto* prawn = library.Find<Animal>("guid-prawn");
    ASSERT_NE(prawn, nullptr);
    EXPECT_EQ(prawn->Guid(), "guid-prawn");
    EXPECT_EQ(prawn->InitialAbundance, 5);
    EXPECT_EQ(prawn->DrawChatMessageFormatted(), "A Common Prawn hovers.") << "read under \"PrePrompt\"";
    EXPECT_FLOAT_EQ(prawn->ScareBuff, -1.0f);
    EXPECT_FLOAT_EQ(prawn->EatFailDamageMultiplier, 1.5f);
    ASSERT_EQ(prawn->Dialog.Count(), 8u) << "completed on load";
    // The authored outcome keeps first place, although Flee comes after Eat in decision order;
    // completion only appends.
    EXPECT_EQ(prawn->Dialog.Keys().front(), Animal::DecisionResult(DecisionType::Flee, false));
    EXPECT_EQ(prawn->Dialog.At({DecisionType::Flee, false}), (Animal::DecisionText{"Bumpy Exit", "Ouch."}));
    EXPECT_EQ(prawn->Dialog.At({DecisionType::Eat, true}), Animal::DecisionText{});

    const auto* storm = library.Find<Event>("guid-storm");
    ASSERT_NE(storm, nullptr);
    EXPECT_EQ(storm->DrawChatMessage, "A {NAME}!") << "read under \"DrawPrompt\"";
    // The storm file gives no abundance, so this value comes from the class and not from the
    // loader.
    EXPECT_EQ(storm->InitialAbundance, 1) << "the default";
    EXPECT_EQ(storm->AbundanceEffect, -3);
    EXPECT_FLOAT_EQ(storm->HealthEffect, -2.0f);
    EXPECT_FLOAT_EQ(storm->PopulationEffect, 1.0f);

    const auto* moray = library.Find<Animal>("guid-moray");
    ASSERT_NE(moray, nullptr);
    EXPECT_TRUE(moray->IsPredator);
    EXPECT_FLOAT_EQ(moray->EatFailDamageMultiplier, 1.0f) << "the default";
    EXPECT_EQ(moray->Dialog.Count(), 8u);
    // An absent text stays unset rather than becoming an empty string, so the two can still be
    // told apart.
    EXPECT_FALSE(moray->DrawChatMessage.has_value());

    Catalogue::SetInstance(Catalogue::Build(library));
    // Asking for the base type gathers both derived types: 2 animals + 1 event = 3.
    EXPECT_EQ(Catalogue::GetAll<Card>()->size(), 3u) << "animals and events alike";
    EXPECT_EQ(Catalogue::GetAll<Animal>()->size(), 2u);
    EXPECT_EQ(Catalogue::GetAll<Event>()->size(), 1u);
}

TEST_F(CardLoadingTest, AnUnknownDecisionLeavesTheCardOutNamingTheField) {
    Write("d_bad.asset.json", R"({"type": "Animal", "name": "Bad",
  "fields": {"Dialog": [{"key": {"DecisionType": "Bite", "Success": true}, "value": {"Title": "T", "Body": "B"}}]}})");
    engine::AssetLibrary library;
    const auto report = library.LoadDirectory(root);
    // Exactly one error means the three valid files still load beside the bad one. It is an
    // assertion because errors[0] is read next.
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("d_bad.asset.json"), std::string::npos) << report.errors[0];
    EXPECT_NE(report.errors[0].find("DecisionType"), std::string::npos) << report.errors[0];
    // Looked up by name, as this file has no guid. A card with one unreadable field is left out
    // entirely, not kept half filled.
    EXPECT_EQ(library.Find<Animal>("Bad"), nullptr);
}

} // namespace

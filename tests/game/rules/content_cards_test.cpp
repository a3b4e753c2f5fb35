// The authored card set in content/cards: every file loads, every creature
// has its eight outcome texts, a fact and its picture, and a deck seeded from the
// catalogue holds every card's abundance. Every health change a card can make,
// for any roll of the die, is a whole number (the summary shows them rounded,
// so half points would show one number and leave another), and every outcome
// title names its creature (the feed shows it alone, after the summary).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "card_catalogue.hpp"
#include "engine/assets/asset_library.hpp"
#include "game/rules/animal.hpp"
#include "game/rules/event.hpp"
#include "game/presentation/register_presentation_types.hpp"
#include "game/rules/game_state.hpp"

namespace {

namespace fs = std::filesystem;
using project::cards::Animal;
using project::cards::Card;
using rules_test::Catalogue;

// Loads the shipped card folder and holds each card to the standard a finished card must meet.
// Expected totals are counted from the files on disk, so adding a card needs no change here.
// Models load before cards, the catalogue is built from the library, and the game state then reads
// its cards from that catalogue to seed a deck. A text counts as blank when it is unset, empty or
// only whitespace, so a stray space cannot pass for content.
bool IsBlank(const std::optional<std::string>& text) {
    return !text || text->find_first_not_of(" \t\n") == std::string::npos;
}

bool IsWhole(float value) { return std::isfinite(value) && value == std::round(value); }

// What the turn loop takes off for a failed decision with this roll.
float FailureDamage(const project::GameState& state, const Animal& animal, project::DecisionType decision, int roll) {
    const float difficulty = animal.GetDecisionDifficulty(state, decision);
    float damage = static_cast<float>(roll) - std::clamp(difficulty, 0.0f, 10.0f);
    if (decision == project::DecisionType::Eat) damage *= animal.EatFailDamageMultiplier;
    return damage;
}

TEST(ContentCardsTest, EveryAuthoredCardLoadsCompleteAndSeedsTheDeck) {
    rules_test::CardCatalogue registration;
    const fs::path folder = fs::path(CORALIND_CONTENT_DIR) / "cards";
    std::size_t files = 0;
    std::size_t pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().string().ends_with(".asset.json")) ++files;
        if (entry.path().extension() == ".png") ++pictures;
    }

    // Creatures name the model they are drawn with, so the models come first.
    project::RegisterPresentationTypes();
    engine::AssetLibrary library;
    for (const auto& error : library.LoadDirectory(fs::path(CORALIND_CONTENT_DIR) / "scenes" / "models").errors)
        ADD_FAILURE() << error;
    const auto report = library.LoadDirectory(folder);
    for (const auto& error : report.errors) ADD_FAILURE() << error;
    EXPECT_EQ(report.filesLoaded, files + pictures);

    Catalogue::SetInstance(Catalogue::Build(library));
    const auto cards = project::GameState::Cards();
    ASSERT_EQ(cards.size(), files) << "one card per file";
    int abundance = 0;
    for (const Card* card : cards) {
        SCOPED_TRACE(card->SourceFile());
        EXPECT_FALSE(IsBlank(card->DrawChatMessage));
        EXPECT_FALSE(IsBlank(card->ScholarMessage)) << "every card closes its turn with a fact";
        EXPECT_GT(card->InitialAbundance, 0);
        EXPECT_TRUE(card->Icon) << "every card shows its picture in its dialogs";
        abundance += card->InitialAbundance;
        const auto* animal = dynamic_cast<const Animal*>(card);
        if (!animal) continue;
        EXPECT_TRUE(animal->ModelTemplate) << "every creature swims on the reef";
        EXPECT_EQ(animal->Dialog.Count(), 8u);
        for (const auto& [key, text] : animal->Dialog) {
            SCOPED_TRACE(engine::EnumName(key.DecisionType) + (key.Success ? " success" : " failure"));
            EXPECT_FALSE(IsBlank(text.Title));
            EXPECT_FALSE(IsBlank(text.Body));
            EXPECT_NE(text.TitleFormatted(*animal).find(animal->GetName()), std::string::npos)
                << "\"" << text.TitleFormatted(*animal) << "\" does not say who it was";
        }
    }

    project::GameState state(-5756);
    state.SeedDeck();
    EXPECT_EQ(state.DeckCount(), abundance);
}

TEST(ContentCardsTest, EveryHealthChangeOfEveryRollIsAWholeNumber) {
    rules_test::CardCatalogue registration;
    project::RegisterPresentationTypes();
    engine::AssetLibrary library;
    (void)library.LoadDirectory(fs::path(CORALIND_CONTENT_DIR) / "scenes" / "models");
    (void)library.LoadDirectory(fs::path(CORALIND_CONTENT_DIR) / "cards");
    Catalogue::SetInstance(Catalogue::Build(library));
    const auto cards = project::GameState::Cards();
    ASSERT_FALSE(cards.empty());
    const project::GameState state(-5756);
    for (const Card* card : cards) {
        SCOPED_TRACE(card->GetName());
        if (const auto* happening = dynamic_cast<const project::cards::Event*>(card)) {
            EXPECT_TRUE(IsWhole(happening->HealthEffect));
            EXPECT_TRUE(IsWhole(happening->PopulationEffect));
            continue;
        }
        const auto* animal = dynamic_cast<const Animal*>(card);
        ASSERT_NE(animal, nullptr);
        EXPECT_TRUE(IsWhole(animal->Nutrition));
        EXPECT_GE(animal->EatFailDamageMultiplier, 0.0f);
        for (const auto decision : {project::DecisionType::Eat, project::DecisionType::Flee, project::DecisionType::Hide,
                                    project::DecisionType::Scare})
            for (int roll = 1; roll <= 10; ++roll)
                EXPECT_TRUE(IsWhole(FailureDamage(state, *animal, decision, roll)))
                    << engine::EnumName(decision) << " rolled " << roll << " costs "
                    << FailureDamage(state, *animal, decision, roll);
    }
}

} // namespace

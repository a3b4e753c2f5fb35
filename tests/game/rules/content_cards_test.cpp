// The authored card set in content/cards: every file loads, every creature
// has its eight outcome texts, a fact and its picture, and a deck seeded from the
// catalogue holds every card's abundance.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "card_catalogue.hpp"
#include "engine/assets/asset_library.hpp"
#include "game/rules/animal.hpp"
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
    // Models and cards go into the same library, because a creature's reference to its model is
    // resolved there.
    engine::AssetLibrary library;
    for (const auto& error : library.LoadDirectory(fs::path(CORALIND_CONTENT_DIR) / "scenes" / "models").errors)
        ADD_FAILURE() << error;
    const auto report = library.LoadDirectory(folder);
    for (const auto& error : report.errors) ADD_FAILURE() << error;
    // Pictures are loaded as assets too: 10 card files with 10 pictures would have to report 20.
    EXPECT_EQ(report.filesLoaded, files + pictures);

    Catalogue::SetInstance(Catalogue::Build(library));
    const auto cards = project::GameState::Cards();
    // Only card files count here; the pictures and models in the same library are not cards.
    ASSERT_EQ(cards.size(), files) << "one card per file";
    int abundance = 0;
    for (const Card* card : cards) {
        SCOPED_TRACE(card->SourceFile());
        EXPECT_FALSE(IsBlank(card->DrawChatMessage));
        EXPECT_FALSE(IsBlank(card->ScholarMessage)) << "every card closes its turn with a fact";
        EXPECT_GT(card->InitialAbundance, 0);
        EXPECT_TRUE(card->Icon) << "every card shows its picture in its dialogs";
        // Summed while checking, to be compared with the deck size at the end.
        abundance += card->InitialAbundance;
        const auto* animal = dynamic_cast<const Animal*>(card);
        // Events have no model or outcome texts, so the remaining checks are for creatures alone.
        if (!animal) continue;
        EXPECT_TRUE(animal->ModelTemplate) << "every creature swims on the reef";
        EXPECT_EQ(animal->Dialog.Count(), 8u);
        for (const auto& [key, text] : animal->Dialog) {
            // Names the decision and outcome in a failure message, which the card's file alone
            // would not pinpoint.
            SCOPED_TRACE(engine::EnumName(key.DecisionType) + (key.Success ? " success" : " failure"));
            EXPECT_FALSE(IsBlank(text.Title));
            EXPECT_FALSE(IsBlank(text.Body));
        }
    }

    project::GameState state(-5756);
    state.SeedDeck();
    // Each card enters the deck as many times as its abundance: two cards with 3 and 2 would give
    // 5.
    EXPECT_EQ(state.DeckCount(), abundance);
}

} // namespace

// The game state over a small catalogue of cards made in code: seeding,
// drawing, discarding, abundance changes and the seeded generator.
#include "game/rules/game_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/collections/list_extensions.hpp"
#include "foundation/collections/random_source.hpp"
#include "foundation/collections/scripted_random_source.hpp"
#include "foundation/errors.hpp"
#include "card_catalogue.hpp"

namespace {

using project::GameState;
using project::cards::Card;
using Pile = std::vector<const Card*>;
using rules_test::Catalogue;

// The piles hold plain pointers to the catalogue's cards, so the catalogue must outlive each
// state; as a fixture member it does. Install makes its cards the ones that GameState::Cards,
// Search and SeedDeck see. Tests that fill the piles by hand can do without it.
class GameStateTest : public ::testing::Test {
protected:
    rules_test::CardCatalogue catalogue;
};

// Copies are 3 for A, 0 for B, 1 for Storm and 0 for C, whose negative abundance counts as none,
// so the deck has 4 cards. Seeding also empties the discard pile; otherwise the A lying there
// would exist a fourth time.
TEST_F(GameStateTest, SeedingAppendsInitialAbundanceCopiesGroupedInCatalogueOrder) {
    const Card& a = catalogue.AddAnimal("A", 3);
    catalogue.AddAnimal("B", 0);
    const Card& storm = catalogue.AddEvent("Storm", 1);
    catalogue.AddAnimal("C", -2, true);
    catalogue.Install();

    GameState state(1);
    state.Discard = {&a};
    state.SeedDeck();
    EXPECT_EQ(state.Deck, (Pile{&a, &a, &a, &storm}));
    EXPECT_EQ(state.DeckCount(), 4);
    EXPECT_TRUE(state.Discard.empty());
    EXPECT_EQ(GameState::Cards().size(), 4u) << "every card, whatever its abundance";
}

TEST_F(GameStateTest, TwoCardsWithAbundanceThreeAndZeroSeedThreeCopiesOfTheFirst) {
    const Card& a = catalogue.AddAnimal("A", 3);
    catalogue.AddAnimal("B", 0);
    catalogue.Install();
    GameState state(1);
    state.SeedDeck();
    EXPECT_EQ(state.Deck, (Pile{&a, &a, &a}));
}

// The name is matched as a part, ignoring case on both sides. Two cards contain "crab", and the
// earlier one in the catalogue wins, so a caller that wants the Edible Crab has to ask for more
// than "crab".
TEST_F(GameStateTest, SearchFindsTheFirstCardContainingTheNameInAnyCase) {
    catalogue.AddAnimal("Common Prawn", 1);
    const Card& shore = catalogue.AddAnimal("Common Shore Crab", 1);
    catalogue.AddAnimal("Edible Crab", 1);
    catalogue.Install();
    EXPECT_EQ(GameState::Search("cRaB"), &shore);
    EXPECT_EQ(GameState::Search("edible"), GameState::Cards()[2]);
    EXPECT_EQ(GameState::Search("lobster"), nullptr);
}

TEST_F(GameStateTest, ACatalogueWithoutCardsGivesNoCardsAndAnEmptyDeck) {
    // An instance with no cards replaces whatever an earlier test installed. Seeding and shuffling
    // zero cards inside Reset must not throw.
    Catalogue::SetInstance(std::make_unique<Catalogue>());
    GameState state(1);
    EXPECT_TRUE(GameState::Cards().empty());
    EXPECT_EQ(GameState::Search(""), nullptr);
    state.Reset();
    EXPECT_EQ(state.DeckCount(), 0);
}

// The top of a pile is the front of its vector. Enqueue puts x at index 0, giving {x, a, a}, and
// PickCard takes it from there, so the deck behaves as a stack despite the name.
TEST_F(GameStateTest, EnqueuedCardIsDrawnNext) {
    const Card& a = catalogue.AddAnimal("A", 2);
    const Card& x = catalogue.AddEvent("X", 1);
    GameState state(1);
    state.EnqueueCard(x);
    EXPECT_EQ(state.PickCard(), &x) << "onto an empty deck";
    state.Deck = {&a, &a};
    state.EnqueueCard(x);
    EXPECT_EQ(state.DeckCount(), 3);
    EXPECT_EQ(state.PeekCard(), &x);
    EXPECT_EQ(state.PickCard(), &x);
    EXPECT_EQ(state.Deck, (Pile{&a, &a}));
}

// An empty deck is an error for both calls and not a null card, so callers have to check DeckCount
// or be ready for the exception.
TEST_F(GameStateTest, DrawingFromAnEmptyDeckThrowsRangeError) {
    GameState state(1);
    EXPECT_THROW(state.PickCard(), veltrane::RangeError);
    EXPECT_THROW((void)state.PeekCard(), veltrane::RangeError);
}

// Indices refer to the deck as it is at each call: taking 1 from {a, b, c} leaves {a, c}, and
// taking 0 then leaves {c}. Each card goes to the front of the discard pile, hence {a, b}.
TEST_F(GameStateTest, DiscardByIndexMovesThatEntryOntoTheDiscardPile) {
    const Card& a = catalogue.AddAnimal("A", 1);
    const Card& b = catalogue.AddAnimal("B", 1);
    const Card& c = catalogue.AddAnimal("C", 1);
    GameState state(1);
    state.Deck = {&a, &b, &c};
    EXPECT_EQ(state.DiscardCard(1), &b);
    EXPECT_EQ(state.DiscardCard(0), &a);
    EXPECT_EQ(state.Deck, Pile{&c});
    EXPECT_EQ(state.Discard, (Pile{&a, &b})) << "the most recent on top";

    // One card is left, so 1 is the first index past the end. The bounds are checked before
    // anything moves, which is why both piles are unchanged afterwards.
    EXPECT_THROW(state.DiscardCard(1), veltrane::RangeError);
    EXPECT_THROW(state.DiscardCard(-1), veltrane::RangeError);
    EXPECT_EQ(state.Deck, Pile{&c});
    EXPECT_EQ(state.Discard, (Pile{&a, &b}));
}

// The first a, at index 1 of {b, a, b, a}, goes and the later one stays. An x that the deck
// doesn't hold still lands on the discard pile, so this form can add a card to the game, not just
// move one.
TEST_F(GameStateTest, DiscardByCardRemovesItsFirstEntryAndDiscardsItEvenWhenAbsent) {
    const Card& a = catalogue.AddAnimal("A", 2);
    const Card& b = catalogue.AddAnimal("B", 1);
    const Card& x = catalogue.AddAnimal("X", 1);
    GameState state(1);
    state.Deck = {&b, &a, &b, &a};
    EXPECT_EQ(state.GetCardCount(a), 2);
    EXPECT_EQ(state.DiscardCard(a), &a);
    EXPECT_EQ(state.Deck, (Pile{&b, &b, &a}));
    EXPECT_EQ(state.GetCardCount(a), 1);
    EXPECT_EQ(state.DiscardCard(x), &x);
    EXPECT_EQ(state.Deck, (Pile{&b, &b, &a}));
    EXPECT_EQ(state.Discard, (Pile{&x, &a}));
    // GetCardCount looks at the deck alone; the x on the discard pile doesn't count.
    EXPECT_EQ(state.GetCardCount(x), 0);
}

// A deck of every kind: prey, predators and an event.
class AbundanceTest : public GameStateTest {
protected:
    // The initialisers run in this order after the base class has made the catalogue, so it is
    // ready for them. The abundances 3 and 2 matter when cards are restored, since the shortfall
    // of a card is its abundance minus its copies in the deck.
    const Card& prey1 = catalogue.AddAnimal("Prawn", 3);
    const Card& prey2 = catalogue.AddAnimal("Mussel", 2);
    const Card& predator = catalogue.AddAnimal("Moray", 1, true);
    const Card& storm = catalogue.AddEvent("Storm", 1);
    GameState state{1};
};

// The search goes from the front and skips what isn't prey: first the prawn at index 1, then the
// mussel behind Storm. The second prawn stays because two have been found by then.
TEST_F(AbundanceTest, RemovalTakesAcceptedCardsFromTheTopOfTheDeck) {
    state.Deck = {&predator, &prey1, &storm, &prey2, &prey1};
    state.AbundanceChangePrey(-2);
    EXPECT_EQ(state.Deck, (Pile{&predator, &storm, &prey1}));
    EXPECT_EQ(state.Discard, (Pile{&prey2, &prey1})) << "the last removed on top";
}

// Two are asked for and one is there. The shortage is neither an error nor made up with cards of
// another kind.
TEST_F(AbundanceTest, RemovingMorePreyThanTheDeckHoldsMovesWhatThereIs) {
    state.Deck = {&predator, &storm, &prey1, &predator};
    state.AbundanceChangePrey(-2);
    EXPECT_EQ(state.Deck, (Pile{&predator, &storm, &predator}));
    EXPECT_EQ(state.Discard, Pile{&prey1});
}

TEST_F(AbundanceTest, EachFormSelectsItsOwnKindOfCard) {
    struct Case {
        const char* name;
        void (GameState::*change)(int);
        Pile discarded;
    };
    const Case cases[] = {
        {"prey", &GameState::AbundanceChangePrey, {&prey1}},
        {"predator", &GameState::AbundanceChangePredator, {&predator}},
        {"event", &GameState::AbundanceChangeEvent, {&storm}},
        {"any", &GameState::AbundanceChangeAny, {&storm}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for each case, as the call changes both piles. With Storm on top and the prawn
        // last, the predator and prey forms have to pass over other cards, while the form for any
        // card takes the top one.
        state.Deck = {&storm, &predator, &prey1};
        state.Discard.clear();
        (state.*c.change)(-1);
        EXPECT_EQ(state.Discard, c.discarded);
        EXPECT_EQ(state.DeckCount(), 2);
    }
}

// Restored cards go to the back of the deck, so they are drawn last. Three are asked for, but the
// discard pile has one prey card, and the others keep their order there.
TEST_F(AbundanceTest, RestoringMoreThanTheDiscardPileHoldsMovesItsPreyToTheBottom) {
    state.Deck = {&prey2, &predator};
    state.Discard = {&predator, &prey1, &storm};
    state.AbundanceChangePrey(3);
    EXPECT_EQ(state.Deck, (Pile{&prey2, &predator, &prey1}));
    EXPECT_EQ(state.Discard, (Pile{&predator, &storm}));
}

TEST_F(AbundanceTest, RestoreTakesTheSmallestShortfallFirst) {
    // Prawn: abundance 3, 2 in the deck (key 1); Mussel: abundance 2, none in the deck (key 2).
    state.Deck = {&prey1, &predator, &prey1};
    // A mussel lies on top, yet the prawn is restored, so the choice follows the key and not the
    // place in the pile.
    state.Discard = {&prey2, &prey1, &prey2};
    state.AbundanceChangePrey(1);
    EXPECT_EQ(state.Deck, (Pile{&prey1, &predator, &prey1, &prey1}));
    EXPECT_EQ(state.Discard, (Pile{&prey2, &prey2}));
}

TEST_F(AbundanceTest, RestoreKeysAreTakenOnceAndEqualKeysKeepDiscardOrder) {
    // Both keys are 2 before anything moves. Keys taken again after the first
    // Mussel moved would put the second Mussel (key 1) before the Prawn.
    const Card& prawn = catalogue.AddAnimal("Shrimp", 2);
    // Mussel and Shrimp both have abundance 2 and no copy in the deck, so the three keys are 2, 2,
    // 2. A stable order leaves them as they lie, and the first two are moved.
    state.Discard = {&prey2, &prawn, &prey2};
    state.AbundanceChangePrey(2);
    EXPECT_EQ(state.Deck, (Pile{&prey2, &prawn}));
    EXPECT_EQ(state.Discard, Pile{&prey2});
}

TEST_F(AbundanceTest, ZeroChangesNothing) {
    state.Deck = {&prey1};
    state.Discard = {&prey2};
    // The form that accepts any card is used, so neither pile's card could be left in place merely
    // for being of the wrong kind.
    state.AbundanceChangeAny(0);
    EXPECT_EQ(state.Deck, Pile{&prey1});
    EXPECT_EQ(state.Discard, Pile{&prey2});
}

class SeededDeckTest : public GameStateTest {
protected:
    // The abundances add up to 4 + 3 + 2 + 2 + 1 = 12 cards, the count that the reset test
    // expects.
    void SetUp() override {
        catalogue.AddAnimal("Prawn", 4);
        catalogue.AddAnimal("Mussel", 3);
        catalogue.AddAnimal("Moray", 2, true);
        catalogue.AddEvent("Storm", 2);
        catalogue.AddEvent("Bloom", 1);
        catalogue.Install();
    }

    // The deck, shuffled, and the three rolls after it.
    static std::pair<Pile, std::vector<int>> Play(int seed) {
        // Constructing a state seeds the generator that the static RollDice also draws from.
        // Another state made between the shuffle and the rolls would change the results.
        GameState state(seed);
        state.SeedDeck();
        state.Shuffle();
        // A braced list is evaluated from left to right, so the three rolls are made in a fixed
        // order.
        return {state.Deck, {GameState::RollDice(1, 11), GameState::RollDice(1, 11), GameState::RollDice(1, 11)}};
    }
};

TEST_F(SeededDeckTest, TheSameSeedGivesTheSameDeckAndRolls) {
    const auto first = Play(-5756);
    EXPECT_EQ(Play(-5756), first);
    EXPECT_NE(Play(-5755).first, first.first);

    GameState state(3);
    state.SeedDeck();
    Pile seeded = state.Deck;
    state.Shuffle();
    Pile shuffled = state.Deck;
    // The piles hold pointers, so this sorts by address. Any consistent order would do, as the aim
    // is to compare the contents without the positions.
    std::sort(seeded.begin(), seeded.end());
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, seeded) << "a shuffle only reorders";
}

TEST_F(SeededDeckTest, ShuffleIsTheForwardShuffleOfTheSeededGenerator) {
    GameState state(-5756);
    state.SeedDeck();
    Pile expected = state.Deck;
    // The negative seed wraps modulo 2^32, -5756 becoming 4294961540. The reference must be seeded
    // with the same converted value to give the same sequence.
    veltrane::RandomSource reference(static_cast<std::uint32_t>(-5756));
    veltrane::extensions::ListExtensions::Shuffle(expected, reference);

    state.Shuffle();
    EXPECT_EQ(state.Deck, expected);
    // Twelve cards take 11 draws. The rolls agree if both generators stand at the same place, so
    // one draw more or less in the shuffle would show up here.
    EXPECT_EQ(GameState::RollDice(1, 11), reference.NextInt(1, 11)) << "exactly count - 1 draws went to the shuffle";
}

TEST_F(SeededDeckTest, ResetRestoresHealthPopulationAndAFreshShuffledDeck) {
    GameState state(8);
    state.Health = -2.0f;
    state.Population = 0.0f;
    state.SeedDeck();
    // Leaves 11 cards in the deck and one discarded. A Reset that added to the old deck would end
    // with 23 cards instead of 12.
    state.DiscardCard(0);
    state.Reset();
    EXPECT_FLOAT_EQ(state.Health, 10.0f);
    EXPECT_FLOAT_EQ(state.Population, 10.0f);
    EXPECT_EQ(state.DeckCount(), 12);
    EXPECT_TRUE(state.Discard.empty());
}

// The upper bound is exclusive, so (1, 11) gives 1 to 10, and seen has 11 places with index 0
// unused. The fixed seed makes the thousand rolls repeatable, so the check that each face turns up
// can't fail by chance. Equal bounds return that value, and reversed ones throw.
TEST(GameStateRollTest, RollsStayWithinTheirBounds) {
    const GameState state(5);
    EXPECT_FLOAT_EQ(state.Health, 10.0f);
    EXPECT_FLOAT_EQ(state.Population, 10.0f);
    std::vector<int> seen(11, 0);
    for (int i = 0; i < 1000; ++i) {
        const int roll = GameState::RollDice(1, 11);
        ASSERT_GE(roll, 1);
        ASSERT_LT(roll, 11);
        ++seen[static_cast<std::size_t>(roll)];
    }
    for (int face = 1; face <= 10; ++face) EXPECT_GT(seen[static_cast<std::size_t>(face)], 0) << face;
    EXPECT_EQ(GameState::RollDice(4, 4), 4);
    EXPECT_THROW((void)GameState::RollDice(5, 4), veltrane::ArgumentOutOfRangeError);
}

} // namespace

TEST(GameStateRandomTest, AScriptedGeneratorTakesThePlaceOfTheSeededOneUntilTheNextGame) {
    const GameState seeded(5);
    {
        veltrane::testing::RandomScope<&GameState::SetRandomGenerator> dice({2, 7});
        EXPECT_EQ(GameState::RollDice(0, 4), 2);
        EXPECT_EQ(GameState::RollDice(1, 11), 7);
        using Bounds = veltrane::testing::ScriptedRandomSource::Bounds;
        EXPECT_EQ(dice.Source().IntDraws(), (std::vector<Bounds>{{0, 4}, {1, 11}}));
    }
    veltrane::RandomSource reference(5);
    EXPECT_EQ(GameState::RollDice(1, 1000), reference.NextInt(1, 1000)) << "the seeded generator is back, untouched";

    const auto previous = GameState::SetRandomGenerator(nullptr);
    EXPECT_THROW((void)GameState::RollDice(1, 11), veltrane::InvalidOperationError);
    GameState without(1); // a new game makes its own generator again
    EXPECT_NO_THROW((void)GameState::RollDice(1, 11));
}

// The whole mutable state of one game: the octopus's health, the octopus
// population, the draw pile and the discard pile, plus the seeded generator
// every rule of the game draws from. It knows no turn rules; the turn loop
// decides when each operation runs.
//
// Piles: index 0 is the top (Deck: drawn next; Discard: most recent). Each
// entry is a pointer to a shared card asset, one entry per copy; entries are
// never null and two entries are equal when they point at the same card.
// Nothing here clamps Health or Population.
//
// Randomness: one generator for the whole process. Each construction of a
// GameState replaces it by a veltrane::RandomSource seeded with the 32 bits
// of `rngSeed` read as an unsigned number, so one seed repeats the shuffles,
// default decisions and rolls drawn from it (RollDice, Shuffle). Cards that
// go back into the deck (ListExtensions::InsertAtRandom) use the foundation's
// unseeded shared source instead, so later draws of a seeded game are not
// reproduced. RollDice before any GameState exists throws
// InvalidOperationError. SetRandomGenerator puts another source in its place
// (a test scripts the rolls that way) until the next GameState is made.
//
// Cards come from the asset catalogue (StandaloneAssetDatabaseV2) every time
// they are asked for; a deck is reproducible from its seed only while the
// catalogue keeps its order. Main thread only; nothing is locked.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/collections/random_source.hpp"
#include "game/rules/card.hpp"

namespace project {

class GameState {
public:
    using CardPredicate = std::function<bool(const cards::Card&)>;

    float Health = 10.0f;
    // Octopuses still available to replace the current one.
    float Population = 10.0f;
    std::vector<const cards::Card*> Deck;
    std::vector<const cards::Card*> Discard;

    // Health and population 10, empty piles, and a new process-wide
    // generator seeded with `rngSeed`.
    explicit GameState(int rngSeed);

    [[nodiscard]] int DeckCount() const noexcept { return static_cast<int>(Deck.size()); }

    // Every card of the catalogue, animals and events alike, in catalogue
    // order; empty when the catalogue has no Card entry.
    [[nodiscard]] static std::vector<const cards::Card*> Cards();
    // The first card of Cards() whose name contains `name`, ignoring ASCII
    // case; null when none does.
    [[nodiscard]] static const cards::Card* Search(std::string_view name);

    // Empties both piles and appends InitialAbundance entries of each card
    // of Cards(), in catalogue order, grouped by card; callers shuffle next.
    void SeedDeck();
    // The foundation's forward shuffle of Deck, driven by the seeded
    // generator: exactly DeckCount() - 1 draws (none for 0 or 1 card).
    // InvalidOperationError when the generator was taken away.
    void Shuffle();
    // Health and population 10, SeedDeck(), Shuffle(); the generator goes on.
    void Reset();

    // Removes and returns the top card; RangeError on an empty deck.
    const cards::Card* PickCard();
    // The top card, left in place; RangeError on an empty deck.
    [[nodiscard]] const cards::Card* PeekCard() const;
    // Puts `card` on top of the deck: it is drawn next.
    void EnqueueCard(const cards::Card& card);

    // Moves the entry at `index` of Deck onto the top of Discard and returns
    // it; RangeError when `index` is outside the deck.
    const cards::Card* DiscardCard(int index);
    // Removes the first entry of Deck equal to `card` (nothing when there is
    // none) and puts `card` on top of Discard either way.
    const cards::Card* DiscardCard(const cards::Card& card);
    // Entries of Deck equal to `card`.
    [[nodiscard]] int GetCardCount(const cards::Card& card) const;

    // AbundanceChange for prey (animals that are not predators), predators
    // (animals that are), events, and every card.
    void AbundanceChangePrey(int delta);
    void AbundanceChangePredator(int delta);
    void AbundanceChangeEvent(int delta);
    void AbundanceChangeAny(int delta);
    // Moves cards the predicate accepts (an empty predicate accepts all)
    // between the piles; never creates, destroys or fails for lack of cards.
    //   delta < 0: |delta| times, the first accepted entry of Deck from the
    //     top goes onto the top of Discard (DiscardCard(index)).
    //   delta > 0: the accepted entries of Discard, in Discard order, are
    //     keyed by InitialAbundance minus their count in Deck (both taken
    //     once, before anything moves) and stably sorted by ascending key;
    //     the first `delta` of them each leave Discard (its first equal
    //     entry) for the bottom of Deck, unshuffled.
    void AbundanceChange(int delta, const CardPredicate& predicate = {});

    // A draw from the seeded generator in [min, max): min == max gives min;
    // min > max throws ArgumentOutOfRangeError.
    [[nodiscard]] static int RollDice(int min, int max);

    // Replaces the process-wide generator and returns the one it replaced
    // (null when no GameState was made yet), so that it can be put back.
    // The next GameState made replaces it in turn.
    static std::unique_ptr<veltrane::IRandomSource> SetRandomGenerator(std::unique_ptr<veltrane::IRandomSource> source);

private:
    // The generator; InvalidOperationError when there is none.
    [[nodiscard]] static veltrane::IRandomSource& Generator();

    static std::unique_ptr<veltrane::IRandomSource> randomGenerator;
};

} // namespace project

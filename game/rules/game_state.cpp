#include "game/rules/game_state.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/assets/standalone_asset_database_v2.hpp"
#include "foundation/collections/list_extensions.hpp"
#include "foundation/errors.hpp"
#include "foundation/text/string_extensions.hpp"
#include "game/rules/animal.hpp"
#include "game/rules/event.hpp"
#include "game/rules/list_extensions.hpp"

namespace project {

using cards::Card;

std::unique_ptr<veltrane::IRandomSource> GameState::randomGenerator;

GameState::GameState(int rngSeed) {
    // The conversion wraps modulo 2^32, so a negative seed is valid too: -1 becomes 4294967295.
    randomGenerator = std::make_unique<veltrane::RandomSource>(static_cast<std::uint32_t>(rngSeed));
}

std::vector<const Card*> GameState::Cards() {
    using veltrane::extensions::inspector::StandaloneAssetDatabaseV2;
    const auto catalogued = StandaloneAssetDatabaseV2::GetAll<Card>({}, veltrane::SearchType::Contains, true);
    if (!catalogued) return {};
    return {catalogued->begin(), catalogued->end()};
}

const Card* GameState::Search(std::string_view name) {
    using namespace veltrane::extensions;
    for (const Card* card : Cards())
        if (StringExtensions::Contains(card->GetName(), name, StringComparison::OrdinalIgnoreCase)) return card;
    return nullptr;
}

void GameState::SeedDeck() {
    Deck.clear();
    Discard.clear();
    // An InitialAbundance of zero or less adds no entry, which keeps the card out of the new deck.
    for (const Card* card : Cards())
        for (int copy = 0; copy < card->InitialAbundance; ++copy) Deck.push_back(card);
}

void GameState::Shuffle() {
    veltrane::extensions::ListExtensions::Shuffle(Deck, Generator());
}

void GameState::Reset() {
    Health = 10.0f;
    Population = 10.0f;
    SeedDeck();
    Shuffle();
}

const Card* GameState::PickCard() {
    return ListExtensions::Dequeue(Deck);
}

const Card* GameState::PeekCard() const {
    return ListExtensions::Peek(Deck);
}

void GameState::EnqueueCard(const Card& card) {
    ListExtensions::Enqueue(Deck, &card);
}

const Card* GameState::DiscardCard(int index) {
    // An index outside the deck throws here, before Discard is touched.
    const Card* card = ListExtensions::GetAndRemoveAt(Deck, index);
    ListExtensions::Enqueue(Discard, card);
    return card;
}

const Card* GameState::DiscardCard(const Card& card) {
    // Compares addresses, so only entries for this very asset match, not another card with equal
    // values.
    if (const auto it = std::find(Deck.begin(), Deck.end(), &card); it != Deck.end()) Deck.erase(it);
    ListExtensions::Enqueue(Discard, &card);
    return &card;
}

int GameState::GetCardCount(const Card& card) const {
    return static_cast<int>(std::count(Deck.begin(), Deck.end(), &card));
}

namespace {

bool IsAnimal(const Card& card, bool isPredator) {
    // The cast gives null for an event, so events count neither as prey nor as predators.
    const auto* animal = dynamic_cast<const cards::Animal*>(&card);
    return animal && animal->IsPredator == isPredator;
}

} // namespace

void GameState::AbundanceChangePrey(int delta) {
    AbundanceChange(delta, [](const Card& card) { return IsAnimal(card, false); });
}

void GameState::AbundanceChangePredator(int delta) {
    AbundanceChange(delta, [](const Card& card) { return IsAnimal(card, true); });
}

void GameState::AbundanceChangeEvent(int delta) {
    AbundanceChange(delta, [](const Card& card) { return dynamic_cast<const cards::Event*>(&card) != nullptr; });
}

void GameState::AbundanceChangeAny(int delta) {
    AbundanceChange(delta);
}

void GameState::AbundanceChange(int delta, const CardPredicate& predicate) {
    // The emptiness test has to come first, because calling an empty std::function throws
    // std::bad_function_call.
    const auto accepts = [&](const Card* card) { return !predicate || predicate(*card); };

    // Counted down towards delta rather than negated: -INT_MIN does not exist.
    for (int step = 0; step > delta; --step) {
        const auto it = std::find_if(Deck.begin(), Deck.end(), accepts);
        if (it == Deck.end()) break; // every later repetition would find nothing too
        DiscardCard(static_cast<int>(it - Deck.begin()));
    }

    if (delta <= 0) return;
    struct Candidate {
        const Card* card;
        int key; // copies missing from the deck; negative when it holds more
    };
    std::vector<Candidate> candidates;
    // Gives one candidate per discarded copy, so a card discarded twice appears twice with the
    // same key. With InitialAbundance 3 and 2 in the deck the key is 1; with 2 and 3 in the deck
    // it is -1, and that card returns first.
    for (const Card* card : Discard)
        if (accepts(card)) candidates.push_back({card, card->InitialAbundance - GetCardCount(*card)});
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
    // The cast cannot wrap, as delta is positive here.
    const std::size_t restored = std::min(candidates.size(), static_cast<std::size_t>(delta));
    for (std::size_t i = 0; i < restored; ++i) {
        const Card* card = candidates[i].card;
        // The search always finds an entry: there are as many candidates for a card as copies in
        // Discard, and each pass removes one.
        Discard.erase(std::find(Discard.begin(), Discard.end(), card));
        Deck.push_back(card);
    }
}

veltrane::IRandomSource& GameState::Generator() {
    if (!randomGenerator)
        throw veltrane::InvalidOperationError("The game's random generator is made by the first GameState; none exists yet");
    return *randomGenerator;
}

int GameState::RollDice(int min, int max) {
    return Generator().NextInt(min, max);
}

std::unique_ptr<veltrane::IRandomSource> GameState::SetRandomGenerator(std::unique_ptr<veltrane::IRandomSource> source) {
    return std::exchange(randomGenerator, std::move(source));
}

} // namespace project

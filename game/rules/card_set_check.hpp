// The start-up check of the card set: a game needs a deck to draw from, and
// a deck is seeded from every card the content holds (GameState::SeedDeck).
// Without one the first turn would stop the game with "No cards left"; this
// refuses the start instead, saying why the deck would be empty.
#pragma once

#include <string>

#include "engine/assets/asset_library.hpp"

namespace project::cards {

// Throws ContentError naming `contentName` when the cards in `assets` would
// seed an empty deck: there are none, or every one has an InitialAbundance
// of 0. The message lists the cards there are and the files `report` says
// were left out, since a card refused for an error is a likely cause.
void RequirePlayableCardSet(const engine::AssetLibrary& assets, const engine::AssetLibrary::LoadReport& report,
                            const std::string& contentName);

} // namespace project::cards

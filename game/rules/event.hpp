// An event card: something that happens to the whole reef when drawn. Its
// three effects apply in the order health, population, prey abundance; a
// zero effect does nothing and is not mentioned in the event's dialog.
#pragma once

#include <cstdint>

#include "game/rules/card.hpp"

namespace project::cards {

class Event : public Card {
    ENGINE_OBJECT(Event, Card)

public:
    // Added to the octopus population.
    float PopulationEffect = 0.0f;
    // Added to the octopus's health.
    float HealthEffect = 0.0f;
    // Prey cards brought back into (positive) or taken out of (negative) the deck.
    std::int32_t AbundanceEffect = 0;
    // The authors' note of how often it might happen; no rule reads it.
    float Chance = 0.0f;

    static void Describe(engine::TypeBuilder<Event>& t);
};

} // namespace project::cards

#include "game/rules/event.hpp"

#include "game/rules/card_ranges.hpp"

namespace project::cards {

void Event::Describe(engine::TypeBuilder<Event>& t) {
    t.Field("PopulationEffect", &Event::PopulationEffect)
        .Range(-kMaxPopulation, kMaxPopulation)
        .Field("HealthEffect", &Event::HealthEffect)
        .Range(-kMaxHealth, kMaxHealth)
        .Field("AbundanceEffect", &Event::AbundanceEffect)
        .Range(-kMaxAbundanceEffect, kMaxAbundanceEffect)
        .Field("Chance", &Event::Chance)
        .Range(0, 1);
}

} // namespace project::cards

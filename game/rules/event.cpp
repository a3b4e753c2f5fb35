/*
 * Registers the four data fields of an event card with the engine's type builder under their
 * member names.
 */
#include "game/rules/event.hpp"

namespace project::cards {

void Event::Describe(engine::TypeBuilder<Event>& t) {
    t.Field("PopulationEffect", &Event::PopulationEffect)
        .Field("HealthEffect", &Event::HealthEffect)
        .Field("AbundanceEffect", &Event::AbundanceEffect)
        .Field("Chance", &Event::Chance);
}

} // namespace project::cards

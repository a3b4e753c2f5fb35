#include "game/game_types.hpp"

#include "game/rules/register_rules_types.hpp"

namespace project {

void RegisterGameTypes() { RegisterRulesTypes(); }

} // namespace project

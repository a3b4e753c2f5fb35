// The numbers a card file may hold. Each bound follows from a rule of the
// game, so a value outside it is a slip in the file (a stray digit, a sign
// the wrong way round), and the card is refused naming the field.
#pragma once

#include <cstdint>

namespace project::cards {

// The die is ten-sided: a roll is 1 to 10. A difficulty of 11 can never be
// reached, one of 0 always is; a buff moves a difficulty across the die.
inline constexpr int kDieSides = 10;
inline constexpr float kMaxDifficulty = kDieSides + 1.0f;
inline constexpr float kMaxBuff = kDieSides;

// Health and population start at 10 and are capped there every turn, so
// no single card gives or takes more.
inline constexpr float kMaxHealth = 10.0f;
inline constexpr float kMaxPopulation = 10.0f;

// A failed Eat costs at most the die's size times this.
inline constexpr float kMaxEatFailDamageMultiplier = 10.0f;

// More copies of one card than a deck could sensibly hold is a typing slip,
// and every copy is an entry of the deck when it is seeded. An abundance
// event moves at most as many cards.
inline constexpr std::int32_t kMaxInitialAbundance = 1000;
inline constexpr std::int32_t kMaxAbundanceEffect = kMaxInitialAbundance;

} // namespace project::cards

// The signed whole numbers of the turn's dialog lines ("Health +3",
// "Abundance of prey -2"): the value rounded to the nearest whole number,
// halves away from zero, with "+" before a positive result, "-" before a
// negative one, and "0" alone when it rounds to zero (so -0.4 reads "0").
// A value that is not finite reads in its default text form.
#pragma once

#include <string>

namespace project {

[[nodiscard]] std::string SignedWholeNumber(float value);

} // namespace project

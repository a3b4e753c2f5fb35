/*
 * Rounds first, then formats with a forced sign; zero is caught in between because the format
 * would print it as +0 or -0.
 */
#include "game/rules/signed_whole_number.hpp"

#include <cmath>

#include <fmt/format.h>

#include "foundation/text/number_format.hpp"

namespace project {

std::string SignedWholeNumber(float value) {
    if (!std::isfinite(value)) return veltrane::formatproviders::ToShortestString(value);
    const double rounded = std::round(static_cast<double>(value));
    if (rounded == 0.0) return "0";
    return fmt::format("{:+.0f}", rounded);
}

} // namespace project

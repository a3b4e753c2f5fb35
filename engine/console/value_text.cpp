/*
 * Holds the non-template half of value formatting: the templates in the header reduce numbers,
 * vectors and lists to these few functions, which build the text.
 */
#include "engine/console/value_text.hpp"

#include <array>
#include <cmath>

namespace engine::console::detail {

std::string FormatFloat(double value, bool single) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    std::array<char, 64> buffer{};
    // A float must be narrowed back first: 0.1f gives "0.1", but as a double it would give
    // "0.10000000149011612". The 64 characters are ample for the shortest form of either type.
    const auto result = single ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<float>(value))
                               : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string FormatFloats(const float* values, int count) {
    std::string out = "(";
    for (int i = 0; i < count; ++i) out += (i ? ", " : "") + FormatFloat(values[i], true);
    return out + ")";
}

std::string FormatInts(const int* values, int count) {
    std::string out = "(";
    for (int i = 0; i < count; ++i) out += (i ? ", " : "") + std::to_string(values[i]);
    return out + ")";
}

// Two items "a" and "b" give "[0] a" and "[1] b", with no line break after the last.
std::string FormatLines(const std::vector<std::string>& items) {
    if (items.empty()) return "(empty)";
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += '\n';
        out += "[" + std::to_string(i) + "] " + items[i];
    }
    return out;
}

} // namespace engine::console::detail

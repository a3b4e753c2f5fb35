/*
 * Cuts the text into two-character pairs after dropping the prefixes and turns each pair into one
 * colour byte; TryParse runs the same path and maps a throw to nullopt.
 */
#include "foundation/text/color_utils.hpp"

#include <fmt/format.h>

#include "foundation/errors.hpp"
#include "foundation/text/number_parsing.hpp"

namespace veltrane::utilities::ColorUtils {

engine::Color Parse(std::string_view hexString) {
    std::string_view rest = hexString;
    if (rest.starts_with('#')) rest.remove_prefix(1);
    if (rest.starts_with("0x")) rest.remove_prefix(2);
    if (rest.size() < 6) throw FormatError(fmt::format("{} is not a valid color string.", rest));
    using formatproviders::ParseHexByte;
    const std::uint8_t red = ParseHexByte(rest.substr(0, 2));
    const std::uint8_t green = ParseHexByte(rest.substr(2, 2));
    const std::uint8_t blue = ParseHexByte(rest.substr(4, 2));
    // With 7 characters the test fails and alpha is 255; from 8 on, substr(6, 2) is a full pair.
    const std::uint8_t alpha = rest.size() > 7 ? ParseHexByte(rest.substr(6, 2)) : std::uint8_t{255};
    return engine::Color::FromBytes(red, green, blue, alpha);
}

std::optional<engine::Color> TryParse(std::string_view hexString) noexcept {
    try {
        return Parse(hexString);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace veltrane::utilities::ColorUtils

// Reading numbers from text the way switches and colour codes are written.
//
// Both parsers accept white space around the number (space, tab, line
// breaks) and nothing else beyond the digits; failures throw FormatError
// with the input quoted: "The input string 'abc' was not in a correct
// format." A value outside the type's range throws FormatError "Value was
// either too large or too small for an Int32." (or "... for an unsigned
// byte.").
#pragma once

#include <cstdint>
#include <string_view>

namespace veltrane::formatproviders {

// A decimal integer with an optional leading '+' or '-'.
[[nodiscard]] std::int32_t ParseInt32(std::string_view text);

// A hexadecimal byte: digits 0-9 and letters a-f in either case, no prefix.
[[nodiscard]] std::uint8_t ParseHexByte(std::string_view text);

} // namespace veltrane::formatproviders

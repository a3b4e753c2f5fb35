// UTF-8 decoding for text layout and measuring.
//
// Text comes from authored data, the console and players' names, so every
// byte sequence must decode to something: a malformed sequence becomes one
// U+FFFD REPLACEMENT CHARACTER per maximal ill-formed subpart (the usual
// Unicode practice), and decoding always moves forward by at least one byte.
// Surrogate code points, overlong forms and values above U+10FFFF are
// malformed.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Decodes the code point that starts at `offset` and advances `offset` past
// it. Precondition: offset < text.size().
[[nodiscard]] char32_t DecodeUtf8(std::string_view text, std::size_t& offset) noexcept;

} // namespace engine

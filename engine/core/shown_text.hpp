// Text from outside the program (typed lines, script lines, file names,
// patterns) as messages quote it. An exception's message is read back as a
// C string, so a NUL byte inside would cut it short; a line break would
// split a log line; a megabyte of pasted text would fill the console log.
// So the shown form:
// - writes every control character but the tab (C0 and DEL, line breaks
//   too) and every byte that is not part of valid UTF-8 as "\xNN", and the
//   C1 controls as "\uNNNN", as the log's own escapes do (log_markup.hpp);
// - keeps at most `maxBytes` of the text, cut at a character boundary, and
//   then says how long the whole was: "abc... (1048576 bytes)".
// Text that needs none of this is shown as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// How much of a text messages quote by default.
inline constexpr std::size_t kShownTextBytes = 256;

[[nodiscard]] std::string ShownText(std::string_view text, std::size_t maxBytes = kShownTextBytes);
// The shown text in double quotes.
[[nodiscard]] std::string QuotedText(std::string_view text, std::size_t maxBytes = kShownTextBytes);

} // namespace engine

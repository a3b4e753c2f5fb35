// Rich-text markup in log messages, turned into what an output can show:
// plain text for files and pipes, ANSI styles for a terminal.
//
// The markup is the interface's (engine/text/rich_text.hpp), read by the
// same rules so that the log shows what a label would:
//   <b>…</b>  <i>…</i>  <color=…>…</color>  <size=…>…</size>  <mspace=…>…</mspace>
// Tag names are case-insensitive. A colour is "#RGB", "#RGBA", "#RRGGBB",
// "#RRGGBBAA" or a web colour name ("red", "orange", "purple", …),
// optionally in double quotes; terminals have no alpha, so it is ignored.
// A size is a positive number, optionally with "px" or "%"; a monospace
// advance one with "px" or "em". Size and monospace tags only change the
// layout of interface text and are dropped.
//
// Anything that is not one of these tags stays as written: "a < b",
// "List<int>", a tag with an unreadable value, one broken by a line break or
// longer than 64 characters. Unclosed tags end with the text; closing tags
// with nothing open are dropped.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The text without its markup tags.
[[nodiscard]] std::string StripMarkup(std::string_view text);

// The text with bold, italic and colour tags turned into ANSI SGR sequences
// (24-bit colour), the other tags dropped, and every style reset at the end.
[[nodiscard]] std::string MarkupToAnsi(std::string_view text);

// Control characters other than line feed and tab written out: C0 and DEL as
// "\xNN", the C1 range (UTF-8 encoded) as "\uNNNN". A message then cannot
// move the cursor, rewrite a line or send commands to the terminal that
// shows it, whoever typed its text.
[[nodiscard]] std::string EscapeControlCharacters(std::string_view text);

} // namespace engine

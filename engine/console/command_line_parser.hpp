// Splitting a typed command line into the command's name and its arguments.
//
//   Screen.SetResolution 1280 720          -> "Screen.SetResolution", {"1280", "720"}
//   .TitleText "Closed for \"cleaning\""   -> ".TitleText", {"Closed for \"cleaning\""}
//   Config.InvokeCommands 'A 1' "B 2"      -> "Config.InvokeCommands", {"A 1", "B 2"}
//
// Rules:
// - Words are separated by spaces or tabs; white space around the line is
//   ignored.
// - A word that begins with a double or single quote runs to the matching
//   closing quote, spaces included; the quotes are not part of it, and ""
//   is an empty word. Text right after the closing quote still belongs to
//   the word. A quote inside a word is an ordinary character (Don't).
// - Inside quotes a backslash escapes: \" \' \\ stand for the character,
//   \n and \t for a line break and a tab; before any other character the
//   backslash is kept (so "C:\data" stays as written). Outside quotes a
//   backslash is an ordinary character.
// - A quote left open is a CommandLineError (console_errors.hpp) naming its
//   column (1-based).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::console {

struct CommandLine {
    std::string name; // empty for a blank line
    std::vector<std::string> arguments;
};

// Throws CommandLineError for a quote left open.
[[nodiscard]] CommandLine ParseCommandLine(std::string_view line);

// The same, never throwing: a quote left open runs to the end of the line.
// For masking and completing lines that may not parse.
[[nodiscard]] CommandLine ParseCommandLineLenient(std::string_view line);

// The word as it must be typed to read back unchanged: as it is when it is
// not empty, has no white space or line break and does not begin with a
// quote, else in double quotes with the escapes above.
[[nodiscard]] std::string QuoteArgument(std::string_view word);

} // namespace engine::console

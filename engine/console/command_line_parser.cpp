#include "engine/console/command_line_parser.hpp"

#include <fmt/format.h>

#include "engine/console/console_errors.hpp"

namespace engine::console {

namespace {

bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

// Reads the words of `line`. With `lenient`, a quote left open ends with
// the line.
std::vector<std::string> Split(std::string_view line, bool lenient) {
    std::vector<std::string> words;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (true) {
        while (i < n && IsBlank(line[i])) ++i;
        if (i == n) break;
        std::string word;
        const char c = line[i];
        if (c == '"' || c == '\'') {
            const std::size_t opened = i++;
            bool closed = false;
            while (i < n) {
                const char q = line[i];
                if (q == c) {
                    closed = true;
                    ++i;
                    break;
                }
                if (q == '\\' && i + 1 < n) {
                    const char next = line[i + 1];
                    switch (next) {
                    case '"':
                    case '\'':
                    case '\\': word += next; break;
                    case 'n': word += '\n'; break;
                    case 't': word += '\t'; break;
                    default: word += '\\'; word += next; break;
                    }
                    i += 2;
                    continue;
                }
                word += q;
                ++i;
            }
            if (!closed && !lenient)
                throw CommandLineError(fmt::format("The quote {} at column {} is never closed", c, opened + 1), opened + 1);
        }
        while (i < n && !IsBlank(line[i])) word += line[i++];
        words.push_back(std::move(word));
    }
    return words;
}

CommandLine FromWords(std::vector<std::string> words) {
    CommandLine parsed;
    if (words.empty()) return parsed;
    parsed.name = std::move(words.front());
    parsed.arguments.assign(std::make_move_iterator(words.begin() + 1), std::make_move_iterator(words.end()));
    return parsed;
}

} // namespace

CommandLine ParseCommandLine(std::string_view line) { return FromWords(Split(line, false)); }

CommandLine ParseCommandLineLenient(std::string_view line) { return FromWords(Split(line, true)); }

std::string QuoteArgument(std::string_view word) {
    bool plain = !word.empty() && word.front() != '"' && word.front() != '\'';
    for (char c : word)
        if (IsBlank(c) || c == '\n') plain = false;
    if (plain) return std::string(word);
    std::string quoted = "\"";
    for (char c : word) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        // Without the doubling, C:\new dir would read back with a line break where \n stands.
        // Unquoted words need none.
        case '\\': quoted += "\\\\"; break;
        case '\n': quoted += "\\n"; break;
        case '\t': quoted += "\\t"; break;
        default: quoted += c; break;
        }
    }
    quoted += '"';
    return quoted;
}

} // namespace engine::console

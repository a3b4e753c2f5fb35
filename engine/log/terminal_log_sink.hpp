// The terminal sink: one line per entry on a stdio stream.
//
//   12:04:05.123 [Warning] <message> (context: <name>)
//
// Every level goes to the one stream (stderr by default): lines keep their
// order when the terminal or the service journal shows them, and stdout stays
// free for the program's own output, such as the headless balance report.
//
// Colours: on a terminal, markup becomes ANSI styles and the level is
// coloured; written to a pipe or file, or with NO_COLOR set or TERM=dumb, the
// markup is stripped. Control characters in messages are always escaped
// (log_markup.hpp). The stream is flushed after every line.
#pragma once

#include <cstdio>

#include "engine/log/log.hpp"

namespace engine {

enum class TerminalColours { Auto, Always, Never };

struct TerminalLogSinkOptions {
    std::FILE* stream = stderr; // not owned; must outlive the sink
    TerminalColours colours = TerminalColours::Auto;
};

class TerminalLogSink final : public LogSink {
public:
    explicit TerminalLogSink(TerminalLogSinkOptions options = {});

    void Write(const LogEntry& entry) override;
    void Flush() override;

    [[nodiscard]] bool UsesColours() const noexcept { return colours_; }

private:
    std::FILE* stream_;
    bool colours_;
};

} // namespace engine

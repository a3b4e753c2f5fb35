#include "engine/log/terminal_log_sink.hpp"

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include <fcntl.h>  // posix_openpt
#include <unistd.h> // close

#include <gtest/gtest.h>

#include "engine/core/errors.hpp"
#include "engine/log/log_markup.hpp"
#include "engine/log/scoped_test_files.hpp"

namespace engine {
namespace {

// A stream whose text the test can read back.
class CapturedStream {
public:
    // The system deletes a tmpfile when it is closed. Tests declare the stream before the sink, so
    // the sink is destroyed first and never holds a closed stream.
    CapturedStream() : file_(std::tmpfile()) {}
    ~CapturedStream() { std::fclose(file_); }
    [[nodiscard]] std::FILE* Get() const noexcept { return file_; }
    // The flush and rewind are required between writing and reading the same stream. Every call
    // starts from the beginning, so it can be repeated.
    [[nodiscard]] std::string Text() const {
        std::fflush(file_);
        std::rewind(file_);
        std::string text;
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file_)) text.append(buffer, n);
        return text;
    }

private:
    std::FILE* file_;
};

LogEntry TerminalEntry(LogLevel level, std::string message, std::string context = {}) {
    return LogEntry{level, std::move(message), std::move(context), std::chrono::system_clock::now()};
}

TEST(TerminalLogSink, WithoutColoursWritesTimeLevelPlainMessageAndContext) {
    CapturedStream stream;
    TerminalLogSink sink({stream.Get(), TerminalColours::Never});
    sink.Write(TerminalEntry(LogLevel::Warning, "<b><color=#00FF00>[GameLoop] </color></b>Rolled 7", "Octopus 2"));
    sink.Write(TerminalEntry(LogLevel::Error, "bare"));

    EXPECT_FALSE(sink.UsesColours());
    const std::regex expected(R"(\d\d:\d\d:\d\d\.\d\d\d \[Warning\] \[GameLoop\] Rolled 7 \(context: Octopus 2\)
\d\d:\d\d:\d\d\.\d\d\d \[Error\] bare
)");
    EXPECT_TRUE(std::regex_match(stream.Text(), expected)) << stream.Text();
}

TEST(TerminalLogSink, WithColoursTurnsMarkupIntoAnsiAndColoursTheLevel) {
    CapturedStream stream;
    TerminalLogSink sink({stream.Get(), TerminalColours::Always});
    const std::string message = "<b>[GameLoop] </b>Rolled <color=red>1</color>";
    sink.Write(TerminalEntry(LogLevel::Warning, message, "Octopus"));

    const std::string text = stream.Text();
    EXPECT_TRUE(sink.UsesColours());
    EXPECT_NE(text.find("\x1b[33m[Warning]\x1b[0m " + MarkupToAnsi(message)), std::string::npos) << text;
    EXPECT_NE(text.find("(context: Octopus)"), std::string::npos);
    EXPECT_EQ(text.find("<b>"), std::string::npos);
}

TEST(TerminalLogSink, ControlCharactersInMessagesAndNamesNeverReachTheTerminal) {
    for (const TerminalColours mode : {TerminalColours::Never, TerminalColours::Always}) {
        CapturedStream stream;
        TerminalLogSink sink({stream.Get(), mode});
        sink.Write(TerminalEntry(LogLevel::Information, "typed \x1b]0;title\x07 text\rX", "name\x1b[2J"));
        const std::string text = stream.Text();
        EXPECT_NE(text.find("typed \\x1B]0;title\\x07 text\\x0DX"), std::string::npos) << text;
        EXPECT_NE(text.find("name\\x1B[2J"), std::string::npos) << text;
        if (mode == TerminalColours::Never) {
            EXPECT_EQ(text.find('\x1b'), std::string::npos);
        }
    }
}

TEST(TerminalLogSink, AutomaticColoursFollowTheStreamAndNoColor) {
    test::ScopedEnvironmentVariable term("TERM", "xterm-256color");
    test::ScopedEnvironmentVariable noColor("NO_COLOR", nullptr);

    CapturedStream notATerminal;
    EXPECT_FALSE(TerminalLogSink({notATerminal.Get(), TerminalColours::Auto}).UsesColours());

    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        GTEST_SKIP() << "no pseudo-terminal available";
    std::FILE* terminal = std::fopen(::ptsname(master), "w");
    ASSERT_NE(terminal, nullptr);
    EXPECT_TRUE(TerminalLogSink({terminal, TerminalColours::Auto}).UsesColours());
    {
        // The guard ends with its block, so NO_COLOR is unset again before the TERM case and each
        // block tests one cause.
        test::ScopedEnvironmentVariable off("NO_COLOR", "1");
        EXPECT_FALSE(TerminalLogSink({terminal, TerminalColours::Auto}).UsesColours());
    }
    {
        test::ScopedEnvironmentVariable dumb("TERM", "dumb");
        EXPECT_FALSE(TerminalLogSink({terminal, TerminalColours::Auto}).UsesColours());
    }
    std::fclose(terminal);
    ::close(master);
}

TEST(TerminalLogSink, ANullStreamIsAnArgumentError) {
    try {
        TerminalLogSink sink({nullptr, TerminalColours::Never});
        FAIL() << "expected ArgumentNullError";
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "options.stream");
    }
}

} // namespace
} // namespace engine

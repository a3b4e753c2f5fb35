/*
 * Checks the default terminal and file sinks by giving them temporary streams and a temporary
 * state folder, then reading back what arrived. Tests install through the fixture, which remembers
 * each stream and sink so that teardown can detach the sinks from the shared log and close the
 * streams.
 */
#include "engine/log/default_log_sinks.hpp"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "engine/log/capture_log_sink.hpp"
#include "engine/log/scoped_test_files.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads back what a sink wrote to a temporary stream.
std::string TextOf(std::FILE* stream) {
    // The stream was last written to, so it must be flushed and repositioned before C allows
    // reading from it.
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, stream)) text.append(buffer, n);
    return text;
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    // Moves on by one character, so overlapping matches count too: "aa" occurs twice in "aaa".
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

class DefaultLogSinksTest : public testing::Test {
protected:
    void TearDown() override {
        // Sinks go before streams; otherwise the log could still write to a closed stream. The
        // list also holds sinks that a later Install has already replaced.
        for (const DefaultLogSinks& sinks : installed_) {
            // Either pointer can be null, for instance the file sink when its folder could not be
            // made.
            if (sinks.terminal) Log::RemoveSink(sinks.terminal);
            if (sinks.file) Log::RemoveSink(sinks.file);
        }
        for (std::FILE* stream : streams_) std::fclose(stream);
    }
    // The file behind tmpfile disappears when the stream is closed in TearDown.
    std::FILE* NewStream() { return streams_.emplace_back(std::tmpfile()); }
    DefaultLogSinks Install(DefaultLogSinkOptions options) {
        return installed_.emplace_back(Log::InstallDefaultSinks(options));
    }

    test::TemporaryFolder folder_;
    std::vector<std::FILE*> streams_;
    std::vector<DefaultLogSinks> installed_;
};

TEST_F(DefaultLogSinksTest, WritesTheTerminalAndAFileInTheXdgStateFolder) {
    // Set before Install, which works out the file's location from it.
    test::ScopedEnvironmentVariable state("XDG_STATE_HOME", folder_.Path().c_str());
    std::FILE* terminal = NewStream();
    DefaultLogSinkOptions options;
    // Without colours the text can be matched with no escape sequences in between.
    options.terminal = {terminal, TerminalColours::Never};
    const DefaultLogSinks sinks = Install(options);

    Log::Info("<b>[GameLoop] </b>hello");

    ASSERT_NE(sinks.file, nullptr);
    const fs::path file = folder_ / "coralind/logs/coralind.log";
    EXPECT_EQ(sinks.file->Path(), file);
    // The file gets the message with its bold tags removed. Just the end of the text is compared.
    EXPECT_TRUE(test::ReadFile(file).ends_with("[Information] [GameLoop] hello\n")) << test::ReadFile(file);
    EXPECT_EQ(Occurrences(TextOf(terminal), "[GameLoop] hello"), 1u);
}

TEST_F(DefaultLogSinksTest, InstallingAgainReplacesThePreviousDefaultSinksOnly) {
    // Installed ahead of both set-ups, to show that replacing the default sinks leaves other sinks
    // alone.
    LogCapture capture;
    std::FILE* first = NewStream();
    std::FILE* second = NewStream();
    DefaultLogSinkOptions options;
    options.writeFile = false;
    options.terminal = {first, TerminalColours::Never};
    Install(options);
    options.terminal = {second, TerminalColours::Never};
    Install(options);

    Log::Info("after the second set-up");

    EXPECT_EQ(TextOf(first), "");
    EXPECT_EQ(Occurrences(TextOf(second), "after the second set-up"), 1u);
    EXPECT_EQ(capture->Count("after the second set-up"), 1u);
}

TEST_F(DefaultLogSinksTest, AnUncreatableLogFolderGivesOneWarningAndLoggingGoesOn) {
    // A plain file stands where the state folder should be, so creating folders below it must
    // fail.
    test::WriteFile(folder_ / "a-file", "x");
    test::ScopedEnvironmentVariable state("XDG_STATE_HOME", (folder_ / "a-file").c_str());
    LogCapture capture;
    std::FILE* terminal = NewStream();
    DefaultLogSinkOptions options;
    options.terminal = {terminal, TerminalColours::Never};

    // Declared outside the assertion because the macro puts its statement in a block of its own.
    DefaultLogSinks sinks;
    ASSERT_NO_THROW(sinks = Install(options));
    Log::Info("the game goes on");

    EXPECT_EQ(sinks.file, nullptr);
    EXPECT_EQ(capture->Count({}, LogLevel::Warning), 1u);
    // The same single warning, found by the path it has to mention.
    EXPECT_EQ(capture->Count("a-file/coralind/logs", LogLevel::Warning), 1u);
    const std::string text = TextOf(terminal);
    // The terminal sink must be in place by the time the file problem is reported, or the warning
    // would not show here.
    EXPECT_EQ(Occurrences(text, "[Warning]"), 1u) << text;
    EXPECT_EQ(Occurrences(text, "the game goes on"), 1u) << text;
}

} // namespace
} // namespace engine

// Scripts: the comment rules, running line by line past failures, listing,
// a script that runs itself, and secrets in scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

#include "console_fixture.hpp"
#include "foundation/console/config_commands.hpp"
#include "foundation/errors.hpp"

namespace {

using console_test::ConsoleFixture;
using console_test::Probe;
using veltrane::extensions::console::ConfigCommands;

// The comments of a line, as text, last first.
std::vector<std::string> CommentsOf(std::string_view line) {
    std::vector<std::string> out;
    // Start and length count from the beginning of line, so substr cuts out the exact text, and
    // the strings in out own their copies.
    for (const ConfigCommands::Comment& c : ConfigCommands::GetComments(line)) out.emplace_back(line.substr(c.start, c.length));
    return out;
}

TEST(ConfigCommentsTest, FindsCommentsOutsideStringsLastFirst) {
    struct Case {
        std::string line;
        std::vector<std::string> comments;
    };
    const std::vector<Case> cases = {
        {"Time.TimeScale 2", {}},
        {"Time.TimeScale 2 // slow it down", {"// slow it down"}},
        {"// the whole line", {"// the whole line"}},
        {"/* the whole line */", {"/* the whole line */"}},
        {".TitleText \"a // b\"", {}},
        {".TitleText 'a /* b */'", {}},
        {".TitleText \"a // b\" // real", {"// real"}},
        {"a /* one */ b // two", {"// two", "/* one */"}},
        {"a /* one */ b /* two */ c", {"/* two */", "/* one */"}},
        {"a /*/ b */ c", {"/*/ b */"}},
        {R"(x "say \"// no\"" // yes)", {"// yes"}},
        {R"(x 'it\'s // no' // yes)", {"// yes"}},
        // A backslash that nothing else closes ends the string itself.
        {R"(x "a\" // yes)", {"// yes"}},
        // An unclosed quote is no string; the marker after it counts.
        {"x \"open // yes", {"// yes"}},
        {"x /* never closed // yes", {"// yes"}},
        {"x \"'\" // yes '", {"// yes '"}},
        {"url http://host/path", {"//host/path"}},
    };
    for (const Case& c : cases) EXPECT_EQ(CommentsOf(c.line), c.comments) << c.line;
    const auto positions = ConfigCommands::GetComments("a /* b */ c // d");
    EXPECT_EQ(positions, (std::vector<ConfigCommands::Comment>{{12, 4}, {2, 7}}));
}

TEST(ConfigCommentsTest, ALongLineOfQuotesStaysCheap) {
    // Unclosed escapes everywhere: quadratic scanning would take minutes.
    std::string line(200000, '"');
    for (std::size_t i = 1; i < line.size(); i += 2) line[i] = '\\';
    line += " // end";
    EXPECT_EQ(CommentsOf(line).size(), 1u);
}

TEST(ConfigCommentsTest, ALongLineOfUnclosedBlockCommentsStaysCheap) {
    // 4 MB of "/* ": a search for "*/" from every marker would take hours.
    std::string line;
    for (int i = 0; i < 1400000; ++i) line += "/* ";
    EXPECT_TRUE(CommentsOf(line).empty());
    const std::vector<std::string> closed = CommentsOf(line + "*/");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed.front().size(), line.size() + 2);
    EXPECT_EQ(CommentsOf("a /* b */ " + line + " // end").size(), 2u);
}

// Adds nothing to the fixture but a suite name of its own. The fixture is built anew for each test
// and clears the static Probe fields, so notes from one test do not leak into the next.
class ConfigScriptTest : public ConsoleFixture {};

TEST_F(ConfigScriptTest, RemovesCommentsWithTheirLineIndexAndRunsTheRest) {
    const std::string script = Write(StreamingFolder() / "comments.cfg",
                                     "Probe.Note a // first\n"
                                     "// only a comment\n"
                                     "\n"
                                     "Probe.Note \"b // kept\" /* gone */ c // last\r\n"
                                     "   \t\n");
    ConfigCommands::InvokeConfig(script);
    // The quoted part is one word with its // intact, and Probe.Note joins it to c with a space.
    // Lines that are empty, blank or only a comment run nothing.
    EXPECT_EQ(Probe::notes, (std::vector<std::string>{"a", "b // kept c"}));
    const std::vector<std::string> messages = Messages();
    // The whole log is compared, so an extra message would fail too. Indexes start at zero and
    // count blank lines: the empty line is 2, so the next one reports [3]. That line loses its
    // last comment first, and its carriage return is not part of the logged text.
    const std::vector<std::string> expected = {
        "Executing config, <color=green><b>Found</b></color> at: " + script,
        "[0] Removing: // first",
        "[1] Removing: // only a comment",
        "[3] Removing: // last",
        "[3] Removing: /* gone */",
    };
    EXPECT_EQ(messages, expected);
}

TEST_F(ConfigScriptTest, AFailingLineIsLoggedWithItsIndexAndTheNextStillRuns) {
    const std::string script = Write(StreamingFolder() / "fail.cfg", "Probe.Note one\nNo.Such command\nProbe.Note three\n");
    ConfigCommands::InvokeConfig(script);
    EXPECT_EQ(Probe::notes, (std::vector<std::string>{"one", "three"}));
    EXPECT_TRUE(log->Contains("[1] No.Such command failed, reason: Unknown command \"No.Such\"", engine::LogLevel::Error));
    // One Error in total: the failing line is reported once, and the lines around it add none.
    EXPECT_EQ(log->Count({}, engine::LogLevel::Error), 1u);
}

TEST_F(ConfigScriptTest, AMissingScriptSaysNotFoundAndFailsTheCommand) {
    const std::string missing = (StreamingFolder() / "nothing.cfg").string();
    // Called directly, a missing script throws, but only after the "Not found" line has been
    // logged. Through Submit below, the same failure ends as an Error entry instead of an
    // exception.
    EXPECT_THROW(ConfigCommands::InvokeConfig(missing), veltrane::FileSystemError);
    EXPECT_TRUE(log->Contains("Executing config, <color=red><b>Not found</b></color> at: " + missing));
    console.Submit("Config.InvokeConfigStreamingAssets nothing.cfg");
    EXPECT_TRUE(log->Contains("Could not find the file", engine::LogLevel::Error));
}

TEST_F(ConfigScriptTest, AScriptThatRunsItselfIsStoppedWithTheChain) {
    const std::string a = (StreamingFolder() / "a.cfg").string();
    const std::string b = (StreamingFolder() / "b.cfg").string();
    Write(a, "Probe.Note a1\nConfig.InvokeConfig " + a + "\nConfig.InvokeConfig " + b + "\nProbe.Note a2\n");
    Write(b, "Probe.Note b1\nConfig.InvokeConfigStreamingAssets a.cfg\nProbe.Note b2\n");
    ConfigCommands::InvokeConfig(a);
    EXPECT_EQ(Probe::notes, (std::vector<std::string>{"a1", "b1", "b2", "a2"}));
    EXPECT_TRUE(log->Contains("[1] Config.InvokeConfig " + a + " failed, reason: Command \"Config.InvokeConfig\": The config " +
                                  a + " is already running",
                              engine::LogLevel::Error));
    EXPECT_TRUE(log->Contains(" -> ", engine::LogLevel::Error));
    EXPECT_EQ(log->Count("a script cannot run itself", engine::LogLevel::Error), 2u);
    // Nothing is left marked as running.
    ConfigCommands::InvokeConfig(b);
    EXPECT_EQ(Probe::notes.back(), "b2");
}

TEST_F(ConfigScriptTest, OnlyRegularFilesOfBoundedSizeAreReadAndTheLogSaysSoFirst) {
    const std::string fifo = (StreamingFolder() / "pipe.cfg").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = Write(StreamingFolder() / "large.cfg", std::string(ConfigCommands::kMaxScriptBytes + 1, '\n'));
    struct Case {
        std::string path;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"/dev/zero", "/dev/zero: is a character device, not a regular file"},
        {fifo, fifo + ": is a FIFO, not a regular file"}, // nobody writes to it: reading would block for ever
        {large, large + ": is larger than its limit of 1 MiB"},
        {StreamingFolder().string(), StreamingFolder().string() + ": is a folder, not a regular file"},
    };
    for (const Case& c : cases) {
        log->Clear();
        console.Submit("Config.InvokeConfig " + c.path);
        const std::vector<std::string> messages = Messages();
        ASSERT_EQ(messages.size(), 3u) << c.path;
        EXPECT_EQ(messages[1], "Executing config, <color=red><b>Not found</b></color> at: " + c.path);
        EXPECT_EQ(messages[2], "Command \"Config.InvokeConfig\": argument 'filePath' <string>: " + c.reason);
        console.Submit("Config.ReadConfigFile " + c.path);
        EXPECT_TRUE(log->Contains("Command \"Config.ReadConfigFile\": argument 'filePath' <string>: " + c.reason,
                                  engine::LogLevel::Error));
    }
    Write(StreamingFolder() / "small.cfg", "Probe.Note small\n");
    console.Submit("Config.InvokeConfig " + (StreamingFolder() / "small.cfg").string() + std::string("\0.txt", 5));
    EXPECT_TRUE(Probe::notes.empty()) << "a NUL byte does not cut the path short to another file";
    EXPECT_TRUE(log->Contains("small.cfg\\x00.txt\" holds a NUL byte", engine::LogLevel::Error));
}

TEST_F(ConfigScriptTest, HostileScriptLinesEachFailAloneInBoundedTime) {
    std::string lines;
    lines += "Probe.Note " + std::string(20000, 'x') + "\n";    // longer than a line may be
    lines += std::string(300000, '/').substr(0, 299999) + "*\n"; // comment markers without end
    lines += "Probe.Note \"" + std::string(1000, '\\') + "\n";  // an escape run never closed
    lines += std::string("Probe.Note a\0b\x01\xFF") + "\n";     // binary bytes
    lines += "Probe.Note done\n";
    const std::string script = Write(StreamingFolder() / "hostile.cfg", lines);
    ConfigCommands::InvokeConfig(script);
    EXPECT_EQ(Probe::notes.back(), "done");
    EXPECT_TRUE(log->Contains("[0] Probe.Note ", engine::LogLevel::Error));
    EXPECT_TRUE(log->Contains("failed, reason: Command \"Probe.Note\": The line is 20011 bytes long", engine::LogLevel::Error));
    EXPECT_TRUE(log->Contains("[2] Probe.Note \"", engine::LogLevel::Error));
    for (const std::string& message : Messages()) {
        EXPECT_LT(message.size(), 310000u);
        EXPECT_EQ(message.find('\0'), std::string::npos);
    }
}

TEST_F(ConfigScriptTest, ListsAScriptWithItsCommentsWithoutRunningIt) {
    const std::string script = Write(StreamingFolder() / "autoexec.cfg", "Probe.Note x // note\n/* a */ Probe.Note y\n");
    ConfigCommands::ReadAutoExec();
    EXPECT_TRUE(Probe::notes.empty());
    // Comments are coloured where they stand and the rest of the line is left as it is. The
    // newline at the end of the file does not count as a third line.
    EXPECT_TRUE(log->Contains("Reading 2 lines from " + script +
                              "\n[0] Probe.Note x <color=green>// note</color>"
                              "\n[1] <color=green>/* a */</color> Probe.Note y"));
}

TEST_F(ConfigScriptTest, ASecretInAScriptNeverReachesTheLog) {
    const std::string script = Write(StreamingFolder() / "secret.cfg",
                                     "Probe.Pin 5271 // the new code\n"
                                     "Probe.Pin 5271 extra\n"
                                     "Config.InvokeCommands \"Probe.Pin 5271\" \"No.Such 5271\"\n");
    ConfigCommands::InvokeConfig(script);
    ConfigCommands::ReadConfigFile(script);
    console.Submit("Config.InvokeCommands \"Probe.Pin 5271\"");
    // Masking touches only what is logged; the command itself still receives the real value.
    EXPECT_EQ(Probe::pin, "5271");
    EXPECT_TRUE(log->Contains("[1] Probe.Pin *** failed, reason:", engine::LogLevel::Error));
    EXPECT_TRUE(log->Contains("[0] Probe.Pin *** <color=green>// the new code</color>"));
    // The one line that names no secret command keeps its text.
    EXPECT_TRUE(log->Contains("[1] No.Such 5271 failed", engine::LogLevel::Error));
    // Messages holding the unknown command are let through, because nothing marks its argument as
    // secret. Every other message must be free of the digits, and so must the console history
    // checked after it.
    for (const std::string& message : Messages()) {
        if (message.find("No.Such 5271") != std::string::npos) continue;
        EXPECT_EQ(message.find("5271"), std::string::npos) << message;
    }
    for (const std::string& line : console.History().Lines()) EXPECT_EQ(line.find("5271"), std::string::npos) << line;
}

TEST_F(ConfigScriptTest, InvokeMethodCallsADescribedMethodByName) {
    engine::console::Console fresh;
    EXPECT_FALSE(fresh.IsInitialized());
    // The method is found by its name in the type's description and called on the given object, so
    // fresh itself changes state. An unknown name is a KeyNotFoundError.
    ConfigCommands::InvokeMethod(fresh, engine::TypeOf<engine::console::Console>(), "Initialize");
    EXPECT_TRUE(fresh.IsInitialized());
    EXPECT_THROW(ConfigCommands::InvokeMethod(fresh, engine::TypeOf<engine::console::Console>(), "Nope"),
                 veltrane::KeyNotFoundError);
    int argument = 1;
    // Arguments are passed as an array of pointers to the values. Initialize was called without
    // any above, so handing it one is an ArgumentError.
    void* args[] = {&argument};
    EXPECT_THROW(ConfigCommands::InvokeMethod(fresh, engine::TypeOf<engine::console::Console>(), "Initialize", args),
                 veltrane::ArgumentError);
}

} // namespace

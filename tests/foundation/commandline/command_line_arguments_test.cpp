#include "foundation/commandline/command_line_arguments.hpp"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <ranges>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/console/console.hpp"
#include "engine/log/capture_log_sink.hpp"

namespace {

using veltrane::CommandLineArguments;
using ::testing::ElementsAre;
using Strings = std::vector<std::string>;

// The caller names the error type, so the kind is checked along with the text. An error of another
// kind is not caught and fails the test by itself.
template <class Error, class Fn>
std::string MessageOf(Fn&& fn) {
    try {
        fn();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error of that kind)";
}

TEST(CommandLineReadArgValue, NamesMatchIgnoringCaseExceptForPresence) {
    CommandLineArguments args(Strings{"program", "-Screen-X", "100"});
    EXPECT_EQ(args.ReadArgValue("-screen-x"), "100");
    // Presence compares the exact spelling, while reading a value ignores case, so the two can
    // disagree about the same name.
    EXPECT_FALSE(args.IsArgumentPresent("-screen-x"));
    EXPECT_TRUE(args.IsArgumentPresent("-Screen-X"));
}

TEST(CommandLineReadArgValue, SkipsAnOccurrenceFollowedByASwitch) {
    CommandLineArguments args(Strings{"program", "-port", "-verbose", "-port", "3333"});
    // The first -port is followed by -verbose, which looks like a switch, so the search goes on to
    // the second and finds 3333. Without the value check the first one wins.
    EXPECT_EQ(args.ReadArgValue("-port"), "3333");
    EXPECT_EQ(args.ReadArgValue("-port", /*enforceValueType=*/false), "-verbose");
}

TEST(CommandLineReadArgValue, FailuresCarryTheirMessages) {
    CommandLineArguments args(Strings{"program", "-port", "-verbose"});
    EXPECT_EQ(MessageOf<CommandLineArguments::CommandLineArgumentNotValidException>([&] { (void)args.ReadArgValue("-port"); }),
              "Argument \"-port\" was skipped as it did a valid value following it");
    // A switch that is there without a usable value and one that is absent raise different types,
    // so callers can tell them apart.
    EXPECT_EQ(MessageOf<CommandLineArguments::CommandLineArgumentNotFoundException>([&] { (void)args.ReadArgValue("-tuioPort"); }),
              "Argument \"-tuioPort\" was not found in the list of command line arguments");
}

TEST(CommandLineReadArgValue, SwitchAsTheLastArgumentIsARangeError) {
    CommandLineArguments args(Strings{"program", "-tuioPort"});
    EXPECT_THROW((void)args.ReadArgValue("-tuioPort"), veltrane::RangeError);
    EXPECT_THROW((void)args.ReadArgValue("-tuioPort", false), veltrane::RangeError);
    try {
        (void)args.ReadArgValue("-TUIOPORT");
        FAIL() << "no error";
    } catch (const veltrane::RangeError& e) {
        EXPECT_STREQ(e.what(), "Argument \"-TUIOPORT\" is the last argument and has no value after it") << "it names the switch";
    }
    // An earlier occurrence with a value is found before the end is reached.
    CommandLineArguments early(Strings{"program", "-tuioPort", "3333", "-tuioPort"});
    EXPECT_EQ(early.ReadArgValue("-tuioPort"), "3333");
}

TEST(CommandLineReadArgValues, ExactCount) {
    CommandLineArguments args(Strings{"program", "-size", "800", "600"});
    EXPECT_THAT(args.ReadArgValues("-size", 2), ElementsAre("800", "600"));
    // Asking for fewer values than are present is fine; 600 is left unread.
    EXPECT_THAT(args.ReadArgValues("-size", 1), ElementsAre("800"));
    EXPECT_TRUE(args.ReadArgValues("-size", 0).empty());
    // Only two arguments follow the switch, so the third lies past the end.
    EXPECT_THROW((void)args.ReadArgValues("-size", 3), veltrane::RangeError);
    try {
        (void)args.ReadArgValues("-size", -1);
        // Reached only if a negative count was accepted. It is an error of the argument itself,
        // separate from the range error for a count that is too large.
        FAIL() << "expected an argument error";
    } catch (const veltrane::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "count");
    }
}

TEST(CommandLineReadArgValues, SkipsOccurrencesWithASwitchAmongTheirValues) {
    CommandLineArguments args(Strings{"program", "-size", "800", "-full", "-size", "1024", "768"});
    // All requested values must be free of switches. The first -size has 800 and then -full, so it
    // is passed over as a whole and 800 is not kept.
    EXPECT_THAT(args.ReadArgValues("-size", 2), ElementsAre("1024", "768"));
    EXPECT_THAT(args.ReadArgValues("-size", 2, /*enforceValueType=*/false), ElementsAre("800", "-full"));

    CommandLineArguments bad(Strings{"program", "-size", "800", "-full", "1"});
    // Two arguments do follow -size, so this is no range error; the second is a switch, and no
    // later occurrence makes up for it.
    EXPECT_EQ(MessageOf<veltrane::CommandLineArgumentNotValidException>([&] { (void)bad.ReadArgValues("-size", 2); }),
              "Argument \"-size\" was skipped as it did not have 2 valid values following it");
    EXPECT_EQ(MessageOf<veltrane::CommandLineArgumentNotFoundException>([&] { (void)bad.ReadArgValues("-pos", 2); }),
              "Argument \"-pos\" was not found in the list of command line arguments");
}

TEST(CommandLineLazyValues, YieldsUntilTheNextSwitch) {
    CommandLineArguments args(Strings{"program", "-Exec", "a", "b", "-other", "c"});
    // Checked at compile time so that the sequence keeps working with range algorithms such as the
    // copy below.
    static_assert(std::ranges::input_range<CommandLineArguments::ArgValueSequence>);
    Strings values;
    std::ranges::copy(args.ReadArgValues("-exec"), std::back_inserter(values));
    // Stops at -other, so c is not included. The name matched despite the different case.
    EXPECT_THAT(values, ElementsAre("a", "b"));
}

TEST(CommandLineLazyValues, RepeatedSwitchIsPassedOverAndAFollowingSwitchEndsIt) {
    CommandLineArguments repeated(Strings{"program", "-Exec", "a", "-EXEC", "b", "-other"});
    Strings values;
    for (const std::string& v : repeated.ReadArgValues("-Exec")) values.push_back(v);
    // The second -EXEC is the same switch in another case: it is neither a value nor the end, and
    // b still belongs to the list.
    EXPECT_THAT(values, ElementsAre("a", "b"));

    CommandLineArguments empty(Strings{"program", "-Exec", "-other", "c"});
    auto sequence = empty.ReadArgValues("-Exec");
    // A switch that is present without values gives an empty sequence, unlike ReadArgValue, which
    // fails there.
    EXPECT_TRUE(sequence.begin() == sequence.end());
}

TEST(CommandLineLazyValues, AbsentSwitchFailsOnTheFirstStep) {
    CommandLineArguments args(Strings{"program"});
    auto sequence = args.ReadArgValues("-Exec"); // the call itself does not fail
    // The search starts with begin(), so that is where an absent switch is reported. Code that
    // guards only the call would miss it.
    EXPECT_THROW((void)sequence.begin(), veltrane::CommandLineArgumentNotFoundException);
}

TEST(CommandLineProcessArguments, AppendedOnFirstReadAfterAddedOnes) {
    CommandLineArguments args(Strings{"program", "-a", "1"});
    args.AddArguments({"-b", "2"});
    // Arguments() only shows the list and does not count as a read, so the process arguments are
    // still left out.
    EXPECT_THAT(args.Arguments(), ElementsAre("-b", "2"));
    EXPECT_EQ(args.ReadArgValue("-a"), "1");
    EXPECT_THAT(args.Arguments(), ElementsAre("-b", "2", "program", "-a", "1"));
    (void)args.IsArgumentPresent("-a"); // only the first read appends
    EXPECT_EQ(args.Arguments().size(), 5u);
    args.AddEnvironmentArgs(); // an explicit call appends again
    // Five plus the three process arguments once more; an explicit call does not look for ones
    // already there.
    EXPECT_EQ(args.Arguments().size(), 8u);

    CommandLineArguments lazy(Strings{"program"});
    (void)lazy.ReadArgValues("-x"); // the lazy form appends at the call
    EXPECT_THAT(lazy.Arguments(), ElementsAre("program"));
}

TEST(CommandLineProcessArguments, FromArgv) {
    const char* argv[] = {"/usr/bin/coralind", "-tuioPort", "3333"};
    CommandLineArguments args(3, argv);
    EXPECT_EQ(args.ReadArgValue("-tuioPort"), "3333");
    // The program path is kept as an ordinary first entry and is not stripped.
    EXPECT_EQ(args.Arguments().front(), "/usr/bin/coralind");
}

// In a child process, so the process-wide reader of this test program stays
// untouched; a freshly started one ("threadsafe"), because a forked copy of a
// program whose other tests have already read the reader would see it read.
TEST(CommandLineProcessArguments, ProcessReaderIsSetOnceFromMain) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto child = [] {
        CommandLineArguments& process = CommandLineArguments::Process();
        if (&process != &CommandLineArguments::Process()) std::exit(1);
        process.AddArguments({"-Exec", "help"});
        const char* argv[] = {"coralind", "-screen-x", "40"};
        CommandLineArguments::SetProcessArguments(3, argv);
        if (process.ReadArgValue("-screen-x") != "40" || process.Arguments().size() != 5) std::exit(2);
        try {
            CommandLineArguments::SetProcessArguments(3, argv);
            std::exit(3);
        } catch (const veltrane::InvalidOperationError&) {
        }
        std::exit(0);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

TEST(CommandLineProcessArguments, ReadingBeforeMainSetsThemIsRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto child = [] {
        (void)CommandLineArguments::Process().IsArgumentPresent("-x");
        const char* argv[] = {"coralind"};
        try {
            CommandLineArguments::SetProcessArguments(1, argv);
        } catch (const veltrane::InvalidOperationError&) {
            std::exit(0);
        }
        std::exit(1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

TEST(CommandLineLog, ListsTheArgumentsAsTheyAre) {
    engine::LogCapture log;
    CommandLineArguments args(Strings{"program", "-x"});
    args.AddArguments({"-tuioPort", "3333"});
    args.LogArguments();
    const auto entries = log->Entries();
    // One heading and one line per argument. The two process arguments are missing because logging
    // is not a read and does not append them.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].message, "2 command line arguments");
    EXPECT_EQ(entries[1].message, "[0]\t-tuioPort");
    EXPECT_EQ(entries[2].message, "[1]\t3333");
    EXPECT_EQ(entries[0].level, engine::LogLevel::Information);
}

// A command set with one sensitive property. The setter does nothing, as only the mark on its
// arguments matters to the log.
struct Vault {
    static void SetCode(std::string) {}
    static void DescribeCommands(engine::console::CommandSetBuilder<Vault>& c) {
        c.Prefix("").WriteOnlyProperty("Code", &Vault::SetCode).SensitiveArguments();
    }
};

TEST(CommandLineLog, ConsoleLinesWithSecretsAreMasked) {
    CommandLineArguments args;
    // The value after -Exec is a whole console line, here with a secret in it, and the second one
    // is harmless.
    args.AddArguments({"-Exec", ".Code 8642", "-Exec", "help"});
    {
        engine::LogCapture log;
        args.LogArguments();
        EXPECT_FALSE(log->Contains("8642")) << "no console yet: every console line is hidden";
        // Index 1 is the first console line. Without a console there is no telling which commands
        // are sensitive, so the whole line is replaced.
        EXPECT_TRUE(log->Contains("[1]\t***"));
    }
    // Not passed to the argument list: LogArguments finds the console by itself once it exists.
    engine::console::Console console;
    console.Register<Vault>();
    engine::LogCapture log;
    args.LogArguments();
    EXPECT_FALSE(log->Contains("8642"));
    // With the command known, its name is shown and only its argument is masked. The help line is
    // listed in full.
    EXPECT_TRUE(log->Contains("[1]\t.Code ***"));
    EXPECT_TRUE(log->Contains("[3]\thelp"));
}

TEST(CommandLineLog, EverySecretAfterExecIsMaskedNotOnlyTheFirst) {
    CommandLineArguments args;
    args.AddArguments({"-exec", "help", ".Code 1111", "\".Code 2222\"", "-other", "3333", "-Exec", "x", ".Code 4444"});
    {
        engine::LogCapture log;
        args.LogArguments();
        for (std::string_view secret : {"1111", "2222", "4444"}) EXPECT_FALSE(log->Contains(secret)) << secret;
        EXPECT_TRUE(log->Contains("[5]\t3333")) << "a value of another switch is no console line";
    }
    engine::console::Console console;
    console.Register<Vault>();
    engine::LogCapture log;
    args.LogArguments();
    for (std::string_view secret : {"1111", "2222", "4444"}) EXPECT_FALSE(log->Contains(secret)) << secret;
    EXPECT_TRUE(log->Contains("[1]\thelp"));
    EXPECT_TRUE(log->Contains("[2]\t.Code ***"));
    EXPECT_TRUE(log->Contains("[8]\t.Code ***"));
}

} // namespace

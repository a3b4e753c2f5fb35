// Running lines: members of every kind, overloads, defaults, target modes,
// the errors that name command and argument, the listing, secrets, and a
// command that runs itself.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/console/console.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/capture_log_sink.hpp"

namespace {

using engine::console::CommandArgumentError;
using engine::console::CommandNotFoundError;
using engine::console::CommandSetBuilder;
using engine::console::Console;
using engine::console::TargetMode;

// A scene component with the kinds of members the game declares.
class Gauge final : public engine::Component {
    ENGINE_OBJECT(Gauge, engine::Component)

public:
    float Level = 1.0f;
    std::string label = "gauge";
    std::string secret;
    // Sums amount times times over all calls, so one number shows whether both the default and the
    // given count were used.
    int fills = 0;

    void Fill(int amount, int times) { fills += amount * times; }
    [[nodiscard]] const std::string& Label() const { return label; }
    void SetLabel(const std::string& value) { label = value; }
    void SetSecret(const std::string& value) { secret = value; }

    static void DescribeCommands(CommandSetBuilder<Gauge>& c) {
        // The empty prefix gives names with a leading dot, such as ".Level". Description, Target
        // and SensitiveArguments apply to the member declared just before them, so their place in
        // the chain matters. The trailing 1 after the parameter names of Fill is the default for
        // its last parameter, times.
        c.Prefix("")
            .Field("Level", &Gauge::Level)
            .Method("Fill", &Gauge::Fill, {"amount", "times"}, 1)
            .Description("Adds amount times times")
            .Property("Label", &Gauge::Label, &Gauge::SetLabel)
            .Target(TargetMode::AllIncludingInactive)
            .WriteOnlyProperty("Secret", &Gauge::SetSecret)
            .SensitiveArguments()
            .Target(TargetMode::AllIncludingInactive);
    }
};

// Static members, overloads and a list parameter.
struct Tools {
    // Static, so its value outlives a single test; the fixture sets it back to 0 each time.
    static inline int counter = 0;
    static int Add(int a, int b) { return a + b; }
    // Registered under the same command name as Add. The two are told apart by the number of
    // arguments on the line.
    static int Add3(int a, int b, int c) { return a + b + c; }
    static int Count(const std::vector<std::string>& words) { return static_cast<int>(words.size()); }
    static void Again(int depth);

    static void DescribeCommands(CommandSetBuilder<Tools>& c) {
        c.Prefix("Tools")
            .Method("Add", &Tools::Add, {"a", "b"})
            .Method("Add", &Tools::Add3, {"a", "b", "c"})
            .Method("Count", &Tools::Count, {"words"})
            .Field("Counter", &counter)
            .Method("Again", &Tools::Again, {"depth"});
    }
};

// Has no stopping condition of its own: each call runs the command again with depth + 1, so only
// the console's nesting limit ends it. It goes through Console::Instance(), so a console must be
// alive when it runs.
void Tools::Again(int depth) { (void)Console::Instance()->Execute("Tools.Again " + std::to_string(depth + 1)); }

// Commands that fail inside, the way engine settings do.
struct Failing {
    static void SetScale(float) {
        throw engine::ArgumentOutOfRangeError("value", "1e+30", "The scale must be from 0 to 100.");
    }
    static void SetRate(int framesPerSecond) {
        throw engine::ArgumentOutOfRangeError("framesPerSecond", std::to_string(framesPerSecond), "The rate must be 1 to 60.");
    }
    static void Resize(int, int height) {
        throw engine::ArgumentOutOfRangeError("height", std::to_string(height), "The height must be at most 4096.");
    }
    static void Load(const std::string& path) { throw engine::FileSystemError(path, "does not exist"); }
    static void Busy() { throw engine::InvalidOperationError("Nothing is running"); }
    static void SetSpan(double) {}

    static void DescribeCommands(CommandSetBuilder<Failing>& c) {
        c.Prefix("Failing")
            .WriteOnlyProperty("Scale", &Failing::SetScale)
            .WriteOnlyProperty("Rate", &Failing::SetRate)
            .Method("Resize", &Failing::Resize, {"width", "height"})
            .Method("Load", &Failing::Load, {"path"})
            .Method("Busy", &Failing::Busy)
            .WriteOnlyProperty("Span", &Failing::SetSpan)
            .TakesNonFiniteNumbers();
    }
};

class ConsoleTest : public ::testing::Test {
protected:
    ConsoleTest() {
        console.Register<Gauge>();
        console.Register<Tools>();
        console.Register<Failing>();
        Tools::counter = 0;
        active = scene.CreateRoot("active").AddComponent<Gauge>();
        engine::SceneObject& hidden = scene.CreateRoot("hidden");
        hidden.SetActive(false);
        inactive = hidden.AddComponent<Gauge>();
    }

    std::string ErrorOf(std::string_view line) {
        try {
            (void)console.Execute(line);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(no error)";
    }
    std::string AnswerOf(std::string_view line) {
        try {
            (void)console.Execute(line);
        } catch (const std::exception& e) {
            return console.DescribeFailure(line, e);
        }
        return "(no error)";
    }

    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("test");
    engine::LogCapture log;
    Console console;
    Gauge* active = nullptr;
    Gauge* inactive = nullptr;
};

TEST_F(ConsoleTest, FieldsReadBareAndWriteWithOneArgument) {
    EXPECT_EQ(console.Execute(".Level"), "1");
    // A write gives no answer, which is std::nullopt and not an empty string. A read gives the
    // value as text, so 1.0f comes back as "1".
    EXPECT_EQ(console.Execute(".Level 0.25"), std::nullopt);
    EXPECT_FLOAT_EQ(active->Level, 0.25f);
    EXPECT_FLOAT_EQ(inactive->Level, 1.0f) << "the default target is the first active one";
    EXPECT_EQ(console.Execute(".level"), "0.25") << "names are found ignoring case";
    EXPECT_EQ(console.Execute("Tools.Counter 3"), std::nullopt);
    EXPECT_EQ(Tools::counter, 3);
}

TEST_F(ConsoleTest, DefaultsOverloadsAndListParameters) {
    console.Execute(".Fill 5");
    console.Execute(".Fill 5 3");
    // The first call uses the default count: 5 * 1 + 5 * 3 = 20.
    EXPECT_EQ(active->fills, 20);
    EXPECT_EQ(console.Execute("Tools.Add 2 3"), "5");
    EXPECT_EQ(console.Execute("Tools.Add 2 3 4"), "9");
    // A list parameter takes whatever number of arguments is left, including none. In the next
    // line the quotes keep "b c" together, so the words are a, b c and d.
    EXPECT_EQ(console.Execute("Tools.Count"), "0");
    EXPECT_EQ(console.Execute("Tools.Count a \"b c\" d"), "3");
}

TEST_F(ConsoleTest, TargetModesChooseAmongActiveAndInactiveComponents) {
    console.Execute(".Label shared");
    EXPECT_EQ(active->label, "shared");
    EXPECT_EQ(inactive->label, "shared");
    // When a command reaches more than one target, each answer stands on its own line behind the
    // index of its target.
    EXPECT_EQ(console.Execute(".Label"), "[0] shared\n[1] shared");

    // Now both gauges are inactive. A command that wants the first active one must then fail with
    // a message that names the component type, not do nothing.
    active->GetSceneObject().SetActive(false);
    EXPECT_NE(ErrorOf(".Level").find("Command \".Level\" found no active Gauge to act on"), std::string::npos);
}

TEST_F(ConsoleTest, ErrorsNameTheCommandAndTheArgument) {
    EXPECT_THROW(console.Execute("Nope.Nothing"), CommandNotFoundError);
    // A blank line names no command, so it is a bad argument to Execute and not an unknown
    // command.
    EXPECT_THROW(console.Execute("   "), engine::ArgumentError);
    try {
        console.Execute("Tools.Add 1 two");
        // Reached only if no exception came. The same holds for the second FAIL below.
        FAIL();
    } catch (const CommandArgumentError& e) {
        EXPECT_EQ(e.CommandName(), "Tools.Add");
        EXPECT_EQ(e.ParamName(), "b");
        // The message carries the command, the parameter name and type, and the text that could
        // not be read. The first argument, 1, is fine, so the blame falls on 'b'.
        EXPECT_STREQ(e.what(), "Command \"Tools.Add\": argument 'b' <int32>: \"two\" is not a whole number (Parameter 'b')");
    }
    try {
        console.Execute("Tools.Add 1");
        FAIL();
    } catch (const CommandArgumentError& e) {
        // With a wrong count no single parameter is at fault, so the error names the argument list
        // as a whole. The range "2 or 3" joins the counts of both overloads.
        EXPECT_EQ(e.ParamName(), "arguments");
        EXPECT_NE(std::string(e.what()).find("takes 2 or 3 argument(s), not 1"), std::string::npos) << e.what();
    }
    EXPECT_NE(ErrorOf("Tools.Count a \"b").find("never closed"), std::string::npos);
    EXPECT_NE(ErrorOf(".Fill 1 x").find("argument 'times' <int32>"), std::string::npos);
}

TEST_F(ConsoleTest, EveryFailedLineIsAnsweredWithItsCommandAndArgument) {
    using namespace std::string_literals;
    struct Case {
        std::string line;
        std::string answer;
    };
    const std::vector<Case> cases = {
        // Raised inside the command, naming only the parameter.
        {"Failing.Scale 1e30", "Command \"Failing.Scale\": argument 'value' <float>: The scale must be from 0 to 100. "
                               "Actual value was 1e+30."},
        {"Failing.Rate 90", "Command \"Failing.Rate\": argument 'value' <int32>: The rate must be 1 to 60. Actual value "
                            "was 90."},
        {"Failing.Resize 10 99999", "Command \"Failing.Resize\": argument 'height' <int32>: The height must be at most "
                                    "4096. Actual value was 99999."},
        // A file error names only the path.
        {"Failing.Load /nowhere", "Command \"Failing.Load\": argument 'path' <string>: /nowhere: does not exist"},
        {"failing.busy", "Command \"Failing.Busy\": Nothing is running"},
        // Parse errors: the quote left open is in an argument, or in the name.
        {".Label \"open", "Command \".Label\": argument 'value' <string>: The quote \" at column 8 is never closed"},
        {"Tools.Count a 'b", "Command \"Tools.Count\": argument 'words' <list<string>>: The quote ' at column 15 is never "
                             "closed"},
        {"\"Tools.Add 1 2", "The line names no command: The quote \" at column 1 is never closed"},
        // The console's own errors name the command already.
        {"Tools.Add 1 two", "Command \"Tools.Add\": argument 'b' <int32>: \"two\" is not a whole number (Parameter 'b')"},
        {".Level NaN", "Command \".Level\": argument 'value' <float>: \"NaN\" is not a finite number (Parameter 'value')"},
        // A NUL byte shows escaped, and the text after it is not lost.
        {"No\0pe.x"s, "Unknown command \"No\\x00pe.x\"; Console.Commands lists them all"},
        {"Tools.Add 1 2\0"s, "Command \"Tools.Add\": argument 'b' <int32>: \"2\\x00\" is not a whole number (Parameter 'b')"},
    };
    for (const Case& c : cases) EXPECT_EQ(AnswerOf(c.line), c.answer) << c.line;
    EXPECT_FLOAT_EQ(active->Level, 1.0f) << "NaN was not written";

    console.Submit("Failing.Busy");
    EXPECT_TRUE(log->Contains("Command \"Failing.Busy\": Nothing is running", engine::LogLevel::Error));
}

TEST_F(ConsoleTest, ACommandThatTakesNonFiniteNumbersGetsThem) {
    EXPECT_EQ(console.Execute("Failing.Span inf"), std::nullopt);
    EXPECT_EQ(console.Execute("Failing.Span nan"), std::nullopt);
    EXPECT_NE(ErrorOf(".Level inf").find("is not a finite number"), std::string::npos);
}

TEST_F(ConsoleTest, HostileLinesAreRefusedInBoundedTimeAndSpace) {
    const std::string huge = "Tools.Count " + std::string(1 << 20, 'x');
    EXPECT_THROW(console.Execute(huge), engine::console::CommandLineError);
    EXPECT_EQ(AnswerOf(huge), "Command \"Tools.Count\": The line is 1048588 bytes long; a command line may have at most "
                              "16384");
    console.Submit(huge);
    for (const engine::LogEntry& entry : log->Entries()) EXPECT_LT(entry.message.size(), 20000u);
    EXPECT_TRUE(console.History().Lines().empty()) << "nothing too long to run is kept";

    // Binary bytes, quotes nested and escaped a thousand deep, words without end.
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 7919 % 256);
    std::string nested = "Tools.Count ";
    for (int i = 0; i < 4000; ++i) nested += "\"\\'";
    const std::vector<std::string> lines = {binary, nested, "Tools.Count " + std::string(15000, '"'),
                                            std::string(16000, ' ') + "x", "Tools.Add 1 " + std::string(16000, '9')};
    for (const std::string& line : lines) {
        console.Submit(line);
        EXPECT_EQ(console.Execute("Tools.Add 1 1"), "2") << "the console is usable afterwards";
    }
    for (const engine::LogEntry& entry : log->Entries())
        EXPECT_EQ(entry.message.find('\0'), std::string::npos) << "escaped, never raw";
}

// Adds a one-argument overload to the existing Tools.Add, from another type that shares the
// prefix.
struct Clash {
    static int One(int a) { return a; }
    static void DescribeCommands(CommandSetBuilder<Clash>& c) { c.Prefix("Tools").Method("Add", &Clash::One, {"a"}).Method("Solo", &Clash::One, {"a"}); }
};
// A list accepts every count, so this overload collides with the ones for one, two and three
// arguments.
struct ClashRest {
    static int Many(const std::vector<int>& xs) { return static_cast<int>(xs.size()); }
    static void DescribeCommands(CommandSetBuilder<ClashRest>& c) { c.Prefix("Tools").Method("Add", &ClashRest::Many, {"xs"}); }
};

TEST_F(ConsoleTest, OverloadsThatTakeTheSameCountAreRefusedWholeSet) {
    EXPECT_NO_THROW(console.Register<Clash>()) << "one and two or three arguments do not clash";
    EXPECT_EQ(console.Execute("Tools.Add 4"), "4");
    // Taken after Clash was accepted, so it includes the two commands of that set.
    const std::size_t before = console.Commands().CommandCount();
    EXPECT_THROW(console.Register<ClashRest>(), engine::InvalidOperationError);
    EXPECT_EQ(console.Commands().CommandCount(), before) << "the refused set added nothing";
    // The two-argument overload still answers: 2 + 2 = 4. A refused set must not disturb the
    // commands that were there before it.
    EXPECT_EQ(console.Execute("Tools.Add 2 2"), "4");
}

struct Listed {
    static float Rate() { return 1; }
    static void SetRate(float) {}
    static void Run(const std::string&, int) {}
    static void DescribeCommands(CommandSetBuilder<Listed>& c) {
        c.Prefix("Listed")
            .Property("Rate", &Listed::Rate, &Listed::SetRate)
            .Description("0: Off\n1: On")
            .Method("Run", &Listed::Run, {"name", "times"}, 1)
            .Description("Runs it");
    }
};

TEST_F(ConsoleTest, ListingFollowsTheFixedFormat) {
    // A console of its own keeps the Tools commands of the fixture out of the list.
    Console own;
    own.Register<Listed>();
    own.Register<Gauge>();
    const std::string list = own.GetCommandList(true);
    // A property that can be read and written appears twice, first as a getter with a "returns"
    // line, then as a setter with a "signature" line, and both carry the description. A
    // description of several lines starts on a new line with two tabs, while a single line stays
    // behind the label. Run returns nothing and so has no "returns" line.
    const std::string expected =
        "Listed.Rate [Static]\n"
        "\tdescription: \n\t\t0: Off\n\t\t1: On\n"
        "\treturns: <float>\n"
        "\n"
        "Listed.Rate [Static]\n"
        "\tdescription: \n\t\t0: Off\n\t\t1: On\n"
        "\tsignature: <float> value\n"
        "\n"
        "Listed.Run [Static]\n"
        "\tdescription: Runs it\n"
        "\tsignature: <string> name, <int32> times\n"
        "\n";
    EXPECT_NE(list.find(expected), std::string::npos) << list;
    EXPECT_NE(list.find(".Secret [Instance] [AllIncludingInactive]\n\tsignature: <string> value\n\n"), std::string::npos);
    EXPECT_NE(list.find(".Level [Instance] [FirstActive]\n\treturns: <float>\n\n"), std::string::npos);
    EXPECT_LT(list.find(".Fill"), list.find(".Label")) << "sorted by full name";
    EXPECT_NE(list.find("Console.Help [Static]"), std::string::npos);
}

TEST_F(ConsoleTest, SecretsNeverReachTheLogOrTheHistory) {
    // Submit reports failures to the log and does not throw, which is why the failing line further
    // down does not end the test. The next line is in lower case and quoted, so hiding the
    // argument has to work with names found ignoring case and with arguments that contain spaces.
    console.Submit(".Secret 5271");
    console.Submit(".secret \"open sesame\"");
    console.Submit(".Secret");          // no argument: fails, still nothing to hide
    console.Submit("Tools.Add 1 2");
    EXPECT_EQ(active->secret, "open sesame");
    EXPECT_EQ(inactive->secret, "open sesame");
    // Looks at every captured entry, not just the echoed line, since an error or an answer could
    // also repeat the argument.
    for (const engine::LogEntry& entry : log->Entries()) {
        EXPECT_EQ(entry.message.find("5271"), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find("sesame"), std::string::npos) << entry.message;
    }
    EXPECT_TRUE(log->Contains("> .Secret ***"));
    EXPECT_TRUE(log->Contains("> Tools.Add 1 2"));
    for (const std::string& line : console.History().Lines()) {
        EXPECT_EQ(line.find("5271"), std::string::npos) << line;
        EXPECT_EQ(line.find("sesame"), std::string::npos) << line;
    }
    // History keeps the name and the space after it but drops the argument, so a recalled line is
    // ready for the secret to be typed again.
    EXPECT_EQ(console.History().Lines().front(), ".Secret ");
    // The quote is never closed, so this line could not be run, yet its argument is still masked.
    // Masking must not depend on the line being valid.
    EXPECT_EQ(console.MaskCommandLine(".Secret \"half open"), ".Secret ***");
    EXPECT_EQ(console.MaskCommandLine("Tools.Add 1 2"), "Tools.Add 1 2");
}

// Takes an int, so that a secret can fail to convert. A string parameter would accept any text.
struct Strict {
    static void SetPin(int) {}
    static void DescribeCommands(CommandSetBuilder<Strict>& c) {
        c.Prefix("Strict").WriteOnlyProperty("Pin", &Strict::SetPin).SensitiveArguments();
    }
};

TEST_F(ConsoleTest, ArgumentErrorsOfSecretsDoNotQuoteThem) {
    console.Register<Strict>();
    // "12ab34" is not a whole number. For an ordinary parameter the error would quote the text, as
    // it does for "two" in Tools.Add, so here it must leave it out.
    console.Submit("Strict.Pin 12ab34");
    EXPECT_FALSE(log->Contains("12ab34"));
    EXPECT_TRUE(log->Contains("could not be read (its text is hidden)", engine::LogLevel::Error));
}

TEST_F(ConsoleTest, ACommandThatRunsItselfStopsWithAClearError) {
    const std::string error = ErrorOf("Tools.Again 0");
    EXPECT_NE(error.find("nested more than 32 deep"), std::string::npos) << error;
    // The nesting count has to be wound back while the error passes through the nested calls. If
    // it stayed at the limit, this simple command would be refused too.
    EXPECT_EQ(console.Execute("Tools.Add 1 1"), "2") << "the console is usable afterwards";
}

TEST_F(ConsoleTest, CompletionAndHelp) {
    // The typed text matches ignoring case, but the results have the registered spelling.
    // Tools.Add is listed once although it has two overloads.
    EXPECT_EQ(console.Complete("tools.a"), (std::vector<std::string>{"Tools.Add", "Tools.Again"}));
    EXPECT_EQ(console.Complete("  .Le"), (std::vector<std::string>{".Level"}));
    // Only the command name is completed; once an argument has begun there is nothing to offer.
    EXPECT_TRUE(console.Complete("Tools.Add 1").empty());
    EXPECT_NE(console.Help(".Fill").find("\tsignature: <int32> amount, <int32> times\n"), std::string::npos);
    EXPECT_THROW((void)console.Help("Nope"), CommandNotFoundError);
    // The argument filters the list, again ignoring case.
    EXPECT_NE(console.Execute("Console.Commands tools").value().find("Tools.Count"), std::string::npos);
}

} // namespace

// Splitting typed lines into words: quotes, escapes and their errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/console/command_line_parser.hpp"
#include "engine/core/errors.hpp"

namespace {

using engine::console::ParseCommandLine;

struct LineCase {
    std::string line;
    std::string name;
    std::vector<std::string> arguments;
};

TEST(CommandLineParserTest, SplitsWordsQuotesAndEscapes) {
    // The less obvious rules: inside quotes a backslash before an unknown letter stays, so
    // C:\data\file.cfg needs no doubling; outside quotes it is an ordinary character. A quote
    // opens only at the start of a word, which keeps Don't whole, and text right after a closing
    // quote joins the word, so "a b"c gives a bc.
    const std::vector<LineCase> cases = {
        {"", "", {}},
        {"   \t ", "", {}},
        {"  Time.TimeScale   0.5  ", "Time.TimeScale", {"0.5"}},
        {"Screen.SetResolution 1280\t720", "Screen.SetResolution", {"1280", "720"}},
        {".TitleText \"Closed for cleaning\"", ".TitleText", {"Closed for cleaning"}},
        {".TitleText 'single quoted'", ".TitleText", {"single quoted"}},
        {R"(.TitleText "say \"hi\"")", ".TitleText", {"say \"hi\""}},
        {R"(.TitleText 'it\'s')", ".TitleText", {"it's"}},
        {R"(x "a\nb\tc\\d")", "x", {"a\nb\tc\\d"}},
        {R"(x "C:\data\file.cfg")", "x", {R"(C:\data\file.cfg)"}},
        {R"(x C:\data)", "x", {R"(C:\data)"}},
        {"x \"\" ''", "x", {"", ""}},
        {"x Don't stop", "x", {"Don't", "stop"}},
        {"x \"a b\"c d", "x", {"a bc", "d"}},
        {"\"quoted name\" 1", "quoted name", {"1"}},
        {"x \"// not a comment\"", "x", {"// not a comment"}},
    };
    for (const LineCase& c : cases) {
        const auto parsed = ParseCommandLine(c.line);
        EXPECT_EQ(parsed.name, c.name) << c.line;
        EXPECT_EQ(parsed.arguments, c.arguments) << c.line;
    }
}

TEST(CommandLineParserTest, AnOpenQuoteIsAnErrorNamingItsColumn) {
    try {
        (void)ParseCommandLine("x 'fine' \"open");
        FAIL() << "expected a FormatError";
    } catch (const engine::FormatError& e) {
        // Columns count from 1 and point at the opening quote: x is 1, 'fine' takes 3 to 8, the
        // space is 9 and the open quote is 10.
        EXPECT_NE(std::string(e.what()).find("column 10"), std::string::npos) << e.what();
    }
    // The lenient form keeps what it has.
    const auto lenient = engine::console::ParseCommandLineLenient(".Passcode \"12 34");
    EXPECT_EQ(lenient.name, ".Passcode");
    // The open quote still holds the words together, so the space does not split the argument.
    EXPECT_EQ(lenient.arguments, (std::vector<std::string>{"12 34"}));
}

TEST(CommandLineParserTest, QuotedWordsReadBackUnchanged) {
    // These are the words that quoting could damage: an empty one would vanish, and the backslash
    // at the end of the last one could escape the closing quote.
    for (const std::string word : {"plain", "", "two words", "\"quoted\"", "'x", "back\\slash", "tab\there", "line\nbreak",
                                   "it's", "C:\\data\\"}) {
        // The leading x takes the place of the command name, so the quoted word is read as an
        // argument.
        const auto parsed = ParseCommandLine("x " + engine::console::QuoteArgument(word));
        // Stops the test on a wrong count, since the next line reads the first element.
        ASSERT_EQ(parsed.arguments.size(), 1u) << word;
        EXPECT_EQ(parsed.arguments[0], word);
    }
}

} // namespace

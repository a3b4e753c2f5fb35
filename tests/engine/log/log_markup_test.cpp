/*
 * Checks how rich-text markup in log messages is removed for plain output or turned into ANSI
 * sequences for a terminal, and how control characters are made visible. Each table row runs one
 * input through both conversions, so they must agree on what counts as a tag. A tag that is well
 * formed is consumed; whatever does not qualify stays in the text unchanged.
 */
#include "engine/log/log_markup.hpp"

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct MarkupCase {
    const char* name;
    std::string input;
    std::string stripped;
    std::string ansi;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// failures instead of the raw struct.
void PrintTo(const MarkupCase& c, std::ostream* os) { *os << c.name; }

class LogMarkup : public testing::TestWithParam<MarkupCase> {};

TEST_P(LogMarkup, StripsAndConvertsToAnsi) {
    const MarkupCase& c = GetParam();
    EXPECT_EQ(StripMarkup(c.input), c.stripped);
    EXPECT_EQ(MarkupToAnsi(c.input), c.ansi);
}

// ESC is spelled as a constant so the expectations stay readable.
const std::string E = "\x1b[";

// Colours are written as 38;2;r;g;b. A short hex digit is doubled, so #F80 means FF 88 00, which
// is 255, 136, 0. The two length rows sit around the limit: "<size=" has 6 characters, and with 56
// zeros, the 1 and the closing bracket the tag has exactly 64 and is read. With 58 zeros it has 66
// and stays text.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogMarkup,
    testing::Values(
        MarkupCase{"plain", "plain text", "plain text", "plain text"},
        MarkupCase{"game loop prefix", "<color=#00FF00><b>[GameLoop] </b></color>Turn 3", "[GameLoop] Turn 3",
                   E + "0;1;38;2;0;255;0m[GameLoop] " + E + "0mTurn 3"},
        MarkupCase{"bold then plain", "<b>B</b>n", "Bn", E + "0;1mB" + E + "0mn"},
        MarkupCase{"italic", "<i>it</i>", "it", E + "0;3mit" + E + "0m"},
        MarkupCase{"tag names ignore case", "<B>x</B>", "x", E + "0;1mx" + E + "0m"},
        MarkupCase{"alpha ignored", "<color=#FF000080>x</color>", "x", E + "0;38;2;255;0;0mx" + E + "0m"},
        MarkupCase{"short hex", "<color=#F80>x</color>", "x", E + "0;38;2;255;136;0mx" + E + "0m"},
        MarkupCase{"quoted name", "<color=\"orange\">x</color>", "x", E + "0;38;2;255;165;0mx" + E + "0m"},
        MarkupCase{"unclosed tag reset at the end", "<color=red>High", "High", E + "0;38;2;255;0;0mHigh" + E + "0m"},
        MarkupCase{"nested colours restore the outer one", "<color=red>r<color=blue>b</color>r</color>", "rbr",
                   E + "0;38;2;255;0;0mr" + E + "0;38;2;0;0;255mb" + E + "0;38;2;255;0;0mr" + E + "0m"},
        MarkupCase{"colour inside bold", "<b><color=#00FF00>g</color>b</b>", "gb",
                   E + "0;1;38;2;0;255;0mg" + E + "0;1mb" + E + "0m"},
        MarkupCase{"size and monospace dropped", "<size=1.5>big</size> <mspace=0.5em>12</mspace>", "big 12",
                   "big 12"},
        MarkupCase{"empty styled run emits nothing", "a<b></b>c<i>", "ac", "ac"},
        MarkupCase{"stray closing tags dropped", "x </b></color> y", "x  y", "x  y"},
        MarkupCase{"comparison signs are text", "a < b > c", "a < b > c", "a < b > c"},
        MarkupCase{"template argument is text", "List<int>", "List<int>", "List<int>"},
        MarkupCase{"lone angle before a tag", "1 << 2 <b>x</b>", "1 << 2 x", "1 << 2 " + E + "0;1mx" + E + "0m"},
        MarkupCase{"unreadable colour kept as text", "<color=#GG0000>x</color>", "<color=#GG0000>x",
                   "<color=#GG0000>x"},
        MarkupCase{"five hex digits kept as text", "<color=#12345>x", "<color=#12345>x", "<color=#12345>x"},
        MarkupCase{"bold with a value is text", "<b=1>x", "<b=1>x", "<b=1>x"},
        MarkupCase{"closing tag with a value is text", "</color=red>x", "</color=red>x", "</color=red>x"},
        MarkupCase{"size without a value is text", "<size>x", "<size>x", "<size>x"},
        MarkupCase{"size units", "<size=150%>a</size><size=12px>b</size><mspace=0.6em>c</mspace>", "abc", "abc"},
        MarkupCase{"size that is not a positive number is text", "<size=big>x<size=-2>y", "<size=big>x<size=-2>y",
                   "<size=big>x<size=-2>y"},
        MarkupCase{"a line break inside a tag makes it text", "<b\n>x", "<b\n>x", "<b\n>x"},
        MarkupCase{"a tag just inside the length limit is read", "<size=" + std::string(56, '0') + "1>x",
                   "x", "x"},
        MarkupCase{"a tag longer than 64 characters is text", "<size=" + std::string(58, '0') + "1>x",
                   "<size=" + std::string(58, '0') + "1>x", "<size=" + std::string(58, '0') + "1>x"},
        MarkupCase{"unterminated tag is text", "<b", "<b", "<b"},
        MarkupCase{"empty", "", "", ""}),
    [](const testing::TestParamInfo<MarkupCase>& info) {
        std::string name;
        // GoogleTest allows no spaces in parameter names, so "short hex" becomes "short_hex".
        // Names must stay unique after this replacement. The cast matters because isalnum is
        // undefined for negative char values.
        for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(LogMarkupEscape, WritesControlCharactersOutAndKeepsTextLinesAndTabs) {
    // The escape byte alone is rewritten; the "[2J" after it is ordinary text once that byte is
    // gone.
    EXPECT_EQ(EscapeControlCharacters("a\x1b[2Jb"), "a\\x1B[2Jb");
    EXPECT_EQ(EscapeControlCharacters("over\rwrite\x7f\x07"), "over\\x0Dwrite\\x7F\\x07");
    // The length is given because a plain literal would end at the embedded null, after "nul".
    EXPECT_EQ(EscapeControlCharacters(std::string("nul\0!", 5)), "nul\\x00!");
    // C2 9B is the UTF-8 form of U+009B, a one-character equivalent of ESC and bracket, so it is
    // written as a code point and not byte by byte. The literal is split because a hex escape
    // would otherwise swallow the digits 31.
    EXPECT_EQ(EscapeControlCharacters("csi \xC2\x9B" "31m"), "csi \\u009B31m");
    // The no-break space is C2 A0, just past the control range that ends at U+009F, so the lead
    // byte C2 alone must not trigger escaping.
    EXPECT_EQ(EscapeControlCharacters("line 1\nline 2\tTab, caf\xC3\xA9, nbsp\xC2\xA0!"),
              "line 1\nline 2\tTab, caf\xC3\xA9, nbsp\xC2\xA0!");
    // No byte follows the lead byte, so there is nothing to decode and it passes through as it is.
    EXPECT_EQ(EscapeControlCharacters("ends in a lone \xC2"), "ends in a lone \xC2");
}

} // namespace
} // namespace engine

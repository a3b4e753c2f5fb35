#include "engine/text/rich_text.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// A run as the test states it: its text and its style.
struct Span {
    std::string text;
    TextStyle style;

    friend bool operator==(const Span&, const Span&) = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it must stay in
// the namespace of Span; without it a failure would show raw bytes.
void PrintTo(const Span& span, std::ostream* out) {
    const TextStyle& s = span.style;
    *out << '"' << span.text << "\"{" << (s.bold ? "b " : "") << (s.italic ? "i " : "") << (s.mono ? "mono " : "")
         << "rgba=" << s.color.r << ',' << s.color.g << ',' << s.color.b << ',' << s.color.a << " size=" << s.size
         << " mspace=" << s.monospaceAdvance << '}';
}

// The size is what relative values in the table resolve against: 0.5em is 18 and 200% is 72. The
// colour is unlike those the tags set, so a style that is lost or left over shows up.
TextStyle Base() {
    TextStyle style;
    style.size = 36;
    style.color = Color(0.25f, 0.5f, 0.75f, 1.0f);
    return style;
}

using Change = std::function<void(TextStyle&)>;

// The style is taken by value and changed in list order, so a change sees the result of those
// before it.
Span S(std::string text, const std::vector<Change>& changes = {}, TextStyle style = Base()) {
    for (const Change& change : changes) change(style);
    return {std::move(text), style};
}

const Change Bold = [](TextStyle& s) { s.bold = true; };
const Change Italic = [](TextStyle& s) { s.italic = true; };
// Keeps the alpha of the style it is applied to, as a colour tag without alpha digits does. The
// cast cuts off the fraction: alpha 1.0 gives byte 255, but 0.5 gives 127.
Change Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return [=](TextStyle& s) { s.color = Color::FromBytes(r, g, b, static_cast<std::uint8_t>(s.color.a * 255.0f)); };
}
Change Rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return [=](TextStyle& s) { s.color = Color::FromBytes(r, g, b, a); };
}
Change Size(float size) {
    return [=](TextStyle& s) { s.size = size; };
}
Change Mspace(float advance) {
    return [=](TextStyle& s) { s.monospaceAdvance = advance; };
}

std::vector<Span> Parse(std::string_view text, const TextStyle& base = Base(), MarkupMode mode = MarkupMode::RichText) {
    RichTextParser parser;
    std::vector<Span> spans;
    // Runs are byte ranges, so a removed tag splits them; what a label shows
    // is the characters and their style, so equal neighbours are joined.
    for (const TextRun& run : parser.Parse(text, base, mode)) {
        // Runs must not be empty: a tag pair around nothing yields no run of its own.
        EXPECT_LT(run.begin, run.end);
        const std::string_view piece = text.substr(run.begin, run.end - run.begin);
        // An empty bold pair between a and b can leave two runs of equal style, which become the
        // single span ab.
        if (!spans.empty() && spans.back().style == run.style) {
            spans.back().text += piece;
        } else {
            spans.push_back({std::string(piece), run.style});
        }
    }
    return spans;
}

struct RichMarkupCase {
    const char* name;
    std::string text;
    std::vector<Span> expected;
};

class RichTextParserTest : public ::testing::TestWithParam<RichMarkupCase> {};

TEST_P(RichTextParserTest, SplitsIntoStyledRuns) {
    EXPECT_EQ(Parse(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParserTest,
    ::testing::Values(
        RichMarkupCase{"PlainText", "Hello", {S("Hello")}},
        RichMarkupCase{"Empty", "", {}},
        RichMarkupCase{"BoldThenPlain", "<b>Bold</b> text", {S("Bold", {Bold}), S(" text")}},
        RichMarkupCase{"Nested", "<b>a<i>b</i>c</b>", {S("a", {Bold}), S("b", {Bold, Italic}), S("c", {Bold})}},
        RichMarkupCase{"EachKindClosesItsOwn", "<b><i>x</b>y</i>", {S("x", {Bold, Italic}), S("y", {Italic})}},
        RichMarkupCase{"TagNamesIgnoreCase", "<B>x</b><COLOR=Red>y</Color>", {S("x", {Bold}), S("y", {Rgb(255, 0, 0)})}},
        RichMarkupCase{"SixDigitColour", "<color=#FF8000>o</color>n", {S("o", {Rgb(255, 128, 0)}), S("n")}},
        RichMarkupCase{"EightDigitColourLastsToEnd", "a<color=#00ff0080>g", {S("a"), S("g", {Rgba(0, 255, 0, 128)})}},
        RichMarkupCase{"NamedColour", "<color=green>Low", {S("Low", {Rgb(0, 128, 0)})}},
        RichMarkupCase{"ShortColours", "<color=#F80>a<color=#0F08>b", {S("a", {Rgb(255, 136, 0)}), S("b", {Rgba(0, 255, 0, 136)})}},
        RichMarkupCase{"QuotedColour", "<color=\"#0000FF\">q", {S("q", {Rgb(0, 0, 255)})}},
        RichMarkupCase{"ColourClosesToEnclosing", "<color=red>r<color=blue>b</color>r</color>",
                   {S("r", {Rgb(255, 0, 0)}), S("b", {Rgb(0, 0, 255)}), S("r", {Rgb(255, 0, 0)})}},
        RichMarkupCase{"LogPrefix", "<color=#FFEB04><b>[GameLoop] </b></color>Reset",
                   {S("[GameLoop] ", {Rgb(255, 235, 4), Bold}), S("Reset")}},
        RichMarkupCase{"SizeInPixels", "<size=48>big</size><size=20px>small</size>", {S("big", {Size(48)}), S("small", {Size(20)})}},
        RichMarkupCase{"SizePercentOfEnclosing", "<size=200%>a<size=25%>b</size></size>", {S("a", {Size(72)}), S("b", {Size(18)})}},
        RichMarkupCase{"SizeRoundedToWholePixels", "<size=10.6>x", {S("x", {Size(11)})}},
        RichMarkupCase{"SizeClampedToMaximum", "<size=100000>x", {S("x", {Size(kMaxFontPixelSize)})}},
        RichMarkupCase{"MonospaceInEms", "<mspace=0.5em>12</mspace>:", {S("12", {Mspace(18)}), S(":")}},
        RichMarkupCase{"MonospaceInPixels", "<mspace=20>1</mspace>", {S("1", {Mspace(20)})}},
        RichMarkupCase{"EmptyTagsChangeNothing", "a<b></b>b", {S("ab")}},
        RichMarkupCase{"UnknownTagIsText", "<blink>x</blink>", {S("<blink>x</blink>")}},
        RichMarkupCase{"BadHexDigitIsText", "<color=#GG0000>x", {S("<color=#GG0000>x")}},
        RichMarkupCase{"FiveDigitColourIsText", "<color=#FFFFF>x", {S("<color=#FFFFF>x")}},
        RichMarkupCase{"UnknownColourNameIsText", "<color=reef>x", {S("<color=reef>x")}},
        RichMarkupCase{"MissingBracketIsText", "a <b bold", {S("a <b bold")}},
        RichMarkupCase{"LessThanInText", "1 < 2 > 0", {S("1 < 2 > 0")}},
        RichMarkupCase{"EmptyBracketsAreText", "<></>", {S("<></>")}},
        RichMarkupCase{"DoubleOpenKeepsFirstAsText", "a<<b>c", {S("a<"), S("c", {Bold})}},
        RichMarkupCase{"ValueOnFlagTagIsText", "<b=1>x", {S("<b=1>x")}},
        RichMarkupCase{"ValueOnClosingTagIsText", "<b>x</b=1>", {S("x</b=1>", {Bold})}},
        RichMarkupCase{"ZeroSizeIsText", "<size=0>x", {S("<size=0>x")}},
        RichMarkupCase{"NegativeSizeIsText", "<size=-5>x", {S("<size=-5>x")}},
        RichMarkupCase{"SizeWithJunkIsText", "<size=12pt>x", {S("<size=12pt>x")}},
        RichMarkupCase{"ClosingWithoutOpeningIsRemoved", "x</b>y</color></size></mspace></i>z", {S("xyz")}},
        RichMarkupCase{"ExtraClosingIsRemoved", "<b>x</b></b>y", {S("x", {Bold}), S("y")}},
        RichMarkupCase{"LineBreakInsideTagIsText", "<b\n>x", {S("<b\n>x")}},
        RichMarkupCase{"OverlongTagIsText", "<color=" + std::string(80, 'a') + ">x", {S("<color=" + std::string(80, 'a') + ">x")}}),
    [](const ::testing::TestParamInfo<RichMarkupCase>& info) { return std::string(info.param.name); });

TEST(RichTextParser, PlainModeShowsTagsAsWritten) {
    EXPECT_EQ(Parse("<b>x</b>", Base(), MarkupMode::Plain), std::vector<Span>{S("<b>x</b>")});
}

TEST(RichTextParser, BaseStyleIsNotClosedByMarkup) {
    TextStyle base = Base();
    base.bold = true;
    // The closing tags cannot take away the bold of the base, so all three pieces keep the same
    // style and join into one span.
    EXPECT_EQ(Parse("<b>a</b>b</b>c", base), (std::vector<Span>{S("abc", {}, base)}));
}

TEST(RichTextParser, SixDigitColourKeepsEnclosingAlpha) {
    TextStyle base = Base();
    base.color.a = 0.5f;
    const auto spans = Parse("<color=red>x", base);
    ASSERT_EQ(spans.size(), 1u);
    // Compared directly with a Color, because the Rgb helper would turn the 0.5 alpha into byte
    // 127.
    EXPECT_EQ(spans[0].style.color, Color(1, 0, 0, 0.5f));
}

TEST(RichTextParser, ReusedParserStartsFresh) {
    RichTextParser parser;
    (void)parser.Parse("<b><color=red><size=10>open", Base());
    // The first text left three tags open; none of them may carry over.
    const auto runs = parser.Parse("after", Base());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].style, Base());
}

} // namespace
} // namespace engine

#include "foundation/text/string_extensions.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/errors.hpp"

namespace {

namespace se = veltrane::extensions::StringExtensions;
using veltrane::SearchType;
using veltrane::extensions::StringComparison;

TEST(StringRichText, WrapsExactlyTheText) {
    EXPECT_EQ(se::Bold("[GameLoop] "), "<b>[GameLoop] </b>");
    EXPECT_EQ(se::Italics("fact"), "<i>fact</i>");
    EXPECT_EQ(se::Colour("x", engine::Color(1, 0, 0)), "<color=#FF0000>x</color>");
    // The alpha of 0 leaves no trace, since the tag carries red, green and blue only. Nesting
    // works because Bold returns ordinary text that Colour wraps again.
    EXPECT_EQ(se::Colour(se::Bold("[Log] "), engine::Color(0, 0, 1, 0)), "<color=#0000FF><b>[Log] </b></color>");
}

TEST(StringRichText, ColourChannelsRoundToNearestAndClamp) {
    // 0.92156863 × 255 is 234.99999: truncating would write EA.
    EXPECT_EQ(se::Colour("", engine::Color(1, 0.92156863f, 0.015686275f)), "<color=#FFEB04></color>");
    // Out-of-range channels are clamped before conversion: 1.5 gives FF and -0.2 gives 00. NaN
    // compares false with everything, so it needs a defined result too, which is 00.
    EXPECT_EQ(se::Colour("", engine::Color(1.5f, -0.2f, std::nanf(""))), "<color=#FF0000></color>");
}

TEST(StringRichText, SizeUsesTheShortestFloatText) {
    EXPECT_EQ(se::Size("x", 1.5f), "<size=1.5>x</size>");
    // 0.1f is not exactly 0.1, and widened to double it would print extra digits. The shortest
    // text that reads back as the same float is 0.1.
    EXPECT_EQ(se::Size("x", 0.1f), "<size=0.1>x</size>");
    EXPECT_EQ(se::Size("x", 24.0f), "<size=24>x</size>");
}

TEST(StringSurround, AllForms) {
    EXPECT_EQ(se::Surround("reef", "**"), "**reef**");
    EXPECT_EQ(se::Surround("reef", '|'), "|reef|");
    EXPECT_EQ(se::SurroundBacktick("reef"), "`reef`");
    EXPECT_EQ(se::SurroundApostrophe("reef"), "'reef'");
    EXPECT_EQ(se::SurroundQuotation("reef"), "\"reef\"");
}

TEST(StringSpacing, SpaceBeforeUpperCaseExceptFirst) {
    EXPECT_EQ(se::ToSpaced("GameplayGuide"), "Gameplay Guide");
    // Each capital after the first gets its own space, so an abbreviation is pulled apart rather
    // than kept as one word.
    EXPECT_EQ(se::ToSpaced("ABC"), "A B C");
    EXPECT_EQ(se::ToSpaced("octopus"), "octopus");
    EXPECT_EQ(se::ToSpaced(""), "");
}

TEST(StringSpacing, PredicateAndDelimiterForms) {
    // The predicate replaces the upper-case rule instead of adding to it: the digit 2 gets a
    // space, but the capital B after it does not.
    EXPECT_EQ(se::ToSpaced("Level2Boss", [](std::size_t i, char c) { return i > 0 && c >= '0' && c <= '9'; }),
              "Level 2Boss");
    // The exception for the first character belongs to the default rule; a predicate that accepts
    // index 0 does get a leading space.
    EXPECT_EQ(se::ToSpaced("a_b_c", [](std::size_t i, char) { return i == 0; }), " a_b_c");
    const std::vector<char> delimiters{'_', '-'};
    // Delimiters stay in the text and the space goes before them, unlike a split, which would drop
    // them.
    EXPECT_EQ(se::ToSpaced("deep_sea-reef", delimiters), "deep _sea -reef");
    try {
        (void)se::ToSpaced("x", std::function<bool(std::size_t, char)>());
        // FAIL returns from the test, so reaching it means the empty std::function was accepted
        // without an exception.
        FAIL() << "expected an argument error";
    } catch (const veltrane::ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "spaceBeforePredicate");
    }
}

TEST(StringTitleCase, UpperAfterDelimitersLowerElsewhere) {
    EXPECT_EQ(se::ToTitleCase("hELLO wORLD"), "Hello World");
    // Every delimiter restarts a word, so repeated spaces are kept as they are and the letter
    // after the last one is raised.
    EXPECT_EQ(se::ToTitleCase("  two  spaces"), "  Two  Spaces");
    const std::vector<char> delimiters{'-', ' '};
    EXPECT_EQ(se::ToTitleCase("deep-SEA octopus", delimiters), "Deep-Sea Octopus");
    // With no delimiters the whole text is one word: the first letter is raised and SEA is
    // lowered.
    EXPECT_EQ(se::ToTitleCase("deep-SEA", std::vector<char>{}), "Deep-sea");
}

TEST(StringContains, OrdinalWithOrWithoutCase) {
    EXPECT_TRUE(se::Contains("Octopus", "top", StringComparison::Ordinal));
    EXPECT_FALSE(se::Contains("Octopus", "TOP", StringComparison::Ordinal));
    EXPECT_TRUE(se::Contains("Octopus", "TOP", StringComparison::OrdinalIgnoreCase));
    EXPECT_TRUE(se::Contains("Octopus", "", StringComparison::Ordinal));
}

struct StringFilterCase {
    const char* term;
    SearchType type;
    bool ignoreCase;
    bool expected;
};

class StringFilter : public ::testing::TestWithParam<StringFilterCase> {};

TEST_P(StringFilter, OnOctopus) {
    const StringFilterCase c = GetParam();
    EXPECT_EQ(se::Filter("Octopus", c.term, c.type, c.ignoreCase), c.expected)
        << "term \"" << c.term << "\" type " << int(c.type) << " ignoreCase " << c.ignoreCase;
}

INSTANTIATE_TEST_SUITE_P(EverySearchType, StringFilter,
                         ::testing::Values(StringFilterCase{"top", SearchType::Contains, false, true},
                                           StringFilterCase{"TOP", SearchType::Contains, false, false},
                                           StringFilterCase{"TOP", SearchType::Contains, true, true},
                                           StringFilterCase{"octopus", SearchType::Matches, false, false},
                                           StringFilterCase{"octopus", SearchType::Matches, true, true},
                                           StringFilterCase{"oct", SearchType::Matches, true, false},
                                           StringFilterCase{"oct", SearchType::StartsWith, false, false},
                                           StringFilterCase{"oct", SearchType::StartsWith, true, true},
                                           StringFilterCase{"pus", SearchType::StartsWith, true, false},
                                           StringFilterCase{"PUS", SearchType::EndsWith, false, false},
                                           StringFilterCase{"PUS", SearchType::EndsWith, true, true},
                                           StringFilterCase{"Big Octopus", SearchType::EndsWith, true, false},
                                           StringFilterCase{"^Oct.*s$", SearchType::Regex, false, true},
                                           StringFilterCase{"to+p", SearchType::Regex, false, true},
                                           // A regular expression ignores the case flag.
                                           StringFilterCase{"^oct", SearchType::Regex, true, false},
                                           StringFilterCase{"", SearchType::Matches, false, true},
                                           StringFilterCase{"", SearchType::Regex, false, true}));

TEST(StringFilterErrors, EmptyTermAcceptsBeforeTheTypeIsChecked) {
    // The value 9 names no search type. With an empty term the answer is true before the type
    // matters; with the term "o" the same type must throw.
    EXPECT_TRUE(se::Filter("Octopus", "", static_cast<SearchType>(9), false));
    try {
        (void)se::Filter("Octopus", "o", static_cast<SearchType>(9), false);
        FAIL() << "expected an argument error";
    } catch (const veltrane::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "searchType");
    }
}

// The opening parenthesis is not closed, so the pattern cannot be compiled. The caller must get an
// ArgumentError naming the parameter, not the exception of the regular expression library.
TEST(StringFilterErrors, BadRegularExpressionNamesTheTerm) {
    try {
        (void)se::Filter("Octopus", "(oct", SearchType::Regex, false);
        FAIL() << "expected an argument error";
    } catch (const veltrane::ArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "searchTerm");
    }
}

TEST(StringFilterSummary, NamesCountTypeAndTerm) {
    // The ending "result/s" is the same for any count, and the case flag passed last does not show
    // in the text.
    EXPECT_EQ(se::FilterToString(3, "oct", SearchType::StartsWith, true), "3 result/s found with search StartsWith \"oct\"");
    EXPECT_EQ(se::FilterToString(0, "", SearchType::Regex, false), "0 result/s found with search Regex \"\"");
}

} // namespace

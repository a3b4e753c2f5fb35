// Patterns typed by people: the ones that crash or hang a backtracking
// engine are answered in bounded time, and the ones RE2 cannot take are
// argument errors that quote the pattern.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/errors.hpp"
#include "foundation/text/name_filter.hpp"
#include "foundation/text/regular_expression.hpp"

namespace {

using veltrane::SearchType;
using veltrane::extensions::NameFilter;
using veltrane::extensions::RegularExpression;

std::string Nested(int depth, std::string_view inner) {
    return std::string(static_cast<std::size_t>(depth), '(') + std::string(inner) +
           std::string(static_cast<std::size_t>(depth), ')');
}

TEST(RegularExpressionTest, HostilePatternsMatchInBoundedTime) {
    struct Case {
        std::string pattern;
        std::string text;
        bool matches;
    };
    const std::string longText(100000, 'a');
    const std::vector<Case> cases = {
        // Exponential for a backtracking engine, linear here.
        {"(.*)*X", longText, false},
        {"(a+)+$", longText + "!", false},
        {"(a|aa)*b", longText, false},
        {"(x+x+)+y", std::string(5000, 'x'), false},
        // 32000 nested groups overflow the stack of the standard library's engine.
        {Nested(32000, "a"), "a", true},
        {"^Crab[0-9]+$", "Crab12", true},
        {"(?i)crab", "Shore CRAB", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegularExpression(c.pattern, "searchTerm").Search(c.text), c.matches) << c.pattern.substr(0, 40);
}

TEST(RegularExpressionTest, PatternsItCannotTakeAreErrorsNamingThePattern) {
    struct Case {
        std::string pattern;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"(oct", "a ( that is never closed"},
        {"oct)", "a ) that closes nothing"},
        {"[a-", "a [ that is never closed"},
        {"(a)\\1", "a bad escape sequence"},
        {"(?=a)", "an operator RE2 does not have"},
        {"a{1001}", "a repetition count above 1000"},
        {"((a{1000}){1000}){1000}", "counts of nested repetitions multiply"},
        {"\\pL{1000}", "too large for the matcher's memory budget"},
        {"*a", "a repetition with nothing to repeat"},
        {"\xFF", "bytes that are not UTF-8"},
        {"a\\", "a backslash at the end"},
    };
    for (const Case& c : cases) {
        try {
            (void)RegularExpression(c.pattern, "searchTerm");
            ADD_FAILURE() << "no error for " << c.pattern.substr(0, 40);
        } catch (const veltrane::ArgumentError& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.ParamName(), "searchTerm");
            EXPECT_NE(message.find(c.reason), std::string::npos) << message.substr(0, 300);
            EXPECT_TRUE(message.starts_with("The regular expression \"")) << message;
            EXPECT_LT(message.size(), 1024u) << "a huge pattern is quoted shortened";
        }
    }
}

TEST(NameFilterTest, ABadPatternFailsWhenTheFilterIsMadeNotPerName) {
    EXPECT_THROW(NameFilter("(", SearchType::Regex, false), veltrane::ArgumentError);
    EXPECT_THROW(NameFilter("o", static_cast<SearchType>(9), false), veltrane::ArgumentOutOfRangeError);
    EXPECT_TRUE(NameFilter("", static_cast<SearchType>(9), false).Passes("anything"));
    const NameFilter crabs("^Crab", SearchType::Regex, true);
    EXPECT_TRUE(crabs.Passes("Crab larva"));
    EXPECT_FALSE(crabs.Passes("crab larva")) << "a regular expression ignores ignoreCase";
}

} // namespace

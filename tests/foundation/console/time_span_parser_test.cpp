// The time-span syntax and the fixed text of its error.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/console/console_errors.hpp"
#include "foundation/console/time_span_parser.hpp"

namespace {

using namespace std::chrono;
using veltrane::extensions::console::TimeSpanParser;

TEST(TimeSpanParserTest, ReadsDaysAndClockForms) {
    struct Case {
        std::string text;
        nanoseconds expected;
    };
    // A lone number is days, and a dot sets days apart from the clock. The sign covers the whole
    // value, not just the days. Seven fraction digits are steps of 100 ns, so .1234567 is
    // 123456700 ns.
    const Case cases[] = {
        {"3", days(3)},
        {"0", nanoseconds(0)},
        {" 12:30 ", hours(12) + minutes(30)},
        {"1.02:03", days(1) + hours(2) + minutes(3)},
        {"00:00:05", seconds(5)},
        {"-1.02:03:04.5", -(days(1) + hours(2) + minutes(3) + seconds(4) + milliseconds(500))},
        {"+0:0:1.1234567", seconds(1) + nanoseconds(123456700)},
        {"106751", days(106751)},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeSpanParser::Parse(c.text), c.expected) << c.text;
}

TEST(TimeSpanParserTest, FailsWithTheReasonAndTheFormatExamples) {
    try {
        (void)TimeSpanParser::Parse("1:60");
        // Reached only if Parse accepts the text; without it a missing exception would pass
        // unnoticed.
        FAIL();
    } catch (const engine::console::ParserInputError& e) {
        EXPECT_STREQ(e.what(),
                     "\"1:60\" is not a time span: minutes must be 0 to 59\n"
                     "String 1:60 could not be parsed, format examples:\n"
                     " - dd\n - dd:hh\n - dd:hh:mm\n - dd:hh:mm:ss\n - dd:hh:mm:ss.milliseconds");
    }
    // 106752 days no longer fit in a signed 64-bit count of nanoseconds, while 106751 still do.
    // Eight fraction digits are one too many, and "1.2" has a day part but no complete clock after
    // it.
    for (const std::string bad : {"", "abc", "1.2", "24:00", "1:2:60", "1:2:3.12345678", "1:2:3.", "1:", "--1", "1 2",
                                  "106752", "1:2x"}) {
        EXPECT_THROW((void)TimeSpanParser::Parse(bad), engine::console::ParserInputError) << bad;
    }
}

} // namespace

// Outside text as messages quote it: nothing in it can cut a message short,
// split a log line or flood the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/shown_text.hpp"

namespace {

using namespace std::string_literals;

TEST(ShownTextTest, EscapesWhatWouldCutOrSplitAMessageAndKeepsTheRest) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"plain text", "plain text"},
        {"a\0b"s, "a\\x00b"},
        {"one\ntwo\r", "one\\x0Atwo\\x0D"},
        {"tab\tkept", "tab\tkept"},
        {"\x1B[2J\x7F", "\\x1B[2J\\x7F"},
        {"caf\xC3\xA9 \xF0\x9F\x90\x99", "caf\xC3\xA9 \xF0\x9F\x90\x99"}, // UTF-8 stays
        {"\xC2\x85", "\\u0085"},                                          // a C1 control
        {"\xFF\xFE", "\\xFF\\xFE"},                                       // no UTF-8 at all
        {"\xC0\x80", "\\xC0\\x80"},                                       // an overlong NUL
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                              // a surrogate
        {"\xE2\x82", "\\xE2\\x82"},                                       // cut short
    };
    for (const Case& c : cases) EXPECT_EQ(engine::ShownText(c.text), c.shown) << c.shown;
    EXPECT_EQ(engine::QuotedText("a\0"s), "\"a\\x00\"");
}

TEST(ShownTextTest, LongTextIsCutAtACharacterAndSaysHowLongItWas) {
    EXPECT_EQ(engine::ShownText(std::string(1 << 20, 'x'), 4), "xxxx... (1048576 bytes)");
    EXPECT_EQ(engine::ShownText("ab\xC3\xA9", 3), "ab... (4 bytes)") << "no half of a character";
    EXPECT_EQ(engine::ShownText(std::string(256, 'y')), std::string(256, 'y')) << "the default keeps 256 bytes";
}

} // namespace

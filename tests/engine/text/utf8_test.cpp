/*
 * Runs DecodeUtf8 over whole strings and compares the code points with a table of well-formed and
 * malformed byte sequences. DecodeAll threads one offset through successive calls, and the decoder
 * itself advances it. Each table row becomes a separately named test.
 */
#include "engine/text/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

std::u32string DecodeAll(std::string_view text) {
    std::u32string out;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::size_t before = offset;
        out.push_back(DecodeUtf8(text, offset));
        // The loop ends because every call consumes at least one byte, malformed input included.
        EXPECT_GT(offset, before) << "decoding must always move forward";
        EXPECT_LE(offset, text.size());
    }
    return out;
}

struct Utf8Case {
    const char* name;
    // Carries its own length, so the row with a zero byte is not cut short there.
    std::string bytes;
    std::u32string expected;
};

constexpr char32_t R = kReplacementCharacter;

class Utf8DecodeTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8DecodeTest, DecodesToExpectedCodePoints) {
    EXPECT_EQ(DecodeAll(GetParam().bytes), GetParam().expected);
}

// A valid beginning cut short gives one R: E2 82 at the end is a single R. Bytes that can't begin
// a valid sequence give one each, so E0 80 AF yields three.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8DecodeTest,
    ::testing::Values(
        Utf8Case{"Ascii", "Az~", U"Az~"},
        Utf8Case{"EmbeddedNul", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
        Utf8Case{"TwoBytes", "\xC3\xA9", U"\u00E9"},
        Utf8Case{"SmallestTwoBytes", "\xC2\x80", U"\u0080"},
        Utf8Case{"ThreeBytes", "\xE2\x82\xAC", U"\u20AC"},
        Utf8Case{"SmallestThreeBytes", "\xE0\xA0\x80", U"\u0800"},
        Utf8Case{"FourBytes", "\xF0\x9D\x84\x9E", U"\U0001D11E"},
        Utf8Case{"LargestCodePoint", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        Utf8Case{"StrayContinuation", "a\x80" "b", {U'a', R, U'b'}},
        Utf8Case{"TruncatedAtEnd", "a\xE2\x82", {U'a', R}},
        Utf8Case{"TruncatedBeforeAscii", "\xE2\x82" "A", {R, U'A'}},
        Utf8Case{"TruncatedBeforeNewLead", "\xC3\xC3\xA9", {R, U'\u00E9'}},
        Utf8Case{"OverlongTwoBytes", "\xC0\xAF", {R, R}},
        Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", {R, R, R}},
        Utf8Case{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
        Utf8Case{"Surrogate", "\xED\xA0\x80", {R, R, R}},
        Utf8Case{"AboveLargest", "\xF4\x90\x80\x80", {R, R, R, R}},
        Utf8Case{"InvalidLeads", "\xF5\xFE\xFF", {R, R, R}}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine

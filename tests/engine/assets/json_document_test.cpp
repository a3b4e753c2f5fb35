// The content JSON reader: the line of every value, and the limits that keep
// a hostile file from costing unbounded stack, time or memory.
#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/assets/content_error.hpp"
#include "engine/assets/json_document.hpp"
#include "engine/core/errors.hpp"
#include "tests/engine/log/scoped_test_files.hpp"

namespace {

using engine::JsonDocument;

std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonDocumentTest, KeepsTheLineOfEveryValue) {
    const JsonDocument doc = JsonDocument::Parse("{\n  \"a\": 1,\n  \"b\": [\n    true,\n    {\"c\": \"x\"}\n  ]\n}", "doc.json");
    const engine::Json& root = doc.Root();
    EXPECT_EQ(doc.LineOf(root), 1);
    EXPECT_EQ(doc.LineOf(root["a"]), 2);
    EXPECT_EQ(doc.LineOf(root["b"]), 3);
    EXPECT_EQ(doc.LineOf(root["b"][0]), 4);
    EXPECT_EQ(doc.LineOf(root["b"][1]), 5);
    EXPECT_EQ(doc.LineOf(root["b"][1]["c"]), 5);
    EXPECT_EQ(root.dump(), R"({"a":1,"b":[true,{"c":"x"}]})") << "keys keep their order";
}

TEST(JsonDocumentTest, ReadsAWideObjectWhole) {
    // One object with many keys: the reader appends each without searching
    // the ones before it.
    std::string text = "{";
    constexpr int kKeys = 50'000;
    for (int i = 0; i < kKeys; ++i) text += (i ? ",\n\"k" : "\n\"k") + std::to_string(i) + "\": " + std::to_string(i);
    text += "}";
    const JsonDocument doc = JsonDocument::Parse(text, "wide.json");
    ASSERT_EQ(doc.Root().size(), static_cast<std::size_t>(kKeys));
    EXPECT_EQ(doc.Root()["k49999"], 49999);
    EXPECT_EQ(doc.LineOf(doc.Root()["k49999"]), kKeys + 1);
}

TEST(JsonDocumentTest, NestingUpToTheLimitReads) {
    const JsonDocument doc = JsonDocument::Parse(Nested(JsonDocument::kMaxNestingDepth), "deep.json");
    EXPECT_TRUE(doc.Root().is_array());
}

struct BadJson {
    const char* label;
    std::string text;
    int line;
    const char* problem;
};

void PrintTo(const BadJson& bad, std::ostream* os) { *os << bad.label; }

class BadJsonTest : public ::testing::TestWithParam<BadJson> {};

TEST_P(BadJsonTest, IsRefusedNamingTheFileAndLine) {
    const BadJson& bad = GetParam();
    try {
        (void)JsonDocument::Parse(bad.text, "bad.json");
        FAIL() << "read without an error";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.File(), "bad.json");
        EXPECT_EQ(e.Line(), bad.line) << e.what();
        EXPECT_NE(e.Problem().find(bad.problem), std::string::npos) << e.what();
        EXPECT_LT(std::string(e.what()).size(), 400u) << "the message quotes only a little of the file";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadJsonTest,
    ::testing::Values(
        BadJson{"empty", "  \n ", 0, "the file is empty"},
        BadJson{"nested_40000_deep", "{\"objects\":\n" + Nested(40'000) + "}", 2, "nested more than 128 deep"},
        BadJson{"one_level_too_deep", Nested(JsonDocument::kMaxNestingDepth + 1), 1, "nested more than 128 deep"},
        BadJson{"binary_junk", std::string("{\"a\": \"\xff\xfe\x00\x01\", \"b\": 1}", 20), 1, "not valid JSON"},
        BadJson{"nul_bytes", std::string("\x00\x00\x00\x00", 4), 1, "not valid JSON"},
        BadJson{"huge_string", "{\"a\":\n\"" + std::string(JsonDocument::kMaxStringBytes + 1, 'x') + "\"}", 2,
                "a string of 1048577 bytes is longer than the limit"},
        BadJson{"huge_key", "{\n\"" + std::string(JsonDocument::kMaxStringBytes + 1, 'k') + "\": 1}", 2, "a key of"},
        BadJson{"repeated_key", "{\"a\": 1,\n \"a\": 2}", 2, "the key 'a' is written twice"},
        BadJson{"truncated", "{\"a\": [1, 2,\n", 2, "not valid JSON"},
        BadJson{"trailing_text", "{}\n{}", 2, "not valid JSON"},
        BadJson{"number_beyond_a_double", "{\"a\":\n 1e400}", 2, "not valid JSON: number overflow parsing '1e400'"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(JsonDocumentTest, ReadsOnlyABoundedRegularFile) {
    engine::test::TemporaryFolder folder;
    ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero.json");
    // Sparse: larger than the limit without writing it.
    {
        std::ofstream big(folder / "big.json", std::ios::binary);
        big.seekp(static_cast<std::streamoff>(JsonDocument::kMaxFileBytes));
        big.put('}');
    }
    for (const auto& [file, reason] : {std::pair{"fifo.json", "is a FIFO, not a regular file"},
                                       std::pair{"zero.json", "is a character device, not a regular file"},
                                       std::pair{"big.json", "is larger than its limit of 16 MiB"},
                                       std::pair{"missing.json", "does not exist"}}) {
        SCOPED_TRACE(file);
        try {
            (void)JsonDocument::Load((folder / file).string(), file);
            ADD_FAILURE() << "read without an error";
        } catch (const engine::FileSystemError& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
}

} // namespace

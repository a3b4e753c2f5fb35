/*
 * Checks that a comparer singleton can drive a standard hashed set through adapter functors. A
 * case-insensitive comparer makes two spellings collide, so the second insert is refused.
 */
#include "foundation/collections/equality_comparer.hpp"

#include <cctype>
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

namespace {

using veltrane::ComparerEqual;
using veltrane::ComparerHash;

struct IgnoreCase final : veltrane::utilities::EqualityComparerSingleton<IgnoreCase, std::string> {
    static std::string Lower(const std::string& s) {
        std::string out = s;
        // std::tolower is undefined for negative values other than EOF, which a signed char can
        // hold, hence the cast.
        for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }
    bool Equals(const std::string& x, const std::string& y) const override { return Lower(x) == Lower(y); }
    // Hashes the same lowered form that Equals compares, so equal strings always share a hash.
    std::size_t GetHashCode(const std::string& s) const override { return std::hash<std::string>{}(Lower(s)); }
};

TEST(EqualityComparerSingleton, OneInstanceServesContainers) {
    const IgnoreCase& comparer = IgnoreCase::Instance();
    EXPECT_EQ(&comparer, &IgnoreCase::Instance());
    std::unordered_set<std::string, ComparerHash<std::string>, ComparerEqual<std::string>> names(
        0, ComparerHash<std::string>{&comparer}, ComparerEqual<std::string>{&comparer});
    EXPECT_TRUE(names.insert("Crab").second);
    EXPECT_FALSE(names.insert("CRAB").second);
    EXPECT_EQ(names.size(), 1u);
}

} // namespace

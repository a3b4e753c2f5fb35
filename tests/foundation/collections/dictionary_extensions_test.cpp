/*
 * Checks map lookups that insert on a miss, whether the value comes from a factory, a default or a
 * newly made object. They return references into the map, so later calls and direct map access see
 * the same stored value.
 */
#include "foundation/collections/dictionary_extensions.hpp"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include <gtest/gtest.h>

namespace {

namespace de = veltrane::extensions::DictionaryExtensions;

TEST(DictionaryGetOrAdd, CallsTheFactoryOnlyForAMissingKey) {
    std::map<std::string, int> counts{{"crab", 2}};
    int calls = 0;
    const auto factory = [&] {
        ++calls;
        return 10;
    };
    EXPECT_EQ(de::GetOrAdd(counts, "crab", factory), 2);
    EXPECT_EQ(calls, 0);
    int& eel = de::GetOrAdd(counts, "eel", factory);
    EXPECT_EQ(eel, 10);
    EXPECT_EQ(calls, 1);
    eel = 11; // the reference is the stored value
    EXPECT_EQ(counts.at("eel"), 11);
}

TEST(DictionaryGetOrAdd, NullArgumentsNameTheParameterKeyFirst) {
    // Pointer keys can be null, which a string key could not show. The map compares addresses, not
    // text.
    std::unordered_map<const char*, int> byName;
    const char* const crab = "crab";
    const auto paramOf = [&](const char* key, std::function<int()> factory) {
        try {
            de::GetOrAdd(byName, key, factory);
        } catch (const veltrane::ArgumentNullError& e) {
            return e.ParamName();
        }
        return std::string("(no error)");
    };
    // Both arguments are bad here, so the answer "key" shows that the key is checked before the
    // factory.
    EXPECT_EQ(paramOf(nullptr, {}), "key");
    EXPECT_EQ(paramOf(crab, {}), "factory");
    EXPECT_EQ(paramOf(crab, [] { return 1; }), "(no error)");
}

TEST(DictionaryGetOrDefault, StoresTheDefaultForAMissingKey) {
    std::map<int, std::string> names;
    EXPECT_EQ(de::GetOrDefault(names, 4), "");
    // The lookup has a side effect: the empty string is now an entry of the map.
    EXPECT_EQ(names.count(4), 1u);
}

TEST(DictionaryGetOrNew, MakesANewObjectForOwningPointers) {
    struct Tally {
        int value = 3;
    };
    std::map<int, std::unique_ptr<Tally>> tallies;
    auto& made = de::GetOrNew(tallies, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->value, 3);
    EXPECT_EQ(de::GetOrNew(tallies, 1).get(), made.get());

    std::map<int, std::shared_ptr<Tally>> shared;
    // Unlike GetOrNew, this form stores the pointer type's own default, a null pointer, and
    // creates no Tally.
    EXPECT_EQ(de::GetOrDefault(shared, 2), nullptr);
}

} // namespace

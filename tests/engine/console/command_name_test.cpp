// The naming rule: prefixes of the enclosing sets first, each ending in one
// dot, the empty prefix as a lone dot, no prefix adding nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/console/command_name.hpp"
#include "engine/console/command_registry.hpp"

namespace {

using engine::console::CommandSetBuilder;
using engine::console::FullCommandName;

// The prefixes run from the outermost set inwards. A std::nullopt entry stands for a set that
// declares no prefix at all, which is not the same as one that declares an empty string.
struct NameCase {
    std::vector<std::optional<std::string>> prefixes;
    std::string name;
    std::string expected;
};

TEST(CommandNameTest, JoinsPrefixesOutermostFirst) {
    // The pair that matters most is std::nullopt against "": {"Graphics", nullopt} with "Vsync"
    // gives "Graphics.Vsync", while {"Outer", ""} with "X" gives "Outer." plus a lone dot plus
    // "X", so "Outer..X". "Graphics." already ends in a dot and does not get a second one.
    const std::vector<NameCase> cases = {
        {{"Graphics", "Rendering"}, "PixelLightCount", "Graphics.Rendering.PixelLightCount"},
        {{"Graphics.", "Rendering"}, "X", "Graphics.Rendering.X"},
        {{""}, "Passcode", ".Passcode"},
        {{std::nullopt}, "Help", "Help"},
        {{}, "Help", "Help"},
        {{std::nullopt, "Debug"}, "IsDebug", "Debug.IsDebug"},
        {{"Graphics", std::nullopt}, "Vsync", "Graphics.Vsync"},
        {{"Outer", ""}, "X", "Outer..X"},
        {{"", "Inner"}, "X", ".Inner.X"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(FullCommandName(c.prefixes, c.name), c.expected) << c.expected;
}

// Sets nested three deep, one of them without a prefix.
struct OuterSet {
    static int Value() { return 1; }
    static void DescribeCommands(CommandSetBuilder<OuterSet>& c) { c.Prefix("Outer").Method("Value", &OuterSet::Value); }
};
// Declares no prefix, so it only passes the prefix of OuterSet on to the sets inside it.
struct PlainSet {
    static int Value() { return 2; }
    static void DescribeCommands(CommandSetBuilder<PlainSet>& c) { c.EnclosedBy<OuterSet>().Method("Value", &PlainSet::Value); }
};
struct InnerSet {
    static int Value() { return 3; }
    static void DescribeCommands(CommandSetBuilder<InnerSet>& c) {
        c.Prefix("Inner").EnclosedBy<PlainSet>().Method("Value", &InnerSet::Value);
    }
};
struct DotSet {
    static int Value() { return 4; }
    static void DescribeCommands(CommandSetBuilder<DotSet>& c) { c.Prefix("").Method("Value", &DotSet::Value); }
};

TEST(CommandNameTest, RegistryNamesNestedAndEmptyPrefixedSets) {
    engine::console::CommandRegistry registry;
    // InnerSet comes before the set that encloses it, and PlainSet is not registered at all. The
    // full name therefore has to come from the types given to EnclosedBy, not from what the
    // registry already holds.
    registry.Register<InnerSet>();
    registry.Register<OuterSet>();
    registry.Register<DotSet>();
    // The names come back sorted, not in the order of registration: '.' sorts before 'O', and
    // "Inner" before "Value".
    EXPECT_EQ(registry.Names(), (std::vector<std::string>{".Value", "Outer.Inner.Value", "Outer.Value"}));
}

} // namespace

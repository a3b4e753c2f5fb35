// The exhibit's start-up switches: every "--" switch is known or refused by
// name, values are checked, the layers' single-dash switches pass through,
// and --help lists every switch on a line of its own.
#include "launch_options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using coralind::LaunchOptions;
using coralind::ReadLaunchOptions;

LaunchOptions Read(std::vector<std::string> switches) {
    switches.insert(switches.begin(), "coralind");
    return ReadLaunchOptions(switches);
}

TEST(LaunchOptionsTest, ReadsEverySwitchAndItsValue) {
    const LaunchOptions o = Read({"--headless", "--frames", "30", "--turns", "0", "--seed", "-5756", "--autoplay",
                                  "--exhibit", "--content", "/srv/reef", "--screenshot", "shot.png"});
    EXPECT_TRUE(o.problems.empty()) << o.problems.front();
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.turns, 0);
    EXPECT_EQ(o.seed, -5756);
    EXPECT_TRUE(o.autoplay);
    EXPECT_TRUE(o.exhibit);
    EXPECT_EQ(o.content, std::filesystem::path("/srv/reef"));
    EXPECT_EQ(o.screenshot, std::filesystem::path("shot.png"));
    EXPECT_FALSE(o.help);
    EXPECT_FALSE(o.version);
}

TEST(LaunchOptionsTest, HelpAndVersionAreSwitches) {
    EXPECT_TRUE(Read({"--help"}).help);
    EXPECT_TRUE(Read({"--version"}).version);
    EXPECT_TRUE(Read({"--help"}).problems.empty());
}

TEST(LaunchOptionsTest, TheLayersSingleDashSwitchesAndTheirValuesPassThrough) {
    const LaunchOptions o = Read({"-Exec", ".EnqueueCard Lobster", ".HealthLossPerTurn 2", "-ExecConfig", "{Root}/x.cfg",
                                  "-screen-x", "-100", "-tuioPort", "3333", "--headless"});
    EXPECT_TRUE(o.problems.empty()) << o.problems.front();
    EXPECT_TRUE(o.headless);
}

TEST(LaunchOptionsTest, AWrongSwitchIsAProblemThatNamesIt) {
    struct Case {
        std::vector<std::string> switches;
        std::string problem;
    };
    const Case cases[] = {
        {{"--bogus"}, "Unknown switch '--bogus' (coralind --help lists them)"},
        {{"--Headless"}, "Unknown switch '--Headless' (coralind --help lists them)"},
        {{"--frames=30"}, "Unknown switch '--frames=30' (coralind --help lists them)"},
        {{"--"}, "Unknown switch '--' (coralind --help lists them)"},
        {{"--frames"}, "--frames needs a value (N)"},
        {{"--content", "--headless"}, "--content needs a value (DIR)"},
        {{"--frames", "-1"}, "--frames expects a whole number of 0 or more, got '-1'"},
        {{"--frames", "12abc"}, "--frames expects a whole number of 0 or more, got '12abc'"},
        {{"--turns", "99999999999999999999"}, "--turns expects a whole number of 0 or more, got '99999999999999999999'"},
        {{"--seed", "2147483648"}, "--seed expects a whole number that fits 32 bits, got '2147483648'"},
        {{"--seed", ""}, "--seed expects a whole number that fits 32 bits, got ''"},
    };
    for (const Case& c : cases) {
        const LaunchOptions o = Read(c.switches);
        ASSERT_EQ(o.problems.size(), 1u) << c.switches.front();
        EXPECT_EQ(o.problems.front(), c.problem);
    }
    const LaunchOptions two = Read({"--one", "--headless", "--two"});
    EXPECT_EQ(two.problems.size(), 2u) << "every wrong switch is named, not only the first";
    EXPECT_TRUE(two.headless);
}

TEST(LaunchOptionsTest, HelpListsEverySwitchOnALineOfItsOwn) {
    const std::string help = coralind::HelpText("coralind");
    EXPECT_TRUE(help.starts_with("Usage: coralind [switches]\n"));
    // The line that starts with the switch and its value, or "".
    const auto lineOf = [&](const coralind::SwitchInfo& s) -> std::string {
        const std::string usage = s.value.empty() ? std::string(s.name) : std::string(s.name) + " " + std::string(s.value);
        const std::size_t at = help.find("\n  " + usage + " ");
        if (at == std::string::npos) return {};
        return help.substr(at + 1, help.find('\n', at + 1) - at - 1);
    };
    for (const coralind::ExhibitSwitch& s : coralind::kSwitches)
        EXPECT_TRUE(lineOf(s.info).ends_with(s.info.description)) << s.info.name;
    for (const coralind::SwitchInfo& s : coralind::LayerSwitches())
        EXPECT_TRUE(lineOf(s).ends_with(s.description)) << s.name;
    EXPECT_NE(help.find("-ExecConfig FILE"), std::string::npos);
    EXPECT_NE(help.find("-screen-fullscreenMode N"), std::string::npos);
}

TEST(LaunchOptionsTest, TheVersionNamesTheProgram) {
    EXPECT_TRUE(coralind::VersionText().starts_with("coralind ")) << coralind::VersionText();
    EXPECT_GT(coralind::VersionText().size(), std::string("coralind ").size());
}

} // namespace

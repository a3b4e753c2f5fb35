// The exhibit refuses to start, saying why, when its content could never
// play a game: no font to draw any text with, no card to draw.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/content_error.hpp"
#include "engine/core/errors.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "game/exhibit.hpp"
#include "moved_preferences.hpp"

namespace {

struct StartCase {
    const char* label;
    // Card files written into an otherwise empty content folder (name, text).
    std::vector<std::pair<std::string, std::string>> files;
    bool noFonts = false;
    std::vector<std::string> expected; // each appears in the error
};

void PrintTo(const StartCase& start, std::ostream* os) { *os << start.label; }

class ExhibitStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(ExhibitStartTest, IsRefusedWithTheRootCause) {
    engine::test::TemporaryFolder home;
    const game_test::MovedPreferences preferences(home / "preferences.json");
    engine::test::TemporaryFolder content;
    std::filesystem::create_directories(content / "cards");
    for (const auto& [name, text] : GetParam().files) content.Write(name, text);

    project::ExhibitOptions options;
    options.content = content.Path();
    options.terminalConsole = false;
    if (GetParam().noFonts) {
        options.content = CORALIND_CONTENT_DIR;
        options.fonts.systemDirectories.clear();
    }
    try {
        project::Exhibit exhibit(options);
        FAIL() << "the exhibit started";
    } catch (const engine::Error& e) {
        for (const std::string& part : GetParam().expected) EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExhibitStartTest,
    ::testing::Values(
        StartCase{"no_cards", {}, false, {"the deck would be empty", "the content holds no card"}},
        StartCase{"every_card_at_abundance_zero",
              {{"cards/storm.asset.json", R"({"type": "Event", "name": "Storm", "fields": {"InitialAbundance": 0}})"},
               {"cards/calm.asset.json", R"({"type": "Event", "name": "Calm", "fields": {"InitialAbundance": 0}})"}},
              false,
              {"every card has an InitialAbundance of 0", "Calm (cards/calm.asset.json)", "Storm (cards/storm.asset.json)"}},
        StartCase{"the_only_card_refused",
              {{"cards/storm.asset.json", R"({"type": "Event", "name": "Storm", "fields": {"InitialAbundance": -3}})"}}, false,
              {"the content holds no card", "1 content files were left out", "cards/storm.asset.json"}},
        StartCase{"no_fonts", {}, true, {"DejaVuSans.ttf", "font file not found", "fonts-dejavu-core"}}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace

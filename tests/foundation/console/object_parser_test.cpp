// Asset arguments come from the catalogue by exact name, and a name that
// matches nothing fails the command instead of running it without one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console_fixture.hpp"
#include "engine/assets/asset_library.hpp"
#include "foundation/assets/standalone_asset_database_v2.hpp"

namespace {

using console_test::ConsoleFixture;
using veltrane::extensions::inspector::StandaloneAssetDatabaseV2;

class Shell final : public engine::Asset {
    ENGINE_OBJECT(Shell, engine::Asset)
};

// Take uses the pointer without checking it, so it relies on the parser to fail the command when
// no asset matches. The names go into a static list, which the test fixture clears.
struct Collector {
    static inline std::vector<std::string> taken;
    static void Take(Shell* shell) { taken.push_back(shell->GetName()); }
    static void DescribeCommands(engine::console::CommandSetBuilder<Collector>& c) {
        c.Prefix("Collector").Method("Take", &Collector::Take, {"shell"});
    }
};

class ObjectParserTest : public ConsoleFixture {
protected:
    ObjectParserTest() {
        StandaloneAssetDatabaseV2::CatalogueType<Shell>();
        // Two names differ only in case, so a search that ignored case could not tell them apart.
        for (const char* name : {"Conch", "conch", "Cowrie"}) {
            auto shell = std::make_unique<Shell>();
            shell->SetName(name);
            library.Add(std::move(shell));
        }
        StandaloneAssetDatabaseV2::SetInstance(StandaloneAssetDatabaseV2::Build(library));
        console.Register<Collector>();
        Collector::taken.clear();
    }
    // The catalogue instance is static and was built from library, a member that is destroyed
    // after this body has run. Resetting it here keeps it from outliving those assets.
    ~ObjectParserTest() override { StandaloneAssetDatabaseV2::ResetInstance(); }

    engine::AssetLibrary library;
};

TEST_F(ObjectParserTest, FindsTheAssetByExactNameQuotesStripped) {
    console.Execute("Collector.Take conch");
    // Two layers of quotes: the single ones delimit the console argument, and the double ones that
    // remain are stripped before the name is compared.
    console.Execute("Collector.Take '\"Cowrie\"'");
    EXPECT_EQ(Collector::taken, (std::vector<std::string>{"conch", "Cowrie"}));
}

TEST_F(ObjectParserTest, NoMatchFailsTheCommand) {
    // CONCH differs from the catalogued names only in case and still does not match; Take is never
    // called.
    EXPECT_THROW(console.Execute("Collector.Take CONCH"), engine::console::CommandArgumentError);
    EXPECT_TRUE(Collector::taken.empty());
    EXPECT_TRUE(log->Contains("No Shell with name \"CONCH\" in search mode \"Matches\" could be found", engine::LogLevel::Error));
}

} // namespace

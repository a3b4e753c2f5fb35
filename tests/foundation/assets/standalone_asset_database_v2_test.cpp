// The asset catalogue over a small content folder: stored lists, the name
// filter, GUID look-ups, the log listings, and how the catalogue is loaded.
#include "foundation/assets/standalone_asset_database_v2.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log/capture_log_sink.hpp"
#include "foundation/errors.hpp"
#include "reef_assets.hpp"

namespace {

using veltrane::SearchType;
using veltrane::extensions::inspector::GlobalConfig::SetResources;
using Catalogue = veltrane::extensions::inspector::StandaloneAssetDatabaseV2;
using namespace reef_test;

// Covers the catalogue from look-up to lifetime. The static calls go through one shared catalogue,
// collected from the library that SetUp installs as the resources; an empty search term yields its
// stored lists and other terms yield filtered ones. Types must be registered before the folder is
// loaded, and the library must outlive its use as resources, so TearDown clears them before the
// members are destroyed.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterReefTypes();
        folder.WriteReef();
        library = folder.Load();
        SetResources(library.get());
    }
    void TearDown() override { SetResources(nullptr); }

    ContentFolder folder;
    std::unique_ptr<engine::AssetLibrary> library;
};

TEST_F(CatalogueTest, EmptyTermGivesTheStoredListOfEveryCardInCatalogueOrder) {
    const auto all = Catalogue::GetAll<ReefCard>();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(NamesOf(*all), (std::vector<std::string>{"Shore Crab", "Storm", "crab larva", "Hermit crab"}))
        << "creatures and events alike, in the order of their files";
    // Pointer equality matters: callers may fetch the whole list repeatedly without a new one
    // being built.
    EXPECT_EQ(Catalogue::GetAll<ReefCard>().get(), all.get()) << "the same list object on every call";
    // An empty term skips the filter whatever the search mode, so even Regex returns the stored
    // object.
    EXPECT_EQ(Catalogue::GetAll<ReefCard>("", SearchType::Regex, false).get(), all.get());
}

// One row of the filter table: the three search arguments and the names that should pass, in
// catalogue order.
struct FilterCase {
    const char* term;
    SearchType type;
    bool ignoreCase;
    std::vector<std::string> expected;
};

TEST_F(CatalogueTest, NonEmptyTermFiltersNamesIntoANewList) {
    // The crab rows show the effect of case: ignoring it gives three names, while respecting it
    // drops "Shore Crab", whose capital C does not match. "Crab" as a regular expression finds
    // only that name even with ignoreCase set. "^crab" is anchored, so "Hermit crab" fails
    // although it contains the word.
    const FilterCase cases[] = {
        {"crab", SearchType::Contains, true, {"Shore Crab", "crab larva", "Hermit crab"}},
        {"crab", SearchType::Contains, false, {"crab larva", "Hermit crab"}},
        {"Crab", SearchType::Regex, true, {"Shore Crab"}}, // a regular expression ignores ignoreCase
        {"^crab", SearchType::Regex, false, {"crab larva"}},
        {"storm", SearchType::Matches, true, {"Storm"}},
        {"storm", SearchType::Matches, false, {}},
        {"HERMIT", SearchType::StartsWith, true, {"Hermit crab"}},
        {"CRAB", SearchType::EndsWith, true, {"Shore Crab", "Hermit crab"}},
    };
    const auto stored = Catalogue::GetAll<ReefCard>();
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.term << "\" " << engine::EnumName(c.type) << " ignoreCase " << c.ignoreCase);
        const auto found = Catalogue::GetAll<ReefCard>(c.term, c.type, c.ignoreCase);
        ASSERT_NE(found, nullptr) << "a catalogued type gives a list, empty when nothing passes";
        // A filtered result is a separate list, so the stored one cannot be altered through it.
        EXPECT_NE(found.get(), stored.get());
        EXPECT_EQ(NamesOf(*found), c.expected);
    }
    EXPECT_EQ(stored->size(), 4u) << "filtering leaves the stored list alone";
}

TEST_F(CatalogueTest, InvalidRegularExpressionThrowsNamingTheTerm) {
    // An unclosed group cannot be compiled as a pattern; the caller sees the library's own error
    // type carrying the parameter name, not a standard regex exception.
    try {
        (void)Catalogue::GetAll<ReefCard>("(", SearchType::Regex);
        FAIL() << "no error";
    } catch (const veltrane::ArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "searchTerm");
    }
}

TEST_F(CatalogueTest, GetReturnsTheFirstMatchOrLogsWhyNot) {
    engine::LogCapture log;
    // First means first in catalogue order: ignoring case that is "Shore Crab", and respecting it
    // the search moves on to "crab larva".
    EXPECT_EQ(Catalogue::Get<ReefCard>("crab")->GetName(), "Shore Crab");
    EXPECT_EQ(Catalogue::Get<ReefCard>("crab", SearchType::Contains, false)->GetName(), "crab larva");
    EXPECT_EQ(Catalogue::Get<ReefCard>()->GetName(), "Shore Crab") << "an empty term accepts every name";
    // Successful look-ups stay silent, which also lets the next check expect exactly one entry.
    EXPECT_EQ(log->Size(), 0u);

    // "storm" differs from "Storm" only in case, so an exact match that respects case finds
    // nothing, returns null and logs one error.
    EXPECT_EQ(Catalogue::Get<ReefCard>("storm", SearchType::Matches, false), nullptr);
    const auto entries = log->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, engine::LogLevel::Error);
    EXPECT_EQ(entries[0].message, "No ReefCard with name \"storm\" in search mode \"Matches\" could be found");
}

TEST_F(CatalogueTest, UncataloguedTypesFindNothing) {
    engine::LogCapture log;
    // Null means the type has no list at all, unlike the empty list a catalogued type gives when
    // nothing passes.
    EXPECT_EQ(Catalogue::GetAll<StrayAsset>(), nullptr);
    EXPECT_EQ(Catalogue::GetAll<ReefAnimal>(), nullptr) << "a subclass of a catalogued type has no list of its own";
    EXPECT_EQ(Catalogue::Get<StrayAsset>("Lost"), nullptr);
    EXPECT_TRUE(log->Contains("No StrayAsset with name \"Lost\" in search mode \"Contains\" could be found",
                              engine::LogLevel::Error));
    // Starting from a real asset proves that a failed look-up clears the output and does not leave
    // the old value behind.
    StrayAsset* value = library->Find<StrayAsset>("Lost"); // overwritten by the look-up
    ASSERT_NE(value, nullptr);
    EXPECT_FALSE(Catalogue::TryGetByGuid("guid-lost", value));
    EXPECT_EQ(value, nullptr);
}

TEST_F(CatalogueTest, GuidLookUpsAreExactAndCaseSensitive) {
    ReefCard* found = nullptr;
    ASSERT_TRUE(Catalogue::TryGetByGuid("guid-storm", found));
    EXPECT_EQ(found->GetName(), "Storm");
    EXPECT_FALSE(Catalogue::TryGetByGuid("GUID-STORM", found));
    // The pointer still held the Storm card from the successful call, so null here shows it was
    // reset.
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(Catalogue::GetByGuid<ReefCard>("Guid-Hermit")->GetName(), "Hermit crab");
    // The stored GUID is "Guid-Hermit"; differing only in its capitals is enough to miss.
    EXPECT_EQ(Catalogue::GetByGuid<ReefCard>("guid-hermit"), nullptr);
    EXPECT_EQ(Catalogue::GetByGuid<ReefCard>(""), nullptr);
}

TEST_F(CatalogueTest, GuidIsTheAssetsOwnGuid) {
    ReefCard* crab = Catalogue::GetByGuid<ReefCard>("guid-shore-crab");
    ASSERT_NE(crab, nullptr);
    veltrane::extensions::inspector::IGuid& withGuid = *crab;
    // The interface and the asset base must return the same object, so a GUID changed through one
    // is seen through the other.
    EXPECT_EQ(&withGuid.Guid(), &static_cast<engine::Asset&>(*crab).Guid()) << "one GUID, not a copy";
}

// Keeps only the text of the captured entries, in the order logged, so that whole listings can be
// compared at once.
std::vector<std::string> Messages(const engine::LogCapture& log) {
    std::vector<std::string> messages;
    for (const auto& entry : log->Entries()) messages.push_back(entry.message);
    return messages;
}

TEST_F(CatalogueTest, ListWritesTheSummaryThenEachAsset) {
    engine::LogCapture log;
    Catalogue::List<ReefCard>("crab");
    Catalogue::List<ReefPreset>();
    // Indices count within the result and not within the catalogue: "crab larva" is third among
    // the cards but [1] here, because Storm was filtered out.
    EXPECT_EQ(Messages(log), (std::vector<std::string>{
                                 "3 result/s found with search Contains \"crab\"",
                                 "[0] guid-shore-crab Shore Crab",
                                 "[1] guid-crab-larva crab larva",
                                 "[2] Guid-Hermit Hermit crab",
                                 "1 result/s found with search Contains \"\"",
                                 "[0] Fade", // without IGuid, no GUID is shown
                             }));
}

TEST_F(CatalogueTest, ListOverAnUncataloguedTypeWritesOnlyTheSummary) {
    engine::LogCapture log;
    Catalogue::List<StrayAsset>();
    // The missing list is counted as zero results and nothing is logged as an error, unlike Get on
    // the same type.
    EXPECT_EQ(Messages(log), (std::vector<std::string>{"0 result/s found with search Contains \"\""}));
}

TEST_F(CatalogueTest, ListAllWritesEveryEntryWithItsFullTypeName) {
    engine::LogCapture log;
    Catalogue::ListAll();
    const auto messages = Messages(log);
    // Searching for the heading avoids relying on its position, since other catalogued types may
    // be listed before the cards.
    const auto cards = std::find(messages.begin(), messages.end(), "(4) reef_test::ReefCard");
    ASSERT_NE(cards, messages.end());
    // Seven lines are read from here: the card heading, its four assets, the preset heading and
    // its one asset. The check must stop the test before the indexing below runs past the end.
    ASSERT_GE(messages.end() - cards, 7);
    // The brackets show each asset's own class, while the heading shows the type it is catalogued
    // under.
    EXPECT_EQ(std::vector<std::string>(cards + 1, cards + 5),
              (std::vector<std::string>{"    [0] Shore Crab (ReefAnimal)", "    [1] Storm (ReefEvent)",
                                        "    [2] crab larva (ReefAnimal)", "    [3] Hermit crab (ReefAnimal)"}));
    EXPECT_EQ(cards[5], "(1) reef_test::ReefPreset");
    EXPECT_EQ(cards[6], "    [0] Fade (ReefPreset)");
}

// Kept out of RegisterReefTypes so that a test can catalogue it after the catalogue is already in
// use.
class LateAsset final : public engine::Asset {
    ENGINE_OBJECT(LateAsset, engine::Asset)
};

TEST_F(CatalogueTest, LoadedOnceFromTheResourcesAndForgottenWithThem) {
    auto late = std::make_unique<LateAsset>();
    late->SetName("Latecomer");
    // Added before the catalogue is first used, so the asset is in the resources although its type
    // is not yet catalogued.
    library->Add(std::move(late));
    Catalogue& first = Catalogue::Instance();
    EXPECT_EQ(&Catalogue::Instance(), &first);
    // The two sequences must stay the same length.
    EXPECT_EQ(first.Assets().size(), first.SaveTypes().size());

    // A type catalogued after the first use still reaches the live catalogue.
    Catalogue::CatalogueType<LateAsset>();
    ASSERT_NE(Catalogue::GetAll<LateAsset>(), nullptr);
    EXPECT_EQ(NamesOf(*Catalogue::GetAll<LateAsset>()), std::vector<std::string>{"Latecomer"});

    // New resources: the catalogue is collected anew from them.
    engine::AssetLibrary other;
    auto crab = std::make_unique<ReefAnimal>();
    crab->SetName("Spider crab");
    other.Add(std::move(crab));
    // Replacing the resources drops the old catalogue, so the four cards from the folder are gone
    // and only the new one is found.
    SetResources(&other);
    EXPECT_EQ(NamesOf(*Catalogue::GetAll<ReefCard>()), std::vector<std::string>{"Spider crab"});
    EXPECT_EQ(Catalogue::GetAll<LateAsset>()->size(), 0u) << "still catalogued, with no assets here";
    // Cleared while the local library still exists, because the catalogue's lists point to assets
    // that it owns.
    SetResources(nullptr);
    EXPECT_EQ(Catalogue::GetAll<ReefCard>(), nullptr) << "without resources the catalogue is empty";
}

TEST_F(CatalogueTest, ABuiltCatalogueCanBeInstalledInItsPlace) {
    engine::AssetLibrary own;
    auto event = std::make_unique<ReefEvent>();
    event->SetName("Heatwave");
    own.Add(std::move(event));
    // Build reads the library it is given and leaves the global resources alone, which is why
    // resetting afterwards brings back the four cards.
    Catalogue::SetInstance(Catalogue::Build(own));
    EXPECT_EQ(NamesOf(*Catalogue::GetAll<ReefCard>()), std::vector<std::string>{"Heatwave"});
    // Reset before the local library ends, since the installed catalogue points into it.
    Catalogue::ResetInstance();
    EXPECT_EQ(Catalogue::GetAll<ReefCard>()->size(), 4u) << "back to the resources";
}

} // namespace

// Asset types and a content folder for the catalogue's tests: a few cards
// (creatures and an event), a shared preset, and an asset of a type that is
// never catalogued. Types live in a named namespace because several test
// files share them and the type registry refuses two types of one name.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_library.hpp"
#include "engine/core/engine_types.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "engine/core/type_registry.hpp"
#include "foundation/assets/configurable_asset.hpp"
#include "foundation/assets/guid_asset.hpp"
#include "foundation/assets/register_asset_types.hpp"
#include "foundation/assets/scene_field.hpp"
#include "foundation/assets/standalone_asset_database_v2.hpp"

namespace reef_test {

class ReefCard : public veltrane::extensions::inspector::GuidAsset {
    ENGINE_OBJECT(ReefCard, veltrane::extensions::inspector::GuidAsset)
};
class ReefAnimal final : public ReefCard {
    ENGINE_OBJECT(ReefAnimal, ReefCard)
};
class ReefEvent final : public ReefCard {
    ENGINE_OBJECT(ReefEvent, ReefCard)
};
class StrayAsset final : public veltrane::extensions::inspector::GuidAsset {
    ENGINE_OBJECT(StrayAsset, veltrane::extensions::inspector::GuidAsset)
};

struct FadeRecord : veltrane::configurable::IConfig<FadeRecord> {
    static constexpr std::string_view TypeName = "FadeRecord";
    float Duration = 1.0f;
    [[nodiscard]] const FadeRecord& GetConfig() const override { return *this; }
    static void Describe(engine::TypeBuilder<FadeRecord>& t) { t.Field("Duration", &FadeRecord::Duration); }
};

// A shared preset: a plain asset, without IGuid.
class ReefPreset final : public veltrane::configurable::ConfigurableAsset<FadeRecord> {
    ENGINE_OBJECT(ReefPreset, veltrane::configurable::ConfigurableAsset<FadeRecord>)
};

struct ReefPresetContainer : veltrane::configurable::ConfigurableAssetContainer<ReefPreset, FadeRecord>,
                             veltrane::configurable::IConfig<FadeRecord> {
    static constexpr std::string_view TypeName = "ReefPresetContainer";
    [[nodiscard]] const FadeRecord& GetConfig() const override { return ConfigurableAssetContainer::GetConfig(); }
};

// Holds the value kinds that files carry: a preset by reference and scenes.
class ReefDirector final : public engine::Asset {
    ENGINE_OBJECT(ReefDirector, engine::Asset)

public:
    ReefPresetContainer Fade;
    std::vector<veltrane::attributes::SceneField> Scenes;
    static void Describe(engine::TypeBuilder<ReefDirector>& t) {
        t.Field("Fade", &ReefDirector::Fade).Field("Scenes", &ReefDirector::Scenes);
    }
};

inline void RegisterReefTypes() {
    engine::RegisterEngineTypes();
    veltrane::RegisterAssetTypes();
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<ReefCard>("reef_test");
    registry.Register<ReefAnimal>("reef_test");
    registry.Register<ReefEvent>("reef_test");
    registry.Register<StrayAsset>("reef_test");
    registry.Register<ReefPreset>("reef_test");
    registry.Register<ReefDirector>("reef_test");
    veltrane::extensions::inspector::StandaloneAssetDatabaseV2::CatalogueType<ReefCard>();
    veltrane::extensions::inspector::StandaloneAssetDatabaseV2::CatalogueType<ReefPreset>();
}

// A content folder of its own for each test, removed afterwards.
class ContentFolder : public engine::test::TemporaryFolder {
public:
    // Writes the standard reef: load order follows the paths.
    void WriteReef() const {
        Write("cards/a_shore_crab.asset.json", R"({"type": "ReefAnimal", "guid": "guid-shore-crab", "name": "Shore Crab"})");
        Write("cards/b_storm.asset.json", R"({"type": "ReefEvent", "guid": "guid-storm", "name": "Storm"})");
        Write("cards/c_crab_larva.asset.json", R"({"type": "ReefAnimal", "guid": "guid-crab-larva", "name": "crab larva"})");
        Write("cards/d_hermit_crab.asset.json", R"({"type": "ReefAnimal", "guid": "Guid-Hermit", "name": "Hermit crab"})");
        Write("presets/fade.asset.json", R"({"type": "ReefPreset", "guid": "guid-fade", "name": "Fade",
                                             "fields": {"Config": {"Duration": 2.5}}})");
        Write("stray/lost.asset.json", R"({"type": "StrayAsset", "guid": "guid-lost", "name": "Lost"})");
    }

    // Loads the folder into a new library; any file left out fails the test.
    [[nodiscard]] std::unique_ptr<engine::AssetLibrary> Load() const {
        auto library = std::make_unique<engine::AssetLibrary>();
        const auto report = library->LoadDirectory(Path());
        for (const auto& error : report.errors) ADD_FAILURE() << error;
        return library;
    }
};

// The names of a list of assets, in order.
template <class T>
std::vector<std::string> NamesOf(const std::vector<T*>& assets) {
    std::vector<std::string> names;
    for (const T* asset : assets) names.push_back(asset->GetName());
    return names;
}

} // namespace reef_test

// The asset catalogue: for each catalogued type, every asset of that type in
// a fixed order, so the game can ask for "all cards" or one asset by name or
// GUID without searching the content itself.
//
// Which types are catalogued is decided in code, once, at start-up, before
// the catalogue is first used (a type registered later is still collected
// into the catalogue already loaded):
//   StandaloneAssetDatabaseV2::CatalogueType<project::cards::Card>();
// The catalogue itself is a global configuration (serialized_global_config.hpp):
// on first use it is collected from the resources library, every catalogued
// type with the assets that are of that type (subclasses included), in the
// library's load order, which is the order of the content files' paths.
// Tests build one from their own library and install it:
//   StandaloneAssetDatabaseV2::SetInstance(StandaloneAssetDatabaseV2::Build(library));
//
// Look-ups are static and read the installed catalogue. The stored list of T
// is the one filed under exactly T: asking for a base or a subclass of a
// catalogued type finds nothing unless that type is catalogued too.
//
//   GetAll<T>(term, type, ignoreCase)  every asset of T whose name passes the
//                                      filter; an empty term gives the stored
//                                      list itself (the same object on every
//                                      call); null when T is not catalogued
//   Get<T>(...)                        the first that passes, or null with an
//                                      error line in the log
//   TryGetByGuid<T> / GetByGuid<T>     the first whose GUID is exactly `guid`
//   List<T>(...) / ListAll()           the same as lines in the log
//
// Names are filtered by a NameFilter (foundation/text/name_filter.hpp)
// built once per search: an invalid regular expression or an unknown search
// type throws from there. Nothing here
// throws for a missing asset; callers check for null.
//
// The catalogue holds plain pointers into the library it was collected
// from, which must outlive it (GlobalConfig::SetResources forgets it).
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/asset_library.hpp"
#include "engine/core/type_info.hpp"
#include "foundation/assets/guid_asset.hpp"
#include "foundation/assets/serialized_global_config.hpp"
#include "foundation/text/name_filter.hpp"
#include "foundation/text/search_type.hpp"

namespace veltrane::extensions::inspector {

class StandaloneAssetDatabaseV2 final : public SerializedGlobalConfig<StandaloneAssetDatabaseV2> {
    ENGINE_OBJECT(StandaloneAssetDatabaseV2, SerializedGlobalConfig<StandaloneAssetDatabaseV2>)

public:
    // Every asset filed under one type, in catalogue order.
    struct Entry {
        const engine::TypeInfo* type = nullptr;
        std::vector<engine::Asset*> assets;
        // The same assets as a std::vector<T*> for the catalogued T: the list
        // GetAll<T> hands out.
        std::shared_ptr<const void> typedAssets;
    };

    // An editor-side switch kept with the asset; nothing reads it at run time.
    bool Log = false;

    StandaloneAssetDatabaseV2() = default;

    // Adds T to the catalogued types; registering it again does nothing.
    template <class T>
    static void CatalogueType();
    // A catalogue of every catalogued type, collected from `library`.
    [[nodiscard]] static std::unique_ptr<StandaloneAssetDatabaseV2> Build(const engine::AssetLibrary& library);

    // The entries in the order their types were catalogued.
    [[nodiscard]] const std::vector<Entry>& Assets() const noexcept { return entries_; }
    // The types this catalogue was collected for.
    [[nodiscard]] std::vector<const engine::TypeInfo*> SaveTypes() const;

    // --- look-ups by C++ type ---------------------------------------------------------

    template <class T>
    [[nodiscard]] static std::shared_ptr<const std::vector<T*>> GetAll(std::string_view searchTerm = {},
                                                                      SearchType searchType = SearchType::Contains,
                                                                      bool ignoreCase = true);
    template <class T>
    [[nodiscard]] static T* Get(std::string_view searchTerm = {}, SearchType searchType = SearchType::Contains,
                                bool ignoreCase = true) {
        return static_cast<T*>(Get(engine::TypeOf<T>(), searchTerm, searchType, ignoreCase));
    }
    template <class T>
    static bool TryGetByGuid(std::string_view guid, T*& value) {
        static_assert(std::is_base_of_v<IGuid, T>, "look-ups by GUID need a type that implements IGuid");
        value = static_cast<T*>(GetByGuid(engine::TypeOf<T>(), guid));
        return value != nullptr;
    }
    template <class T>
    [[nodiscard]] static T* GetByGuid(std::string_view guid) {
        T* value = nullptr;
        TryGetByGuid(guid, value);
        return value;
    }
    template <class T>
    static void List(std::string_view searchTerm = {}, SearchType searchType = SearchType::Contains, bool ignoreCase = true) {
        List(engine::TypeOf<T>(), searchTerm, searchType, ignoreCase);
    }
    // Every entry: "(count) full type name", then "    [index] asset" per asset.
    static void ListAll();

    // --- the same by type description (developer console) --------------------------

    // A new list even for an empty term; nullopt when the type is not catalogued.
    [[nodiscard]] static std::optional<std::vector<engine::Asset*>> GetAll(const engine::TypeInfo& type,
                                                                           std::string_view searchTerm = {},
                                                                           SearchType searchType = SearchType::Contains,
                                                                           bool ignoreCase = true);
    [[nodiscard]] static engine::Asset* Get(const engine::TypeInfo& type, std::string_view searchTerm = {},
                                            SearchType searchType = SearchType::Contains, bool ignoreCase = true);
    // Only assets that implement IGuid can match.
    [[nodiscard]] static engine::Asset* GetByGuid(const engine::TypeInfo& type, std::string_view guid);
    // "count result/s found with search type \"term\"", then one line per
    // asset: "[index] guid name", or "[index] name" without IGuid.
    static void List(const engine::TypeInfo& type, std::string_view searchTerm = {},
                     SearchType searchType = SearchType::Contains, bool ignoreCase = true);

    static void Describe(engine::TypeBuilder<StandaloneAssetDatabaseV2>& t);

protected:
    void OnGlobalConfigLoaded(const engine::AssetLibrary* resources) override;

private:
    using Collector = Entry (*)(const engine::AssetLibrary&);
    struct CataloguedType {
        const engine::TypeInfo* type;
        Collector collect;
    };

    template <class T>
    static Entry CollectType(const engine::AssetLibrary& library);
    static void AddCataloguedType(const engine::TypeInfo& type, Collector collect);
    static std::vector<CataloguedType>& CataloguedTypes() noexcept;

    [[nodiscard]] const Entry* Find(const engine::TypeInfo& type) const noexcept;
    void Collect(const engine::AssetLibrary& library);

    std::vector<Entry> entries_;
    const engine::AssetLibrary* source_ = nullptr; // the library the entries point into
};

template <class T>
void StandaloneAssetDatabaseV2::CatalogueType() {
    static_assert(std::is_base_of_v<engine::Asset, T>, "only data assets are catalogued");
    AddCataloguedType(engine::TypeOf<T>(), &CollectType<T>);
}

template <class T>
StandaloneAssetDatabaseV2::Entry StandaloneAssetDatabaseV2::CollectType(const engine::AssetLibrary& library) {
    Entry entry;
    entry.type = &engine::TypeOf<T>();
    entry.assets = library.All(*entry.type);
    entry.typedAssets = std::make_shared<const std::vector<T*>>(library.All<T>());
    return entry;
}

template <class T>
std::shared_ptr<const std::vector<T*>> StandaloneAssetDatabaseV2::GetAll(std::string_view searchTerm, SearchType searchType,
                                                                         bool ignoreCase) {
    const Entry* entry = Instance().Find(engine::TypeOf<T>());
    if (!entry) return nullptr;
    auto stored = std::static_pointer_cast<const std::vector<T*>>(entry->typedAssets);
    if (searchTerm.empty()) return stored;
    const NameFilter filter(searchTerm, searchType, ignoreCase);
    auto filtered = std::make_shared<std::vector<T*>>();
    for (T* asset : *stored)
        if (filter.Passes(asset->GetName())) filtered->push_back(asset);
    return filtered;
}

} // namespace veltrane::extensions::inspector

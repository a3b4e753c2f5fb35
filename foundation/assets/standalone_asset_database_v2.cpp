#include "foundation/assets/standalone_asset_database_v2.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "foundation/text/name_filter.hpp"
#include "foundation/text/string_extensions.hpp"

namespace veltrane::extensions::inspector {

std::vector<StandaloneAssetDatabaseV2::CataloguedType>& StandaloneAssetDatabaseV2::CataloguedTypes() noexcept {
    // Built on the first call, so a registration made during static initialisation in another
    // source file finds a constructed list whatever the initialisation order.
    static std::vector<CataloguedType> types;
    return types;
}

void StandaloneAssetDatabaseV2::AddCataloguedType(const engine::TypeInfo& type, Collector collect) {
    auto& types = CataloguedTypes();
    // Types are compared by address. A second registration would file a second entry that Find
    // never reaches, since it stops at the first.
    if (std::any_of(types.begin(), types.end(), [&](const CataloguedType& t) { return t.type == &type; })) return;
    types.push_back({&type, collect});
    // A catalogue already in use gets the new type too, so a late registration
    // cannot leave it silently without that type's assets.
    StandaloneAssetDatabaseV2* live = LoadedInstance();
    // source_ is null until Collect has run; a catalogue in that state picks the type up from the
    // list when it is collected. The push may reallocate entries_, so an Entry pointer obtained
    // from Find must not be held across a registration.
    if (live && live->source_ && !live->Find(type)) live->entries_.push_back(collect(*live->source_));
}

std::unique_ptr<StandaloneAssetDatabaseV2> StandaloneAssetDatabaseV2::Build(const engine::AssetLibrary& library) {
    auto database = std::make_unique<StandaloneAssetDatabaseV2>();
    database->SetName(std::string(TypeName));
    database->Collect(library);
    return database;
}

void StandaloneAssetDatabaseV2::OnGlobalConfigLoaded(const engine::AssetLibrary* resources) {
    // Without a library the existing entries and source_ stay as they are.
    if (resources) Collect(*resources);
}

void StandaloneAssetDatabaseV2::Collect(const engine::AssetLibrary& library) {
    // Collecting again replaces the entries. If new ones were appended instead, Find would go on
    // returning the old ones in front of them.
    entries_.clear();
    for (const CataloguedType& type : CataloguedTypes()) entries_.push_back(type.collect(library));
    source_ = &library;
}

std::vector<const engine::TypeInfo*> StandaloneAssetDatabaseV2::SaveTypes() const {
    std::vector<const engine::TypeInfo*> types;
    for (const Entry& entry : entries_) types.push_back(entry.type);
    return types;
}

const StandaloneAssetDatabaseV2::Entry* StandaloneAssetDatabaseV2::Find(const engine::TypeInfo& type) const noexcept {
    for (const Entry& entry : entries_)
        if (entry.type == &type) return &entry;
    return nullptr;
}

std::optional<std::vector<engine::Asset*>> StandaloneAssetDatabaseV2::GetAll(const engine::TypeInfo& type,
                                                                             std::string_view searchTerm,
                                                                             SearchType searchType, bool ignoreCase) {
    const Entry* entry = Instance().Find(type);
    if (!entry) return std::nullopt;
    const NameFilter filter(searchTerm, searchType, ignoreCase);
    std::vector<engine::Asset*> found;
    for (engine::Asset* asset : entry->assets)
        if (filter.Passes(asset->GetName())) found.push_back(asset);
    return found;
}

engine::Asset* StandaloneAssetDatabaseV2::Get(const engine::TypeInfo& type, std::string_view searchTerm,
                                              SearchType searchType, bool ignoreCase) {
    const NameFilter filter(searchTerm, searchType, ignoreCase);
    if (const Entry* entry = Instance().Find(type))
        for (engine::Asset* asset : entry->assets)
            if (filter.Passes(asset->GetName())) return asset;
    engine::Log::Error(fmt::format("No {} with name \"{}\" in search mode \"{}\" could be found", type.Name(), searchTerm,
                                   engine::EnumName(searchType)));
    return nullptr;
}

engine::Asset* StandaloneAssetDatabaseV2::GetByGuid(const engine::TypeInfo& type, std::string_view guid) {
    const Entry* entry = Instance().Find(type);
    if (!entry) return nullptr;
    // The cast yields null for an asset that does not implement IGuid, and that asset is skipped.
    // Unlike Get, a miss here writes nothing to the log.
    for (engine::Asset* asset : entry->assets)
        if (const auto* withGuid = dynamic_cast<const IGuid*>(asset); withGuid && withGuid->Guid() == guid) return asset;
    return nullptr;
}

void StandaloneAssetDatabaseV2::List(const engine::TypeInfo& type, std::string_view searchTerm, SearchType searchType,
                                     bool ignoreCase) {
    const auto found = GetAll(type, searchTerm, searchType, ignoreCase);
    // An uncatalogued type counts as 0, so the summary line is still written before the return
    // below.
    const auto count = static_cast<long long>(found ? found->size() : 0);
    engine::Log::Info(StringExtensions::FilterToString(count, searchTerm, searchType, ignoreCase));
    if (!found) return;
    // The index counts positions in the filtered result, not in the stored list: if only the third
    // stored asset passes, it is printed as [0].
    for (std::size_t i = 0; i < found->size(); ++i) {
        const engine::Asset* asset = (*found)[i];
        if (const auto* withGuid = dynamic_cast<const IGuid*>(asset))
            engine::Log::Info(fmt::format("[{}] {} {}", i, withGuid->Guid(), asset->GetName()));
        else
            engine::Log::Info(fmt::format("[{}] {}", i, asset->GetName()));
    }
}

void StandaloneAssetDatabaseV2::ListAll() {
    for (const Entry& entry : Instance().entries_) {
        engine::Log::Info(fmt::format("({}) {}", entry.assets.size(), entry.type->FullName()));
        for (std::size_t i = 0; i < entry.assets.size(); ++i)
            engine::Log::Info(fmt::format("    [{}] {}", i, entry.assets[i]->ToString()));
    }
}

void StandaloneAssetDatabaseV2::Describe(engine::TypeBuilder<StandaloneAssetDatabaseV2>& t) {
    // Only Log is described; entries_ and source_ are filled by Collect.
    t.Field("Log", &StandaloneAssetDatabaseV2::Log);
}

} // namespace veltrane::extensions::inspector

/*
 * Exposes the asset catalogue as console commands. Commands that take a type pass it through
 * AssetType first, so the catalogue receives only types derived from engine::Asset, and then hand
 * the remaining arguments on unchanged. DescribeCommands ties the methods to their names,
 * parameter names and defaults under the "Asset" prefix.
 */
#include "foundation/console/asset_catalogue_commands.hpp"

#include <fmt/format.h>

#include "foundation/assets/standalone_asset_database_v2.hpp"
#include "foundation/errors.hpp"

namespace veltrane::extensions::console {

namespace {

using Catalogue = inspector::StandaloneAssetDatabaseV2;

// Returns a reference to the checked type. The null test must come first because the second test
// dereferences the pointer; both errors name the "type" parameter.
const engine::TypeInfo& AssetType(AssetCatalogueCommands::TypeArgument type) {
    if (!type.type) throw ArgumentNullError("type");
    if (!type.type->IsA<engine::Asset>())
        throw ArgumentError(fmt::format("{} is not a kind of data asset", type.type->FullName()), "type");
    return *type.type;
}

} // namespace

void AssetCatalogueCommands::ListAll() { Catalogue::ListAll(); }

// An empty optional and an empty vector differ: the first means the type is not catalogued, the
// second that no name passed the filter.
std::optional<std::vector<engine::Asset*>> AssetCatalogueCommands::GetAll(TypeArgument type, const std::string& searchTerm,
                                                                          SearchType searchType, bool ignoreCase) {
    return Catalogue::GetAll(AssetType(type), searchTerm, searchType, ignoreCase);
}

engine::Asset* AssetCatalogueCommands::GetByGuid(TypeArgument type, const std::string& guid) {
    return Catalogue::GetByGuid(AssetType(type), guid);
}

void AssetCatalogueCommands::List(TypeArgument type, const std::string& searchTerm, SearchType searchType, bool ignoreCase) {
    Catalogue::List(AssetType(type), searchTerm, searchType, ignoreCase);
}

engine::Asset* AssetCatalogueCommands::Get(TypeArgument type, const std::string& searchTerm, SearchType searchType,
                                           bool ignoreCase) {
    return Catalogue::Get(AssetType(type), searchTerm, searchType, ignoreCase);
}

void AssetCatalogueCommands::DescribeCommands(engine::console::CommandSetBuilder<AssetCatalogueCommands>& c) {
    using Self = AssetCatalogueCommands;
    // Shared by GetAll, List and Get, which take the same four parameters in this order. Changing
    // one of those signatures means giving it its own list. The three defaults after the list
    // belong to the last three names, so the type must be given.
    const std::vector<std::string> filter = {"type", "searchTerm", "searchType", "ignoreCase"};
    c.Prefix("Asset")
        .Method("ListAll", &Self::ListAll)
        .Description("Logs every catalogued type with its assets")
        .Method("GetAll", &Self::GetAll, filter, std::string(), SearchType::Contains, true)
        .Description("The assets of the type whose names pass the filter; null for a type not catalogued")
        .Method("GetByGuid", &Self::GetByGuid, {"type", "guid"})
        .Method("List", &Self::List, filter, std::string(), SearchType::Contains, true)
        .Description("Logs the assets of the type whose names pass the filter")
        .Method("Get", &Self::Get, filter, std::string(), SearchType::Contains, true)
        .Description("The first asset of the type whose name passes the filter");
}

} // namespace veltrane::extensions::console

/*
 * Puts a type name in front of the catalogue's look-ups. Each command that takes a name first
 * passes it through ResolveAssetType, then hands the type description and its other arguments
 * unchanged to StandaloneAssetDatabaseV2. A bad name therefore throws before the database is asked
 * anything.
 */
#include "foundation/assets/asset_commands.hpp"

#include <fmt/format.h>

#include "engine/core/type_registry.hpp"
#include "foundation/assets/standalone_asset_database_v2.hpp"
#include "foundation/errors.hpp"

namespace veltrane::extensions::inspector::AssetCommands {

const engine::TypeInfo& ResolveAssetType(std::string_view typeName) {
    const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    const engine::TypeInfo* type = registry.Find(typeName);
    if (!type) {
        // Find gives null for an ambiguous name as well as an unknown one, so this second question
        // picks the message that tells the user what to type.
        if (registry.IsAmbiguous(typeName))
            throw ArgumentError(fmt::format("More than one type is named \"{}\"; give its full name", typeName), "typeName");
        throw ArgumentError(fmt::format("No type named \"{}\" is registered", typeName), "typeName");
    }
    // The registry is not limited to assets: a name can be found and still be refused here, which
    // keeps other kinds of type out of the look-ups.
    if (!type->IsA<engine::Asset>())
        throw ArgumentError(fmt::format("\"{}\" is not a kind of data asset", type->FullName()), "typeName");
    return *type;
}

void ListAll() { StandaloneAssetDatabaseV2::ListAll(); }

std::optional<std::vector<engine::Asset*>> GetAll(std::string_view typeName, std::string_view searchTerm,
                                                  SearchType searchType, bool ignoreCase) {
    return StandaloneAssetDatabaseV2::GetAll(ResolveAssetType(typeName), searchTerm, searchType, ignoreCase);
}

engine::Asset* GetByGuid(std::string_view typeName, std::string_view guid) {
    return StandaloneAssetDatabaseV2::GetByGuid(ResolveAssetType(typeName), guid);
}

void List(std::string_view typeName, std::string_view searchTerm, SearchType searchType, bool ignoreCase) {
    StandaloneAssetDatabaseV2::List(ResolveAssetType(typeName), searchTerm, searchType, ignoreCase);
}

engine::Asset* Get(std::string_view typeName, std::string_view searchTerm, SearchType searchType, bool ignoreCase) {
    return StandaloneAssetDatabaseV2::Get(ResolveAssetType(typeName), searchTerm, searchType, ignoreCase);
}

} // namespace veltrane::extensions::inspector::AssetCommands

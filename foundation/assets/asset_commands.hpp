// The catalogue's developer-console commands ("Asset.ListAll", "Asset.GetAll",
// "Asset.GetByGuid", "Asset.List", "Asset.Get") as plain functions that take
// the asset type by name, as typed at the console: a full name
// ("project::cards::Card") or a bare name that only one registered type has.
//
// An unknown, ambiguous or non-asset type name throws ArgumentError naming
// "typeName". Everything else behaves as the catalogue's look-ups by type
// description (standalone_asset_database_v2.hpp).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/core/type_info.hpp"
#include "foundation/text/search_type.hpp"

namespace veltrane::extensions::inspector::AssetCommands {

// The registered data asset type answering to `typeName`.
[[nodiscard]] const engine::TypeInfo& ResolveAssetType(std::string_view typeName);

void ListAll();
[[nodiscard]] std::optional<std::vector<engine::Asset*>> GetAll(std::string_view typeName, std::string_view searchTerm = {},
                                                                SearchType searchType = SearchType::Contains,
                                                                bool ignoreCase = true);
[[nodiscard]] engine::Asset* GetByGuid(std::string_view typeName, std::string_view guid);
void List(std::string_view typeName, std::string_view searchTerm = {}, SearchType searchType = SearchType::Contains,
          bool ignoreCase = true);
[[nodiscard]] engine::Asset* Get(std::string_view typeName, std::string_view searchTerm = {},
                                 SearchType searchType = SearchType::Contains, bool ignoreCase = true);

} // namespace veltrane::extensions::inspector::AssetCommands

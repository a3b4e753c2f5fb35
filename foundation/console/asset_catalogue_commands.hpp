// The asset catalogue's commands (prefix "Asset"): "Asset.ListAll",
// "Asset.GetAll", "Asset.GetByGuid", "Asset.List" and "Asset.Get", over
// StandaloneAssetDatabaseV2. The asset type is the first argument, read
// through the console's namespace table ("Asset.Get Card Crab Matches
// false" once ".Add project.cards" is typed, or with the full name).
// A type that is not a data asset is an argument error naming "type".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/console/command_set.hpp"
#include "foundation/text/search_type.hpp"

namespace veltrane::extensions::console {

class AssetCatalogueCommands {
public:
    static constexpr std::string_view TypeName = "AssetCatalogueCommands";

    using TypeArgument = engine::console::TypeArgument;

    static void ListAll();
    [[nodiscard]] static std::optional<std::vector<engine::Asset*>> GetAll(TypeArgument type, const std::string& searchTerm,
                                                                           SearchType searchType, bool ignoreCase);
    [[nodiscard]] static engine::Asset* GetByGuid(TypeArgument type, const std::string& guid);
    static void List(TypeArgument type, const std::string& searchTerm, SearchType searchType, bool ignoreCase);
    [[nodiscard]] static engine::Asset* Get(TypeArgument type, const std::string& searchTerm, SearchType searchType,
                                            bool ignoreCase);

    static void DescribeCommands(engine::console::CommandSetBuilder<AssetCatalogueCommands>& c);
};

} // namespace veltrane::extensions::console

/*
 * Adds the two GUID asset bases and the asset catalogue to the shared type registry, under the
 * namespace that begins their full names; another type needs its own call.
 */
#include "foundation/assets/register_asset_types.hpp"

#include "engine/core/type_registry.hpp"
#include "foundation/assets/guid_asset.hpp"
#include "foundation/assets/standalone_asset_database_v2.hpp"

namespace veltrane {

void RegisterAssetTypes() {
    constexpr std::string_view ns = "veltrane::extensions::inspector";
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<extensions::inspector::GuidAsset>(ns);
    registry.Register<extensions::inspector::GuidSerializedAsset>(ns);
    registry.Register<extensions::inspector::StandaloneAssetDatabaseV2>(ns);
}

} // namespace veltrane

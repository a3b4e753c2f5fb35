#include "game/rules/register_rules_types.hpp"

#include "engine/core/type_registry.hpp"
#include "foundation/assets/standalone_asset_database_v2.hpp"
#include "game/rules/animal.hpp"
#include "game/rules/card.hpp"
#include "game/rules/event.hpp"

namespace project {

void RegisterRulesTypes() {
    using veltrane::extensions::inspector::StandaloneAssetDatabaseV2;
    constexpr std::string_view ns = "project::cards";
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<cards::Card>(ns);
    registry.Register<cards::Animal>(ns);
    registry.Register<cards::Event>(ns);
    // Each is filed under its own type: GetAll<Card> lists animals and events
    // alike, GetAll<Animal> only the animals.
    StandaloneAssetDatabaseV2::CatalogueType<cards::Card>();
    StandaloneAssetDatabaseV2::CatalogueType<cards::Animal>();
    StandaloneAssetDatabaseV2::CatalogueType<cards::Event>();
}

} // namespace project

/*
 * Registers the two legacy poolable component types under their namespace name, the base
 * PoolableObject first and then GenericPoolable, which derives from it.
 */
#include "foundation/pools/register_pool_types.hpp"

#include "engine/core/type_registry.hpp"
#include "foundation/pools/legacy/generic_poolable.hpp"

namespace veltrane {

void RegisterPoolTypes() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<objectpool::PoolableObject>("veltrane::objectpool");
    registry.Register<objectpool::GenericPoolable>("veltrane::objectpool");
}

} // namespace veltrane

/*
 * Stores the flag before switching the scene object, so anything SetActive triggers reads the new
 * InUse().
 */
#include "foundation/pools/legacy/generic_poolable.hpp"

#include "engine/core/scene_object.hpp"

namespace veltrane::objectpool {

void GenericPoolable::SetInUse(bool value) {
    inUse = value;
    GetSceneObject().SetActive(value);
}

} // namespace veltrane::objectpool

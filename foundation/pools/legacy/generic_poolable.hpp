// The ready-made legacy poolable: an item in use is an active scene object,
// an item in the pool an inactive one.
#pragma once

#include "foundation/pools/legacy/poolable_object.hpp"

namespace veltrane::objectpool {

class GenericPoolable : public PoolableObject {
    ENGINE_OBJECT(GenericPoolable, PoolableObject)

public:
    [[nodiscard]] bool InUse() const override { return inUse; }
    void SetInUse(bool value) override;

private:
    bool inUse = false;
};

} // namespace veltrane::objectpool

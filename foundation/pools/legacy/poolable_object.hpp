// Items of the legacy object pool (legacy/object_pool.hpp): a component on
// each pooled scene object, told by its pool when it is made and handed out
// or taken back, and able to hand itself back.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"

namespace veltrane::objectpool {

class PoolableObject;

// What a poolable item knows of the pool that made it.
class IObjectPool {
public:
    virtual ~IObjectPool() = default;
    virtual void Return(PoolableObject& poolable) = 0;
};

class PoolableObject : public engine::Component {
    ENGINE_OBJECT(PoolableObject, engine::Component)

public:
    // The pool that made this item; null for an object made otherwise, and
    // again once that pool is gone.
    IObjectPool* ParentPool = nullptr;

    engine::Event<PoolableObject&> OnPoolPreloaded;
    engine::Event<PoolableObject&> OnPoolExpanded;
    engine::Event<PoolableObject&> OnPoolRetrieved;
    engine::Event<PoolableObject&> OnPoolReturned;

    [[nodiscard]] virtual bool InUse() const = 0;
    virtual void SetInUse(bool inUse) = 0;

    // Each raises the event of the same name with this item.
    virtual void PoolPreloaded() { OnPoolPreloaded.Invoke(*this); }
    virtual void PoolExpanded() { OnPoolExpanded.Invoke(*this); }
    virtual void PoolRetrieved() { OnPoolRetrieved.Invoke(*this); }
    virtual void PoolReturned() { OnPoolReturned.Invoke(*this); }
    // Hands this item back to its pool; nothing happens without one.
    virtual void ReturnToPool() {
        if (ParentPool) ParentPool->Return(*this);
    }
};

} // namespace veltrane::objectpool

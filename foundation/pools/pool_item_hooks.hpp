// What a pooled item may implement to hear from its pool (current family,
// generic_object_pool.hpp). Each is optional and found by a type test on the
// item, so only polymorphic item types can take part.
//
// Order around a pool event (retrieve, return, expand):
//   IPoolNotifiable::PoolInUse  ->  the pool's event  ->  IPoolNotifiablePost::PoolInUsePost
// An error thrown by either hook is logged and the pool operation goes on.
#pragma once

#include <functional>

namespace veltrane {

// Told after the pool's own event, when every subscriber has seen the item.
class IPoolNotifiablePost {
public:
    virtual ~IPoolNotifiablePost() = default;
    virtual void PoolInUsePost(bool inUse) = 0;
};

} // namespace veltrane

namespace veltrane::newobjectpool {

// Told before the pool's own event.
class IPoolNotifiable {
public:
    virtual ~IPoolNotifiable() = default;
    virtual void PoolInUse(bool inUse) = 0;
};

// Lets an item hand itself back without knowing its pool: the pool sets
// PoolReturn when it makes the item, to an action that returns this item to
// that pool (as Return(item, false)). The action does nothing once the pool
// is gone.
class IPoolReturnable {
public:
    virtual ~IPoolReturnable() = default;
    std::function<void()> PoolReturn;
};

} // namespace veltrane::newobjectpool

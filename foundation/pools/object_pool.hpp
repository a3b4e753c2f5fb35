// A pool of plain objects that it makes with `new T()` and owns: destroying
// an item (above the preferred size, DestroyAll, or the pool itself going)
// deletes it, which is how a pooled object is disposed of. Items handed out
// are borrowed; they die with the pool.
#pragma once

#include <concepts>

#include "foundation/pools/generic_object_pool.hpp"

namespace veltrane::newobjectpool {

template <std::default_initializable T>
class ObjectPool : public GenericObjectPool<T> {
public:
    static constexpr std::string_view TypeName = "ObjectPool";

    ObjectPool() = default;
    ~ObjectPool() override {
        for (T* item : this->Pool()) delete item;
    }

protected:
    T& Instantiate() override { return *new T(); }
    void Destroy(T& item) override { delete &item; }
};

} // namespace veltrane::newobjectpool

// A pool of components whose copies live under an optional Parent: a new
// copy is placed under Parent (keeping its local placement), a returned one
// is put back under Parent when something moved it elsewhere, and
// destroying an item destroys the scene object that carries it.
#pragma once

#include "engine/core/transform.hpp"
#include "foundation/pools/scene_object_pool.hpp"

namespace veltrane::newobjectpool {

template <class T>
    requires std::is_base_of_v<engine::Component, T>
class ComponentObjectPool : public SceneObjectPool<T> {
public:
    static constexpr std::string_view TypeName = "ComponentObjectPool";

    // Null (or gone) puts copies at the root of the active scene.
    engine::Ref<engine::Transform> Parent;

    ComponentObjectPool() = default;

    void Return(T& item, bool destroy = false) override {
        SceneObjectPool<T>::Return(item, destroy);
        if (!this->Owns(item)) return; // destroyed by the return, or never ours
        engine::Transform& transform = item.GetTransform();
        if (transform.Parent() != Parent.Get()) transform.SetParent(Parent.Get(), false);
    }

    template <class Self>
    static void Describe(engine::TypeBuilder<Self>& t) {
        SceneObjectPool<T>::Describe(t);
        t.Field("Parent", &ComponentObjectPool::Parent);
    }

protected:
    T& Instantiate() override { return engine::Instantiate(this->CheckedTemplate(), Parent.Get(), false); }
    void Destroy(T& item) override { engine::Destroy(&item.GetSceneObject()); }
};

} // namespace veltrane::newobjectpool

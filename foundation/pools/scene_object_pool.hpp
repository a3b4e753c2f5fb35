// Pools of scene objects or components, each item a copy of Template made
// with engine::Instantiate in the active scene and destroyed with
// engine::Destroy (at the end of the frame for live objects). A pool
// without a template throws InvalidOperationError
// "Template property on <pool type> is null, cannot populate pool" when it
// needs a new item, and adds nothing.
//
// SceneObjectPool<T> destroys the item itself: the whole object for scene
// objects, only the component for components. ComponentObjectPool
// (component_object_pool.hpp) destroys the component's object instead.
#pragma once

#include <type_traits>

#include <fmt/format.h>

#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"
#include "foundation/pools/generic_object_pool.hpp"

namespace veltrane::newobjectpool {

template <class T>
concept SceneObjectOrComponent = std::is_base_of_v<engine::SceneObject, T> || std::is_base_of_v<engine::Component, T>;

template <SceneObjectOrComponent T>
class SceneObjectPool : public GenericObjectPool<T> {
public:
    static constexpr std::string_view TypeName = "SceneObjectPool";

    engine::Ref<T> Template;

    [[nodiscard]] bool TemplateValid() const noexcept { return Template.Get() != nullptr; }

    template <class Self>
    static void Describe(engine::TypeBuilder<Self>& t) {
        GenericObjectPool<T>::Describe(t);
        t.Field("Template", &SceneObjectPool::Template);
    }

protected:
    SceneObjectPool() = default;

    T& Instantiate() override { return engine::Instantiate(CheckedTemplate()); }
    void Destroy(T& item) override { engine::Destroy(&item); }

    [[nodiscard]] const T& CheckedTemplate() const {
        if (const T* original = Template.Get()) return *original;
        throw InvalidOperationError(fmt::format("Template property on {} is null, cannot populate pool",
                                                detail::ReadableTypeName(typeid(*this))));
    }
};

} // namespace veltrane::newobjectpool

// The legacy object pool: built in code from a template scene object whose
// copies each carry a T (a PoolableObject), which the pool switches in and
// out of use.
//
//   objectpool::ObjectPool<GenericPoolable> bubbles(&bubbleTemplate, 8, true, &bubbleParent);
//   GenericPoolable& bubble = bubbles.Retrieve();   // active now
//   bubble.ReturnToPool();                          // inactive again, back under bubbleParent
//
// The constructor checks the template (ArgumentNullError naming "template"
// when there is none, InvalidTemplateException naming T's full type name
// when it has no T) and preloads `preloadAmount` copies under `poolParent`.
// Retrieve takes the most recently returned item, makes one more when the
// pool is empty and Expandable, else throws NoFreeItemsException. A return
// above PreferredPoolSize (when that is above 0) destroys the item's object.
//
// A return of an item that is not this pool's or not in use does nothing
// beyond the item's PoolReturned notice. Items whose objects die behind the
// pool's back are dropped. When the pool goes, its items forget it
// (ParentPool becomes null). Main thread only; needs a running engine.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/type_info.hpp"
#include "foundation/errors.hpp"
#include "foundation/pools/legacy/poolable_object.hpp"
#include "foundation/pools/pool_store.hpp"
#include "foundation/routines/delayed_action.hpp"

namespace veltrane::objectpool {

template <class T>
    requires std::is_base_of_v<PoolableObject, T>
class ObjectPool final : public IObjectPool {
public:
    using NoFreeItemsException = veltrane::NoFreeItemsException;
    using InvalidTemplateException = veltrane::InvalidTemplateException;
    using ItemEvent = engine::Event<T&>;
    using const_iterator = typename std::vector<T*>::const_iterator;

    engine::Ref<const engine::SceneObject> Template;
    std::int32_t PreloadAmount = 0;
    std::int32_t PreferredPoolSize = -1; // 0 or less keeps every item
    engine::Ref<engine::Transform> PoolParent;
    bool Expandable = true;
    // New copies stay active for one frame, so their start-up moments run,
    // before they are switched out of use.
    bool AllowStartOnExpandedObjects = false;

    ItemEvent OnExpand;
    ItemEvent OnRetrieve;
    ItemEvent OnReturn;

    ObjectPool(const engine::SceneObject* templateObject, std::int32_t preloadAmount, bool expandable = true,
               engine::Transform* poolParent = nullptr, std::function<void(T&)> onExpand = {},
               bool allowStartOnExpandedObjects = false)
        : Template(templateObject), PreloadAmount(preloadAmount), PoolParent(poolParent),
          Expandable(expandable), AllowStartOnExpandedObjects(allowStartOnExpandedObjects) {
        if (onExpand) OnExpand.AddListener(std::move(onExpand));
        if (!templateObject) throw ArgumentNullError("template", "The object pool has no template scene object assigned.");
        if (!templateObject->GetComponent<T>()) throw InvalidTemplateException(engine::TypeOf<T>().FullName());
        try {
            Preload(std::max<std::int32_t>(preloadAmount, 0));
        } catch (...) {
            ForgetItems(); // no destructor runs for a pool that was never made
            throw;
        }
    }

    ~ObjectPool() override { ForgetItems(); }

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    [[nodiscard]] std::size_t Count() const { return Store().Owned().size(); }
    [[nodiscard]] std::size_t UsedCount() const { return Store().InUse().size(); }
    [[nodiscard]] std::size_t AvailableCount() const { return Store().Available().size(); }
    [[nodiscard]] const_iterator begin() const { return Store().Owned().begin(); }
    [[nodiscard]] const_iterator end() const { return Store().Owned().end(); }
    // Last element = next handed out.
    [[nodiscard]] const std::vector<T*>& Available() const { return Store().Available(); }
    [[nodiscard]] const std::unordered_set<T*>& InUse() const { return Store().InUse(); }

    // Makes `amount` more copies.
    void Preload(std::int32_t amount) {
        for (std::int32_t i = 0; i < amount; ++i) ExpandPool();
    }

    T& Retrieve() {
        store_.PruneGone();
        if (Expandable && store_.Available().empty()) ExpandPool();
        T* item = store_.PopToInUse();
        if (!item) throw NoFreeItemsException();
        item->SetInUse(true);
        item->PoolRetrieved();
        OnRetrieve.Invoke(*item);
        return *item;
    }

    void Return(PoolableObject& poolable) override {
        poolable.PoolReturned();
        if (!poolable.InUse()) return;
        store_.PruneGone();
        T* item = dynamic_cast<T*>(&poolable);
        if (!item || !store_.IsInUse(item)) return;
        item->SetInUse(false);
        OnReturn.Invoke(*item);
        if (!store_.ReleaseInUse(item)) return; // a subscriber returned it meanwhile
        if (PreferredPoolSize > 0 && store_.Owned().size() > static_cast<std::size_t>(PreferredPoolSize)) {
            store_.Remove(item);
            engine::Destroy(&item->GetSceneObject());
            return;
        }
        store_.PushAvailable(item);
        item->GetTransform().SetParent(PoolParent.Get(), true);
    }

    // Returns every item in use.
    void Clear() {
        store_.PruneGone();
        const std::vector<T*> snapshot = store_.Owned();
        for (T* item : snapshot)
            if (item->InUse()) Return(*item);
    }

private:
    T& ExpandPool() {
        store_.PruneGone();
        engine::SceneObject& copy = engine::Instantiate(*Template, PoolParent.Get(), false);
        T& item = *copy.GetComponent<T>();
        item.ParentPool = this;
        if (AllowStartOnExpandedObjects) {
            DelayedAction::AfterFrame([self = std::weak_ptr<ObjectPool*>(self_), ref = engine::Ref<T>(item)] {
                auto pool = self.lock();
                T* alive = ref.Get();
                // Retrieved meanwhile: it is in use now and stays so.
                if (pool && alive && !(*pool)->store_.IsInUse(alive)) alive->SetInUse(false);
            });
        } else {
            item.SetInUse(false);
        }
        store_.AddAvailable(&item);
        item.PoolExpanded();
        OnExpand.Invoke(item);
        return item;
    }

    // Items outlive the pool in their scene; they must not point back at it.
    void ForgetItems() noexcept {
        store_.PruneGone();
        for (T* item : store_.Owned())
            if (item->ParentPool == this) item->ParentPool = nullptr;
    }

    const pools::detail::PoolStore<T>& Store() const {
        store_.PruneGone();
        return store_;
    }

    mutable pools::detail::PoolStore<T> store_;
    std::shared_ptr<ObjectPool*> self_ = std::make_shared<ObjectPool*>(this);
};

} // namespace veltrane::objectpool

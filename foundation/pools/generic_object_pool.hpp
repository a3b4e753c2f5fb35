// Object pools, current family: a pool keeps items ready, hands them out
// (Retrieve) and takes them back (Return), so things shown often are not
// made and destroyed each time.
//
//   ComponentObjectPool<ChatLine> lines;        // a field of a component, set in the scene file
//   lines.Preload();                            // once, at start
//   ChatLine& line = lines.Retrieve();
//   lines.Return(line);                         // kept, or destroyed above the preferred size
//
// An item is available (owned, on the stack), in use (owned, handed out) or
// gone. Retrieve takes the most recently returned item; an empty expandable
// pool makes one more (Expandable), an empty fixed pool throws
// NoFreeItemsException and stays as it was. Return passes the item to
// SetAvailable, which keeps it or, when `destroy` or the pool is above
// PreferredPoolAmount (when that is above 0), destroys it. With
// SetAvailableOnReturn false a returned item stays owned and idle (counted
// and enumerated, never handed out again) until DestroyAll.
//
// Returning an item that is not in use (returned twice, or never this
// pool's) does nothing, so one item is never handed out twice. Items that
// are engine objects and die behind the pool's back are dropped, not
// handed out (pool_store.hpp).
//
// Items may implement the hooks of pool_item_hooks.hpp; what they throw is
// logged and the operation goes on. What event subscribers throw reaches
// the caller. A pool refers to itself in items' PoolReturn actions and in
// its events, so it cannot be copied or moved.
//
// In files a pool is an object with the fields Expandable, PreloadAmount,
// PreferredPoolAmount, SetAvailableOnReturn (and Template, Parent in the
// scene-object forms). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/type_info.hpp"
#include "foundation/errors.hpp"
#include "foundation/pools/pool_item_hooks.hpp"
#include "foundation/pools/pool_store.hpp"

namespace veltrane::newobjectpool {

namespace detail {
// Logs the error being handled, thrown by item hook `hook` (with `inUse`);
// call it only inside a catch block.
void LogHookError(std::string_view hook, bool inUse, const engine::Object* context);
// The readable name of a C++ type ("veltrane::newobjectpool::SceneEntityPool").
[[nodiscard]] std::string ReadableTypeName(const std::type_info& type);
} // namespace detail

template <class T>
class GenericObjectPool {
public:
    using NoFreeItemsException = veltrane::NoFreeItemsException;
    // (sender = this pool, item)
    using PoolEvent = engine::Event<GenericObjectPool&, T&>;
    using const_iterator = typename std::vector<T*>::const_iterator;

    static constexpr std::string_view TypeName = "GenericObjectPool";

    bool Expandable = true;
    std::int32_t PreloadAmount = 0;
    std::int32_t PreferredPoolAmount = 0;
    bool SetAvailableOnReturn = true;

    PoolEvent OnExpand;
    PoolEvent OnRetrieve;
    PoolEvent OnReturn;

    virtual ~GenericObjectPool() = default;
    GenericObjectPool(const GenericObjectPool&) = delete;
    GenericObjectPool& operator=(const GenericObjectPool&) = delete;

    // Every owned item, in the order they were made.
    [[nodiscard]] std::size_t Count() const { return Store().Owned().size(); }
    [[nodiscard]] const_iterator begin() const { return Store().Owned().begin(); }
    [[nodiscard]] const_iterator end() const { return Store().Owned().end(); }
    [[nodiscard]] const std::vector<T*>& Pool() const { return Store().Owned(); }
    // Last element = next handed out.
    [[nodiscard]] const std::vector<T*>& Available() const { return Store().Available(); }
    [[nodiscard]] const std::unordered_set<T*>& InUse() const { return Store().InUse(); }

    // Makes items until the pool owns PreloadAmount of them.
    void Preload() {
        for (auto n = static_cast<std::int64_t>(PreloadAmount) - static_cast<std::int64_t>(Count()); n > 0; --n) ExpandPool();
    }

    // Makes one available item. If an OnExpand subscriber throws, the item
    // is destroyed again and the error passes on.
    virtual T& ExpandPool() {
        store_.PruneGone();
        T& item = Instantiate();
        try {
            OnExpand.Invoke(*this, item);
        } catch (...) {
            Destroy(item);
            throw;
        }
        if (auto* returnable = As<IPoolReturnable>(item)) {
            returnable->PoolReturn = [self = std::weak_ptr<GenericObjectPool*>(self_), &item] {
                if (auto pool = self.lock()) (*pool)->Return(item, false);
            };
        }
        NotifyInUse(item, false);
        NotifyInUsePost(item, false);
        store_.AddAvailable(&item);
        return item;
    }

    virtual T& Retrieve() {
        store_.PruneGone();
        if (Expandable && store_.Available().empty()) ExpandPool();
        T* item = store_.PopToInUse();
        if (!item) throw NoFreeItemsException();
        NotifyInUse(*item, true);
        OnRetrieve.Invoke(*this, *item);
        NotifyInUsePost(*item, true);
        return *item;
    }

    virtual void Return(T& item, bool destroy = false) {
        store_.PruneGone();
        if (!store_.IsInUse(&item)) return;
        NotifyInUse(item, false);
        OnReturn.Invoke(*this, item);
        NotifyInUsePost(item, false);
        // A subscriber may have returned the item itself meanwhile.
        if (!store_.ReleaseInUse(&item)) return;
        if (SetAvailableOnReturn) SetAvailable(item, destroy);
    }

    // Keeps an idle item available, or destroys it (see the top of the file).
    // Items that are not owned and idle are left alone.
    virtual void SetAvailable(T& item, bool destroy) {
        if (!store_.IsIdle(&item)) return;
        if (!destroy && (PreferredPoolAmount <= 0 || static_cast<std::int64_t>(PreferredPoolAmount) >=
                                                         static_cast<std::int64_t>(store_.Owned().size()))) {
            store_.PushAvailable(&item);
            return;
        }
        store_.Remove(&item);
        Destroy(item);
    }

    // Returns every item in use, as Return(item, false).
    virtual void ReturnAll() {
        store_.PruneGone();
        const std::vector<T*> snapshot = store_.Owned();
        for (T* item : snapshot)
            if (store_.IsInUse(item)) Return(*item, false);
    }

    // Destroys every item, without notifications or events.
    virtual void DestroyAll() {
        store_.PruneGone();
        const std::vector<T*> snapshot = store_.Owned();
        store_.Clear();
        for (T* item : snapshot) Destroy(*item);
    }

    template <class Self>
    static void Describe(engine::TypeBuilder<Self>& t) {
        t.Field("Expandable", &GenericObjectPool::Expandable)
            .Field("PreloadAmount", &GenericObjectPool::PreloadAmount)
            .Field("PreferredPoolAmount", &GenericObjectPool::PreferredPoolAmount)
            .Field("SetAvailableOnReturn", &GenericObjectPool::SetAvailableOnReturn);
    }

protected:
    GenericObjectPool() = default;

    // Makes one new item.
    virtual T& Instantiate() = 0;
    // Disposes of one item the pool no longer owns.
    virtual void Destroy(T& item) = 0;

    [[nodiscard]] bool Owns(T& item) const { return store_.Owns(&item); }

private:
    template <class I>
    static I* As(T& item) {
        if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<I*>(&item);
        else return nullptr;
    }
    static const engine::Object* ContextOf(T& item) {
        if constexpr (std::is_base_of_v<engine::Object, T>) return &item;
        else return nullptr;
    }
    static void NotifyInUse(T& item, bool inUse) {
        if (auto* notifiable = As<IPoolNotifiable>(item)) {
            try {
                notifiable->PoolInUse(inUse);
            } catch (...) {
                detail::LogHookError("PoolInUse", inUse, ContextOf(item));
            }
        }
    }
    static void NotifyInUsePost(T& item, bool inUse) {
        if (auto* notifiable = As<IPoolNotifiablePost>(item)) {
            try {
                notifiable->PoolInUsePost(inUse);
            } catch (...) {
                detail::LogHookError("PoolInUsePost", inUse, ContextOf(item));
            }
        }
    }
    // The store with items that died meanwhile dropped, for the read-only views.
    const pools::detail::PoolStore<T>& Store() const {
        store_.PruneGone();
        return store_;
    }

    mutable pools::detail::PoolStore<T> store_;
    // Items' PoolReturn actions hold it weakly, so they do nothing once the pool is gone.
    std::shared_ptr<GenericObjectPool*> self_ = std::make_shared<GenericObjectPool*>(this);
};

} // namespace veltrane::newobjectpool

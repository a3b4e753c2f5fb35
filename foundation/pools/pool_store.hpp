// The bookkeeping both pool families share: every item a pool owns (in the
// order it was made), the stack of available items and the set of items in
// use. Each item is in at most one of the last two.
//
// Items that are engine objects are remembered with their handle, so one
// destroyed behind the pool's back (its scene closed, say) is noticed and
// dropped by PruneGone instead of being handed out again as a dead pointer;
// so is a scene object, or a component's object, already marked for
// destruction at the end of the frame.
#pragma once

#include <algorithm>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"

namespace veltrane::pools::detail {

template <class T>
class PoolStore {
public:
    [[nodiscard]] const std::vector<T*>& Owned() const noexcept { return owned_; }
    [[nodiscard]] const std::vector<T*>& Available() const noexcept { return available_; }
    [[nodiscard]] const std::unordered_set<T*>& InUse() const noexcept { return inUse_; }
    [[nodiscard]] bool IsInUse(T* item) const { return inUse_.contains(item); }
    [[nodiscard]] bool Owns(T* item) const { return std::find(owned_.begin(), owned_.end(), item) != owned_.end(); }
    // Owned, but neither available nor in use.
    [[nodiscard]] bool IsIdle(T* item) const {
        return Owns(item) && !IsInUse(item) && std::find(available_.begin(), available_.end(), item) == available_.end();
    }

    void AddAvailable(T* item) {
        owned_.push_back(item);
        available_.push_back(item);
        if constexpr (kTracked) handles_[item] = item->Handle();
    }
    void PushAvailable(T* item) { available_.push_back(item); }
    // The most recently pushed item, moved to the in-use set; null when none.
    T* PopToInUse() {
        if (available_.empty()) return nullptr;
        T* item = available_.back();
        available_.pop_back();
        inUse_.insert(item);
        return item;
    }
    // True when the item was in use.
    bool ReleaseInUse(T* item) { return inUse_.erase(item) > 0; }
    // Forgets the item entirely.
    void Remove(T* item) {
        std::erase(owned_, item);
        std::erase(available_, item);
        inUse_.erase(item);
        if constexpr (kTracked) handles_.erase(item);
    }
    void Clear() {
        owned_.clear();
        available_.clear();
        inUse_.clear();
        if constexpr (kTracked) handles_.clear();
    }

    // Drops every engine-object item that has died.
    void PruneGone() {
        if constexpr (kTracked) {
            std::vector<T*> gone;
            for (T* item : owned_)
                if (IsGone(item)) gone.push_back(item);
            for (T* item : gone) Remove(item);
        }
    }

private:
    [[nodiscard]] bool IsGone(T* item) const {
        if (!engine::Object::IsAlive(handles_.at(item))) return true;
        if constexpr (std::is_base_of_v<engine::SceneObject, T>) return item->IsDestroying();
        else if constexpr (std::is_base_of_v<engine::Component, T>) return item->GetSceneObject().IsDestroying();
        else return false;
    }

    static constexpr bool kTracked = std::is_base_of_v<engine::Object, T>;

    std::vector<T*> owned_;
    std::vector<T*> available_;
    std::unordered_set<T*> inUse_;
    std::unordered_map<T*, engine::ObjectHandle> handles_; // engine objects only
};

} // namespace veltrane::pools::detail

// Serialisable events: a notification with listeners of two kinds.
//
//   - stored listeners come with the scene data: a target object, one of its
//     described methods, and either the event's own arguments or one
//     constant argument written in the file;
//   - run-time listeners are added in code and removed by the id AddListener
//     returned.
//
// Invoke calls the stored listeners in file order, then the run-time ones in
// the order they were added, synchronously. A stored listener whose target
// has died is skipped. A clone copies the stored listeners (targets remapped
// into the clone) and none of the run-time ones.
//
// In a file an event is a list of calls:
//   [{"target": "Canvas/Dialog", "component": "Popup", "method": "Show"},
//    {"target": "Canvas/Badge", "method": "SetActive", "argument": false}]
// "target" is a path (or {"template": ...} / {"asset": ...}); without
// "component" the target is the scene object itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/type_info.hpp"

namespace engine {

// One stored listener, resolved.
struct StoredCall {
    Ref<Object> target;
    const TypeInfo* targetType = nullptr;
    const MethodInfo* method = nullptr;
    // Null when the event's own arguments are passed on.
    std::shared_ptr<void> argument;
    Json source; // as written, for listings
};

namespace detail {
// Reads the stored calls of an event whose arguments have the given types.
void ReadStoredCalls(std::vector<StoredCall>& calls, const std::vector<const ValueType*>& eventArgs, const Json& json,
                     ReadContext& ctx);
void CopyStoredCalls(std::vector<StoredCall>& dst, const std::vector<StoredCall>& src, const CloneContext& ctx);
Json WriteStoredCalls(const std::vector<StoredCall>& calls);
// Calls one stored listener; `args` are the event's arguments.
void InvokeStored(const StoredCall& call, void* const* args);
} // namespace detail

template <class... Args>
class Event {
public:
    using ListenerId = std::uint32_t;

    ListenerId AddListener(std::function<void(Args...)> listener) {
        const ListenerId id = nextId_++;
        listeners_.push_back({id, std::make_shared<std::function<void(Args...)>>(std::move(listener))});
        return id;
    }
    // Removes one run-time listener; unknown ids are ignored. Safe from inside
    // a listener, the removed one included: a running listener stays alive
    // until it returns.
    void RemoveListener(ListenerId id) {
        for (auto& l : listeners_)
            if (l.id == id) l.fn.reset();
        EraseRemoved();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.fn.reset();
        EraseRemoved();
    }

    // Listeners added during Invoke are called from the next Invoke on;
    // listeners removed during Invoke are not called from then on.
    void Invoke(Args... args) const {
        void* argv[sizeof...(Args) + 1] = {const_cast<void*>(static_cast<const void*>(&args))...};
        for (const StoredCall& call : stored_) detail::InvokeStored(call, argv);
        ++invoking_;
        const std::size_t count = listeners_.size();
        try {
            for (std::size_t i = 0; i < count; ++i) {
                // A copy of the handle: a listener that adds or removes
                // listeners cannot move or destroy the one that is running.
                if (const std::shared_ptr<std::function<void(Args...)>> fn = listeners_[i].fn) (*fn)(args...);
            }
        } catch (...) {
            --invoking_;
            EraseRemoved();
            throw;
        }
        --invoking_;
        EraseRemoved();
    }

    [[nodiscard]] std::size_t StoredCount() const noexcept { return stored_.size(); }
    [[nodiscard]] const std::vector<StoredCall>& StoredCalls() const noexcept { return stored_; }
    [[nodiscard]] std::size_t RuntimeCount() const noexcept {
        std::size_t n = 0;
        for (const auto& l : listeners_) n += l.fn != nullptr;
        return n;
    }

    // A copy carries the stored listeners only.
    Event() = default;
    Event(const Event& other) : stored_(other.stored_) {}
    Event& operator=(const Event& other) {
        stored_ = other.stored_;
        return *this;
    }

private:
    template <class V, class E> friend struct FieldTraits;
    struct Runtime {
        ListenerId id;
        std::shared_ptr<std::function<void(Args...)>> fn; // null once removed
    };
    // Removed entries go once no Invoke is walking the list.
    void EraseRemoved() const {
        if (invoking_ == 0) std::erase_if(listeners_, [](const Runtime& l) { return !l.fn; });
    }

    std::vector<StoredCall> stored_;
    mutable std::vector<Runtime> listeners_;
    ListenerId nextId_ = 1;
    mutable int invoking_ = 0;
};

template <class... Args>
struct FieldTraits<Event<Args...>> {
    static std::string Name() {
        std::string name = "event(";
        ((name += FieldTraits<std::remove_cvref_t<Args>>::Name() + ","), ...);
        if (name.back() == ',') name.pop_back();
        return name + ")";
    }
    static void Read(Event<Args...>& v, const Json& j, ReadContext& ctx) {
        detail::ReadStoredCalls(v.stored_, {&ValueTypeOf<std::remove_cvref_t<Args>>()...}, j, ctx);
    }
    static Json Write(const Event<Args...>& v) { return detail::WriteStoredCalls(v.stored_); }
    static void Copy(Event<Args...>& dst, const Event<Args...>& src, const CloneContext& ctx) {
        detail::CopyStoredCalls(dst.stored_, src.stored_, ctx);
    }
};

} // namespace engine

// Get-or-add look-ups for maps (std::map, std::unordered_map,
// SerializedDictionary): the stored value, or a new one stored first.
//
// A null key (for pointer keys) throws ArgumentNullError naming "key",
// checked before an empty factory ("factory").
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "foundation/errors.hpp"

namespace veltrane::extensions::DictionaryExtensions {

// The value stored under `key`; when there is none, calls `factory` once,
// stores its result under the key and returns it.
template <class Map>
typename Map::mapped_type& GetOrAdd(Map& that, const typename Map::key_type& key,
                                    const std::function<typename Map::mapped_type()>& factory) {
    if constexpr (std::is_pointer_v<typename Map::key_type>) {
        if (key == nullptr) throw ArgumentNullError("key");
    }
    if (!factory) throw ArgumentNullError("factory");
    if (auto it = that.find(key); it != that.end()) return it->second;
    auto value = factory();
    // The factory may itself have stored the key; its own result wins.
    return that.insert_or_assign(key, std::move(value)).first->second;
}

namespace detail {
template <class T>
struct NewValue {
    static T Make() { return T(); }
};
template <class T>
struct NewValue<std::unique_ptr<T>> {
    static std::unique_ptr<T> Make() { return std::make_unique<T>(); }
};
template <class T>
struct NewValue<std::shared_ptr<T>> {
    static std::shared_ptr<T> Make() { return std::make_shared<T>(); }
};
} // namespace detail

// GetOrAdd with a new value made by the value type's parameterless
// constructor; for owning pointers, a new object they own.
template <class Map>
typename Map::mapped_type& GetOrNew(Map& that, const typename Map::key_type& key) {
    return GetOrAdd(that, key, [] { return detail::NewValue<typename Map::mapped_type>::Make(); });
}

// GetOrAdd with the type's default (value-initialised; null for owning
// pointers): a missing key is therefore stored with that default.
template <class Map>
typename Map::mapped_type& GetOrDefault(Map& that, const typename Map::key_type& key) {
    return GetOrAdd(that, key, [] { return typename Map::mapped_type{}; });
}

} // namespace veltrane::extensions::DictionaryExtensions

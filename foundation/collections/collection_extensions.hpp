// Adding to collections: a range at once, or only what is not there yet.
//
// A "collection" is a standard container: a sequence with push_back
// (std::vector, std::deque, std::list) or a set with insert. Membership uses
// the container's own lookup (`contains` for sets, operator== otherwise).
#pragma once

#include <algorithm>
#include <ranges>
#include <type_traits>
#include <vector>

namespace veltrane::extensions::CollectionExtensions {

namespace detail {

template <class C, class T>
void AddOne(C& that, T&& item) {
    if constexpr (requires { that.push_back(std::forward<T>(item)); })
        that.push_back(std::forward<T>(item));
    else
        that.insert(std::forward<T>(item));
}

template <class C, class T>
[[nodiscard]] bool Has(const C& that, const T& item) {
    if constexpr (requires { that.contains(item); })
        return that.contains(item);
    else
        return std::ranges::find(that, item) != std::ranges::end(that);
}

} // namespace detail

// Appends every element of `collection`, in order. `collection` may be
// `that` itself (its elements are then doubled).
template <class C, std::ranges::input_range R>
void AddRange(C& that, R&& collection) {
    if constexpr (std::is_same_v<std::remove_cvref_t<R>, C>) {
        if (static_cast<const void*>(&collection) == static_cast<const void*>(&that)) {
            const C copy = that;
            AddRange(that, copy);
            return;
        }
    }
    if constexpr (requires { that.insert(that.end(), std::ranges::begin(collection), std::ranges::end(collection)); }) {
        if constexpr (requires { that.push_back(*std::ranges::begin(collection)); }) {
            that.insert(that.end(), std::ranges::begin(collection), std::ranges::end(collection));
            return;
        }
    }
    for (auto&& item : collection) detail::AddOne(that, item);
}

// Adds `item` unless it is already there; true when it was added.
template <class C, class T>
bool AddUnique(C& that, T&& item) {
    if (detail::Has(that, item)) return false;
    detail::AddOne(that, std::forward<T>(item));
    return true;
}

// Adds each element of `collection` that `that` lacks at the moment it comes
// up, so a duplicate inside `collection` is added once.
template <class C, std::ranges::input_range R>
void AddUniqueRange(C& that, R&& collection) {
    if constexpr (std::is_same_v<std::remove_cvref_t<R>, C>) {
        if (static_cast<const void*>(&collection) == static_cast<const void*>(&that)) return; // all present
    }
    for (auto&& item : collection) AddUnique(that, item);
}

} // namespace veltrane::extensions::CollectionExtensions

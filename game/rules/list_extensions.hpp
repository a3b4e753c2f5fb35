// Stack-style names for the game's piles (any std::vector): index 0 is the
// top, so Enqueue puts an item where Dequeue and Peek find it next (last in,
// first out).
//
// Indices are checked before the list is touched: an empty list or an index
// outside it throws RangeError. InsertAtRandom draws from the foundation's
// shared, unseeded source (EnumerableExtensions::Random()), never from the
// game's seeded generator, so returning a card to the deck does not shift
// the seeded sequence of shuffles and rolls. Main thread only.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "foundation/collections/enumerable_extensions.hpp"
#include "foundation/errors.hpp"

namespace project::ListExtensions {

namespace detail {
template <class T>
void CheckIndex(const std::vector<T>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) throw veltrane::RangeError(index, list.size());
}
} // namespace detail

// The top element, left in place.
template <class T>
[[nodiscard]] const T& Peek(const std::vector<T>& list) {
    detail::CheckIndex(list, 0);
    return list.front();
}

// Removes and returns the element at `index`.
template <class T>
T GetAndRemoveAt(std::vector<T>& list, int index) {
    detail::CheckIndex(list, index);
    const auto at = list.begin() + index;
    T item = std::move(*at);
    list.erase(at);
    return item;
}

// Removes and returns the top element.
template <class T>
T Dequeue(std::vector<T>& list) {
    return GetAndRemoveAt(list, 0);
}

// Puts `item` on top.
template <class T>
void Enqueue(std::vector<T>& list, T item) {
    list.insert(list.begin(), std::move(item));
}

// Inserts `item` at a uniform position in [0, count - 2], count being the
// length before the insertion (one draw with bounds 0 and count - 1): with
// two or more elements it never lands at either of the last two positions
// of the result. An empty or one-element list takes it at index 0, without
// a draw.
template <class T>
void InsertAtRandom(std::vector<T>& list, T item) {
    const int count = static_cast<int>(list.size());
    const int index = count < 2 ? 0 : veltrane::extensions::EnumerableExtensions::Random().NextInt(0, count - 1);
    list.insert(list.begin() + index, std::move(item));
}

} // namespace project::ListExtensions

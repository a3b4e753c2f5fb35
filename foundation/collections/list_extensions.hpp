// In-place helpers for lists (std::vector): the deck shuffle, swapping and
// resizing. Indices are checked before any element is touched (RangeError).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "foundation/collections/random_source.hpp"
#include "foundation/errors.hpp"

namespace veltrane::extensions::ListExtensions {

// Exchanges the elements at i and j (i == j is allowed).
template <class T>
void Swap(std::vector<T>& list, std::size_t i, std::size_t j) {
    if (i >= list.size()) throw RangeError(static_cast<long long>(i), list.size());
    if (j >= list.size()) throw RangeError(static_cast<long long>(j), list.size());
    using std::swap;
    swap(list[i], list[j]);
}

// Forward Fisher-Yates with the caller's generator: for i = 0 .. count - 2,
// j = rnd.NextInt(i, count) and elements i and j swap. Exactly count - 1
// draws, in increasing i, so a seeded generator repeats the order; a list of
// 0 or 1 element draws nothing. Returns `list`.
template <class T>
std::vector<T>& Shuffle(std::vector<T>& list, IRandomSource& rnd) {
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        const int j = rnd.NextInt(static_cast<int>(i), static_cast<int>(list.size()));
        Swap(list, i, static_cast<std::size_t>(j));
    }
    return list;
}

// Shrinks to `newSize` by dropping the tail, or grows by appending `value`.
template <class T>
void Resize(std::vector<T>& list, std::size_t newSize, const T& value = T{}) {
    if (newSize < list.size()) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(newSize), list.end());
    } else if (newSize > list.size()) {
        // `value` may be an element of `list`, which reserve would move away.
        const T fill = value;
        if (list.capacity() < newSize) list.reserve(newSize);
        list.insert(list.end(), newSize - list.size(), fill);
    }
}

} // namespace veltrane::extensions::ListExtensions

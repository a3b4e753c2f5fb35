// Helpers over sequences: random picks (plain, filtered, weighted), minima,
// averages, walking and distinct-by-identity.
//
// A "sequence" is any forward range (std::vector, std::span, a view); picks
// return a copy of the chosen element. Every random pick draws from the
// shared source Random(), never from the game's seeded generator; the
// number of draws is part of the contract (one per pick) so that a scripted
// source in a test sees exactly what the code asks for.
//
//   auto card = EnumerableExtensions::GetRandomItemWithFilter(cards, [](Card* c) { return c->IsAnimal(); });
//   int i = EnumerableExtensions::GetRandomIndexWeighted(weights, [](float w) { return w; });
//   if (i < 0) { ... }  // nothing reached the threshold: always check
//
// Failures: EmptyEnumerableException (a pick from nothing),
// NoFilteredResultsException (filters left nothing and were not optional),
// ArgumentOutOfRangeError naming "count". Main thread only, like Random().
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/collections/equality_comparer.hpp"
#include "foundation/collections/random_source.hpp"
#include "foundation/errors.hpp"

namespace veltrane::extensions::EnumerableExtensions {

using veltrane::EmptyEnumerableException;
using veltrane::NoFilteredResultsException;

// --- the shared random source -------------------------------------------------------

// One generator for the whole process, created on first use with a seed that
// differs from run to run. Serves cosmetic picks and the random reinsertion
// of cards into the deck; main thread only, no lock.
[[nodiscard]] IRandomSource& Random();

// Replaces the shared source (a seeded run that must repeat, or a test) and
// returns the previous one, null if none was made yet, so that it can be put
// back. Null puts back a fresh generator, made on next use.
std::unique_ptr<IRandomSource> SetRandom(std::unique_ptr<IRandomSource> source);

// A filter over elements; an empty function accepts everything.
template <class T>
using Predicate = std::function<bool(const T&)>;

namespace detail {

template <class R>
using Value = std::ranges::range_value_t<R>;

template <class R>
[[nodiscard]] int CountOf(R&& range) {
    return static_cast<int>(std::ranges::distance(range));
}

template <class R>
[[nodiscard]] auto IteratorAt(R&& range, int index) {
    return std::ranges::next(std::ranges::begin(range), index);
}

template <class T>
[[nodiscard]] bool PassesAll(std::span<const Predicate<T>> filters, const T& item) {
    for (const auto& filter : filters)
        if (filter && !filter(item)) return false;
    return true;
}

// The iterator of one uniform pick among the elements `keep` accepts; falls
// back to a pick over all elements when `optionalFilters` is set. One draw.
template <class R, class Keep>
[[nodiscard]] auto PickFiltered(R&& that, Keep&& keep, bool optionalFilters) {
    if (std::ranges::empty(that)) throw EmptyEnumerableException();
    std::vector<std::ranges::iterator_t<R>> kept;
    for (auto it = std::ranges::begin(that); it != std::ranges::end(that); ++it)
        if (keep(*it)) kept.push_back(it);
    if (!kept.empty()) return kept[static_cast<std::size_t>(Random().NextInt(0, static_cast<int>(kept.size())))];
    if (!optionalFilters) throw NoFilteredResultsException();
    return IteratorAt(that, Random().NextInt(0, CountOf(that)));
}

} // namespace detail

// --- random picks ------------------------------------------------------------------

// A uniform index in [0, count - 1].
template <std::ranges::forward_range R>
[[nodiscard]] int GetRandomIndex(R&& that) {
    const int count = detail::CountOf(that);
    if (count == 0) throw EmptyEnumerableException();
    return Random().NextInt(0, count);
}

// The element at GetRandomIndex.
template <std::ranges::forward_range R>
[[nodiscard]] detail::Value<R> GetRandomItem(R&& that) {
    return *detail::IteratorAt(that, GetRandomIndex(that));
}

// A uniform pick among the elements `filter` accepts. When it accepts none:
// with `optionalFilters`, a pick over the whole sequence; else
// NoFilteredResultsException. An empty sequence throws
// EmptyEnumerableException before the filter runs.
template <std::ranges::forward_range R>
[[nodiscard]] detail::Value<R> GetRandomItemWithFilter(R&& that, const Predicate<detail::Value<R>>& filter = {},
                                                       bool optionalFilters = false) {
    return *detail::PickFiltered(
        that, [&](const detail::Value<R>& item) { return !filter || filter(item); }, optionalFilters);
}

// The same with several filters: an element must pass every one (no filters
// let everything through).
template <std::ranges::forward_range R>
[[nodiscard]] detail::Value<R> GetRandomItemWithFilter(R&& that, std::span<const Predicate<detail::Value<R>>> filters,
                                                       bool optionalFilters = false) {
    return *detail::PickFiltered(
        that, [&](const detail::Value<R>& item) { return detail::PassesAll(filters, item); }, optionalFilters);
}

// Up to `count` distinct picks (distinct by position: a value that occurs
// twice can come back twice), in pick order; fewer when the sequence runs
// out. Each pick is the several-filter pick over what is left, so with
// `optionalFilters` false a pick that finds nothing acceptable throws
// NoFilteredResultsException even after earlier picks succeeded. `count` of
// 0 or less throws ArgumentOutOfRangeError naming "count".
template <std::ranges::forward_range R>
[[nodiscard]] std::vector<detail::Value<R>> GetRandomItems(R&& that, int count,
                                                           std::span<const Predicate<detail::Value<R>>> filters = {},
                                                           bool optionalFilters = false) {
    using T = detail::Value<R>;
    if (count <= 0) throw ArgumentOutOfRangeError("count", std::to_string(count));
    std::vector<T> working(std::ranges::begin(that), std::ranges::end(that));
    std::vector<T> result;
    while (!working.empty()) {
        auto picked = detail::PickFiltered(
            working, [&](const T& item) { return detail::PassesAll(filters, item); }, optionalFilters);
        result.push_back(std::move(*picked));
        working.erase(picked);
        if (--count == 0) break;
    }
    return result;
}

// The index of an element picked with probability proportional to its
// weight, in single precision: threshold = total × r with r uniform in
// [0, 1), then the first element whose running sum reaches the threshold.
// Returns -1 when none does: an empty sequence, or weights that are negative
// or not a number. Callers must check for -1. A zero-weight first element is
// returned when r is 0. Draws once, also for an empty sequence; calls the
// selector twice per element.
template <std::ranges::forward_range R, class F>
    requires std::is_invocable_r_v<float, F&, const detail::Value<R>&>
[[nodiscard]] int GetRandomIndexWeighted(R&& that, F&& weightSelector) {
    float total = 0.0f;
    for (const auto& item : that) total += static_cast<float>(weightSelector(item));
    const float threshold = total * static_cast<float>(Random().NextDouble());
    float running = 0.0f;
    int index = 0;
    for (const auto& item : that) {
        running += static_cast<float>(weightSelector(item));
        if (running >= threshold) return index;
        ++index;
    }
    return -1;
}

// The same rule in double precision, returning the element; nullopt where
// the index form returns -1.
template <std::ranges::forward_range R, class F>
    requires std::is_invocable_r_v<double, F&, const detail::Value<R>&>
[[nodiscard]] std::optional<detail::Value<R>> GetRandomItemWeighted(R&& that, F&& weightSelector) {
    double total = 0.0;
    for (const auto& item : that) total += static_cast<double>(weightSelector(item));
    const double threshold = total * Random().NextDouble();
    double running = 0.0;
    for (const auto& item : that) {
        running += static_cast<double>(weightSelector(item));
        if (running >= threshold) return item;
    }
    return std::nullopt;
}

// --- other sequence helpers --------------------------------------------------------

template <std::ranges::input_range R>
[[nodiscard]] bool IsEmpty(R&& source) {
    return std::ranges::begin(source) == std::ranges::end(source);
}

// True for null or without elements.
template <std::ranges::input_range R>
[[nodiscard]] bool IsNullOrEmpty(const R* source) {
    return source == nullptr || IsEmpty(*source);
}

// Runs `action` on each element in order (none: the sequence is still
// walked) and returns `that` for chaining.
template <std::ranges::input_range R>
R& ForEach(R& that, const std::function<void(std::ranges::range_reference_t<R>)>& action = {}) {
    for (auto&& item : that)
        if (action) action(item);
    return that;
}

// The index of the smallest element (operator<); the first of equal minima
// wins. EmptyEnumerableException when empty.
template <std::ranges::input_range R>
[[nodiscard]] int MinIndex(R&& that) {
    auto it = std::ranges::begin(that);
    const auto end = std::ranges::end(that);
    if (it == end) throw EmptyEnumerableException();
    detail::Value<R> minimum = *it;
    int result = 0;
    int position = 0;
    for (; it != end; ++it, ++position) {
        if (*it < minimum) {
            minimum = *it;
            result = position;
        }
    }
    return result;
}

// MinIndex of the selected floats.
template <std::ranges::input_range R, class F>
    requires std::is_invocable_r_v<float, F&, const detail::Value<R>&>
[[nodiscard]] int MinIndex(R&& that, F&& selector) {
    return MinIndex(that | std::views::transform([&](const auto& item) { return static_cast<float>(selector(item)); }));
}

// The mean of the selected values (summed in double, divided in float), or
// `defaultVal` for an empty sequence.
template <std::ranges::input_range R, class F>
    requires std::is_invocable_r_v<float, F&, const detail::Value<R>&>
[[nodiscard]] float AverageOrDefault(R&& that, F&& selector, float defaultVal = 0.0f) {
    double sum = 0.0;
    long long count = 0;
    for (const auto& item : that) {
        sum += static_cast<double>(static_cast<float>(selector(item)));
        ++count;
    }
    return count > 0 ? static_cast<float>(sum) / static_cast<float>(count) : defaultVal;
}

// Two elements are equal when their identities are (operator==; two null
// identities are equal); an element's hash is its identity's std::hash.
template <class TSource, class TIdentity>
class DelegateComparer final : public IEqualityComparer<TSource> {
public:
    explicit DelegateComparer(std::function<TIdentity(const TSource&)> identitySelector)
        : identitySelector_(std::move(identitySelector)) {
        if (!identitySelector_) throw ArgumentNullError("identitySelector");
    }
    [[nodiscard]] bool Equals(const TSource& x, const TSource& y) const override {
        return identitySelector_(x) == identitySelector_(y);
    }
    [[nodiscard]] std::size_t GetHashCode(const TSource& obj) const override {
        return std::hash<TIdentity>{}(identitySelector_(obj));
    }

private:
    std::function<TIdentity(const TSource&)> identitySelector_;
};

template <class TSource, class F>
[[nodiscard]] auto By(F&& identitySelector) {
    using TIdentity = std::remove_cvref_t<std::invoke_result_t<F&, const TSource&>>;
    return DelegateComparer<TSource, TIdentity>(std::forward<F>(identitySelector));
}

// The elements of `source` with distinct identities, first occurrence kept,
// in order.
template <std::ranges::input_range R, class F>
[[nodiscard]] std::vector<detail::Value<R>> DistinctBy(R&& source, F&& identitySelector) {
    using T = detail::Value<R>;
    const auto comparer = By<T>(std::forward<F>(identitySelector));
    std::unordered_set<T, ComparerHash<T>, ComparerEqual<T>> seen(0, ComparerHash<T>{&comparer},
                                                                  ComparerEqual<T>{&comparer});
    std::vector<T> result;
    for (const auto& item : source)
        if (seen.insert(item).second) result.push_back(item);
    return result;
}

} // namespace veltrane::extensions::EnumerableExtensions

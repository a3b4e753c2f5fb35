// Equality comparers: a way to say when two values count as the same key,
// held as an object so that a container can be given one at run time.
//
// IEqualityComparer<T> is the interface (Equals + GetHashCode; equal values
// must have equal hashes). ComparerHash / ComparerEqual adapt one to the
// standard unordered containers. EqualityComparerSingleton is the base of a
// stateless comparer that exists once per process.
#pragma once

#include <cstddef>
#include <type_traits>

namespace veltrane {

template <class T>
class IEqualityComparer {
public:
    virtual ~IEqualityComparer() = default;
    [[nodiscard]] virtual bool Equals(const T& x, const T& y) const = 0;
    [[nodiscard]] virtual std::size_t GetHashCode(const T& obj) const = 0;
};

// For std::unordered_map<K, V, ComparerHash<K>, ComparerEqual<K>>; the
// comparer must outlive the container.
template <class T>
struct ComparerHash {
    const IEqualityComparer<T>* comparer = nullptr;
    [[nodiscard]] std::size_t operator()(const T& value) const { return comparer->GetHashCode(value); }
};

template <class T>
struct ComparerEqual {
    const IEqualityComparer<T>* comparer = nullptr;
    [[nodiscard]] bool operator()(const T& x, const T& y) const { return comparer->Equals(x, y); }
};

} // namespace veltrane

namespace veltrane::utilities {

// The base of a comparer class that needs no state and so exists once:
//
//   struct ByName final : EqualityComparerSingleton<ByName, Card*> { ... };
//   auto& comparer = ByName::Instance();
//
// T1 is the comparer class itself (default-constructible), T2 the compared
// type. Instance() creates the one T1 on first use (thread-safe) and returns
// that same object ever after.
template <class T1, class T2>
class EqualityComparerSingleton : public IEqualityComparer<T2> {
public:
    [[nodiscard]] static const T1& Instance() {
        static_assert(std::is_base_of_v<EqualityComparerSingleton, T1>, "T1 must derive from EqualityComparerSingleton<T1, T2>");
        static const T1 instance{};
        return instance;
    }
};

} // namespace veltrane::utilities

// A dictionary that content files can hold: decision buttons by decision,
// outcome texts by result, cutscenes by result, weight ranges by target.
//
// Entries keep their insertion order (removing one keeps the order of the
// rest), so a dictionary writes back the way it was authored. Look-ups walk
// the entries: these dictionaries hold a handful of entries edited by hand,
// and walking keeps keys safe whose equality changes under them (two object
// references become equal once both objects have died).
//
// In a file it is two parallel lists, keys and values (older files name them
// "keys" and "values"):
//   "Buttons": {"_keys": ["Eat", "Flee"], "_values": ["Canvas/Eat", "Canvas/Flee"]}
// or, easier to write by hand, a list of entries read into the same lists:
//   "Buttons": [{"key": "Eat", "value": "Canvas/Eat"}, {"key": "Flee", "value": "Canvas/Flee"}]
// An empty dictionary is written with null lists. Reading follows the lists
// pair by pair: a repeated key keeps its last value, a key without a value
// (the values list is shorter) gets the value type's default, a null key
// fails the load, and when either list is null or absent the dictionary is
// left as it was.
//
// Keys that are object references are resolved only after the whole file is
// read; the two lists wait until then and become the dictionary on first
// use, so do not use a dictionary during the load that fills it
// (InvalidOperationError). Main thread only.
//
// Keys are compared with operator== unless a comparer is given. Pointer and
// object-reference keys may not be null (ArgumentNullError naming "key").
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/type_info.hpp"
#include "engine/core/value_type.hpp"
#include "foundation/collections/equality_comparer.hpp"
#include "foundation/errors.hpp"

namespace veltrane {

template <class TKey, class TValue>
class SerializedDictionary {
public:
    using key_type = TKey;
    using mapped_type = TValue;
    using value_type = std::pair<TKey, TValue>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using ComparerPtr = std::shared_ptr<const IEqualityComparer<TKey>>;

    SerializedDictionary() = default;
    explicit SerializedDictionary(ComparerPtr comparer) : _comparer(std::move(comparer)) {}

    // The comparer given to the constructor; null means operator==.
    [[nodiscard]] const ComparerPtr& Comparer() const noexcept { return _comparer; }
    [[nodiscard]] bool IsReadOnly() const noexcept { return false; }

    [[nodiscard]] std::size_t Count() const { return Live().size(); }

    // The value under `key`; KeyNotFoundError when there is none.
    [[nodiscard]] const TValue& At(const TKey& key) const {
        if (const TValue* value = TryGetValue(key)) return *value;
        throw KeyNotFoundError(KeyText(key));
    }
    [[nodiscard]] TValue& At(const TKey& key) {
        if (TValue* value = TryGetValue(key)) return *value;
        throw KeyNotFoundError(KeyText(key));
    }
    // Stores `value` under `key`, replacing what was there.
    void Set(const TKey& key, TValue value) { insert_or_assign(key, std::move(value)); }

    // Adds a new entry; ArgumentError naming "key" when the key is present.
    void Add(const TKey& key, TValue value) {
        CheckKey(key);
        if (ContainsKey(key)) throw ArgumentError("An item with the same key has already been added.", "key");
        Live().emplace_back(key, std::move(value));
    }
    void Add(const value_type& item) { Add(item.first, item.second); }

    [[nodiscard]] bool ContainsKey(const TKey& key) const { return TryGetValue(key) != nullptr; }
    // Whether `item.first` is present with the value `item.second`.
    [[nodiscard]] bool Contains(const value_type& item) const {
        const TValue* value = TryGetValue(item.first);
        return value && *value == item.second;
    }

    [[nodiscard]] const TValue* TryGetValue(const TKey& key) const {
        const auto& entries = Live();
        const auto it = FindIn(entries, key);
        return it == entries.end() ? nullptr : &it->second;
    }
    [[nodiscard]] TValue* TryGetValue(const TKey& key) {
        auto& entries = Live();
        const auto it = FindIn(entries, key);
        return it == entries.end() ? nullptr : &it->second;
    }

    bool Remove(const TKey& key) {
        auto& entries = Live();
        const auto it = FindIn(entries, key);
        if (it == entries.end()) return false;
        entries.erase(it);
        return true;
    }
    // Removes the entry only when it holds exactly `item`.
    bool Remove(const value_type& item) { return Contains(item) && Remove(item.first); }

    void Clear() { Live().clear(); }

    // Copies of the keys and the values, in order.
    [[nodiscard]] std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        for (const auto& entry : Live()) keys.push_back(entry.first);
        return keys;
    }
    [[nodiscard]] std::vector<TValue> Values() const {
        std::vector<TValue> values;
        for (const auto& entry : Live()) values.push_back(entry.second);
        return values;
    }

    // Copies every entry into `array` from `arrayIndex` on; RangeError when
    // they do not fit.
    void CopyTo(std::span<value_type> array, std::size_t arrayIndex) const {
        const auto& entries = Live();
        if (arrayIndex > array.size() || array.size() - arrayIndex < entries.size())
            throw RangeError(static_cast<long long>(arrayIndex + entries.size()), array.size());
        std::copy(entries.begin(), entries.end(), array.begin() + static_cast<std::ptrdiff_t>(arrayIndex));
    }

    // In order. Do not change a key through an iterator.
    [[nodiscard]] const_iterator begin() const { return Live().begin(); }
    [[nodiscard]] const_iterator end() const { return Live().end(); }

    // The standard map spellings, so map helpers (DictionaryExtensions) work.
    [[nodiscard]] iterator find(const TKey& key) { return FindIn(Live(), key); }
    [[nodiscard]] const_iterator find(const TKey& key) const { return FindIn(Live(), key); }
    [[nodiscard]] iterator end() { return Live().end(); }
    std::pair<iterator, bool> insert_or_assign(const TKey& key, TValue value) {
        CheckKey(key);
        auto& entries = Live();
        if (auto it = FindIn(entries, key); it != entries.end()) {
            it->second = std::move(value);
            return {it, false};
        }
        entries.emplace_back(key, std::move(value));
        return {entries.end() - 1, true};
    }

    friend bool operator==(const SerializedDictionary& a, const SerializedDictionary& b) { return a.Live() == b.Live(); }

private:
    template <class D, class Enable>
    friend struct engine::FieldTraits;

    // The two lists of one read, kept until their references are resolved.
    struct StoredLists {
        std::vector<TKey> _keys;
        std::vector<TValue> _values;
        int unresolvedReferences = 0;
    };

    [[nodiscard]] static bool IsNullKey(const TKey& key) {
        if constexpr (std::is_pointer_v<TKey>)
            return key == nullptr;
        else if constexpr (requires { key.WasSet(); key.Get(); })
            return key.Get() == nullptr;
        else
            return false;
    }
    static void CheckKey(const TKey& key) {
        if (IsNullKey(key)) throw ArgumentNullError("key");
    }

    [[nodiscard]] static std::string KeyText(const TKey& key) {
        if constexpr (engine::Describable<TKey>) {
            const engine::Json json = engine::FieldTraits<TKey>::Write(key);
            return json.is_string() ? json.template get<std::string>() : json.dump();
        } else {
            return "(key)";
        }
    }

    template <class Entries>
    [[nodiscard]] auto FindIn(Entries& entries, const TKey& key) const {
        return std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
            return _comparer ? _comparer->Equals(entry.first, key) : entry.first == key;
        });
    }

    // The live entries, built first from lists read from a file.
    [[nodiscard]] std::vector<value_type>& Live() const {
        if (_stored) {
            if (_stored->unresolvedReferences > 0)
                throw InvalidOperationError("The dictionary was used before the file that fills it finished loading");
            const std::shared_ptr<StoredLists> stored = std::move(_stored);
            _dict.clear();
            _dict.reserve(stored->_keys.size());
            for (std::size_t i = 0; i < stored->_keys.size(); ++i) {
                TValue value = i < stored->_values.size() ? stored->_values[i] : TValue{};
                if (auto it = FindIn(_dict, stored->_keys[i]); it != _dict.end())
                    it->second = std::move(value);
                else
                    _dict.emplace_back(stored->_keys[i], std::move(value));
            }
        }
        return _dict;
    }

    // Mutable: a read leaves the lists, and the first use turns them into entries.
    mutable std::vector<value_type> _dict;
    ComparerPtr _comparer;
    mutable std::shared_ptr<StoredLists> _stored;
};

namespace detail {

template <class D>
concept SerializedDictionaryType =
    std::derived_from<D, SerializedDictionary<typename D::key_type, typename D::mapped_type>>;

// Forwards to the load's context, counting the references deferred while the
// lists are read and keeping the lists alive until each one is resolved.
template <class Counter>
class CountingReadContext final : public engine::ReadContext {
public:
    CountingReadContext(engine::ReadContext& inner, std::shared_ptr<Counter> counter)
        : inner_(inner), counter_(std::move(counter)) {}

    // Never returns: the inner context's Fail throws.
    void Fail(const engine::Json& at, std::string_view message) override { inner_.Fail(at, message); }
    void DeferReference(const engine::Json& at, const engine::TypeInfo& expected,
                        std::function<void(engine::Object*)> assign) override {
        ++counter_->unresolvedReferences;
        inner_.DeferReference(at, expected, [counter = counter_, assign = std::move(assign)](engine::Object* o) {
            assign(o);
            --counter->unresolvedReferences;
        });
    }
    void PushField(std::string_view name) override { inner_.PushField(name); }
    void PopField() override { inner_.PopField(); }

private:
    engine::ReadContext& inner_;
    std::shared_ptr<Counter> counter_;
};

} // namespace detail

} // namespace veltrane

namespace engine {

template <veltrane::detail::SerializedDictionaryType D>
struct FieldTraits<D> {
    using Base = veltrane::SerializedDictionary<typename D::key_type, typename D::mapped_type>;
    using K = typename D::key_type;
    using V = typename D::mapped_type;

    static std::string Name() { return "dictionary<" + FieldTraits<K>::Name() + ", " + FieldTraits<V>::Name() + ">"; }

    static void Read(D& dictionary, const Json& j, ReadContext& ctx) {
        if (j.is_null()) return;
        if (j.is_array()) {
            ReadEntries(dictionary, j, ctx);
            return;
        }
        if (!j.is_object())
            ctx.Fail(j, "expects [{\"key\": ..., \"value\": ...}, ...] or {\"_keys\": [...], \"_values\": [...]}, got " +
                            DescribeJson(j));
        const Json* keys = nullptr;
        const Json* values = nullptr;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "_keys" || it.key() == "keys")
                keys = &it.value();
            else if (it.key() == "_values" || it.key() == "values")
                values = &it.value();
            else
                ctx.Fail(it.value(), "a dictionary has only \"_keys\" and \"_values\", not '" + it.key() + "'");
        }
        for (const Json* list : {keys, values})
            if (list && !list->is_null() && !list->is_array())
                ctx.Fail(*list, "expects a list or null, got " + DescribeJson(*list));
        if (!keys || !values || keys->is_null() || values->is_null()) return; // left as it was

        auto stored = std::make_shared<typename Base::StoredLists>();
        // Sized before any element is read: deferred references keep the
        // address of their element until the load resolves them.
        stored->_keys.resize(keys->size());
        stored->_values.resize(values->size());
        veltrane::detail::CountingReadContext<typename Base::StoredLists> counting(ctx, stored);
        for (std::size_t i = 0; i < keys->size(); ++i) {
            FieldScope scope(ctx, "_keys[" + std::to_string(i) + "]");
            if ((*keys)[i].is_null()) ctx.Fail((*keys)[i], veltrane::ArgumentNullError("key").what());
            FieldTraits<K>::Read(stored->_keys[i], (*keys)[i], counting);
        }
        for (std::size_t i = 0; i < values->size(); ++i) {
            FieldScope scope(ctx, "_values[" + std::to_string(i) + "]");
            FieldTraits<V>::Read(stored->_values[i], (*values)[i], counting);
        }
        Base& base = dictionary;
        base._stored = std::move(stored);
    }

    static void ReadEntries(D& dictionary, const Json& j, ReadContext& ctx) {
        auto stored = std::make_shared<typename Base::StoredLists>();
        stored->_keys.resize(j.size());
        stored->_values.resize(j.size());
        veltrane::detail::CountingReadContext<typename Base::StoredLists> counting(ctx, stored);
        for (std::size_t i = 0; i < j.size(); ++i) {
            const Json& entry = j[i];
            FieldScope scope(ctx, "[" + std::to_string(i) + "]");
            if (!entry.is_object() || !entry.contains("key"))
                ctx.Fail(entry, "a dictionary entry is {\"key\": ..., \"value\": ...}, got " + DescribeJson(entry));
            for (auto it = entry.begin(); it != entry.end(); ++it)
                if (it.key() != "key" && it.key() != "value")
                    ctx.Fail(it.value(), "a dictionary entry has only \"key\" and \"value\", not '" + it.key() + "'");
            if (entry["key"].is_null()) ctx.Fail(entry["key"], veltrane::ArgumentNullError("key").what());
            {
                FieldScope keyScope(ctx, "key");
                FieldTraits<K>::Read(stored->_keys[i], entry["key"], counting);
            }
            if (entry.contains("value")) {
                FieldScope valueScope(ctx, "value");
                FieldTraits<V>::Read(stored->_values[i], entry["value"], counting);
            }
        }
        Base& base = dictionary;
        base._stored = std::move(stored);
    }

    static Json Write(const D& dictionary) {
        const Base& base = dictionary;
        const auto& entries = base.Live();
        Json out = Json::object();
        if (entries.empty()) {
            out["_keys"] = nullptr;
            out["_values"] = nullptr;
            return out;
        }
        Json keys = Json::array(), values = Json::array();
        for (const auto& [key, value] : entries) {
            keys.push_back(FieldTraits<K>::Write(key));
            values.push_back(FieldTraits<V>::Write(value));
        }
        out["_keys"] = std::move(keys);
        out["_values"] = std::move(values);
        return out;
    }

    // Keys and values are copied as fields are, so references into a cloned
    // template point into the copy.
    static void Copy(D& dst, const D& src, const CloneContext& ctx) {
        const Base& from = src;
        Base& to = dst;
        to.Clear();
        for (const auto& [key, value] : from.Live()) {
            K keyCopy{};
            V valueCopy{};
            ValueTypeOf<K>().Copy(&keyCopy, &key, ctx);
            ValueTypeOf<V>().Copy(&valueCopy, &value, ctx);
            to.Set(keyCopy, std::move(valueCopy));
        }
    }
};

} // namespace engine

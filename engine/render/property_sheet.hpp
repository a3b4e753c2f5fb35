// A set of shader values keyed by property id and value kind: the storage
// behind materials, per-renderer property blocks and the global values.
//
// One id may hold one value of each kind (see ShaderValueKind). The sheet is
// a flat list searched in order: sheets hold a handful of values and are
// read every draw, where a short scan beats hashing. Writing over an
// existing value of the same kind reuses its storage, so steady per-frame
// writes (arrays included, while their length holds) allocate nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.hpp"
#include "engine/render/shader_buffer.hpp"
#include "engine/render/shader_property.hpp"
#include "engine/render/texture_ref.hpp"

namespace engine {

// The alternatives are in ShaderValueKind order.
using ShaderValue = std::variant<float, std::int32_t, glm::vec4, glm::mat4, TextureRef, std::shared_ptr<const ShaderBuffer>,
                                 std::vector<float>, std::vector<glm::vec4>, std::vector<glm::mat4>>;

namespace detail {
template <class T, class Variant>
struct ShaderKindOf;
template <class T, class... Ts>
struct ShaderKindOf<T, std::variant<Ts...>> {
    static constexpr ShaderValueKind value = [] {
        std::size_t i = 0;
        bool found = false;
        ((found = found || std::is_same_v<T, Ts>, i += found ? 0 : 1), ...);
        return static_cast<ShaderValueKind>(i);
    }();
};
} // namespace detail

// The kind that stores a C++ value type (float -> Float, glm::vec4 -> Vector, ...).
template <class T>
inline constexpr ShaderValueKind kShaderKindOf = detail::ShaderKindOf<T, ShaderValue>::value;

[[nodiscard]] inline ShaderValueKind KindOf(const ShaderValue& value) noexcept {
    return static_cast<ShaderValueKind>(value.index());
}

[[nodiscard]] inline glm::vec4 ToVector(const Color& c) noexcept { return {c.r, c.g, c.b, c.a}; }
[[nodiscard]] inline Color ToColor(const glm::vec4& v) noexcept { return {v.x, v.y, v.z, v.w}; }

class PropertySheet {
public:
    struct Entry {
        ShaderPropertyId id;
        ShaderValue value;
    };

    void SetFloat(ShaderPropertyId id, float value) { Put(id, value); }
    void SetInt(ShaderPropertyId id, std::int32_t value) { Put(id, value); }
    void SetVector(ShaderPropertyId id, const glm::vec4& value) { Put(id, value); }
    void SetColor(ShaderPropertyId id, const Color& value) { Put(id, ToVector(value)); }
    void SetMatrix(ShaderPropertyId id, const glm::mat4& value) { Put(id, value); }
    void SetTexture(ShaderPropertyId id, const TextureRef& value) { Put(id, value); }
    void SetBuffer(ShaderPropertyId id, std::shared_ptr<const ShaderBuffer> value) { Put(id, std::move(value)); }
    void SetFloatArray(ShaderPropertyId id, std::span<const float> values) { PutArray(id, values); }
    void SetVectorArray(ShaderPropertyId id, std::span<const glm::vec4> values) { PutArray(id, values); }
    void SetMatrixArray(ShaderPropertyId id, std::span<const glm::mat4> values) { PutArray(id, values); }
    // Any value, of the kind it holds.
    void Set(ShaderPropertyId id, const ShaderValue& value);

    // The value of that id and kind, or null.
    [[nodiscard]] const ShaderValue* Find(ShaderPropertyId id, ShaderValueKind kind) const noexcept;
    template <class T>
    [[nodiscard]] const T* FindAs(ShaderPropertyId id) const noexcept {
        const ShaderValue* v = Find(id, kShaderKindOf<T>);
        return v ? std::get_if<T>(v) : nullptr;
    }
    [[nodiscard]] bool Has(ShaderPropertyId id, ShaderValueKind kind) const noexcept { return Find(id, kind) != nullptr; }
    // Whether the id holds a value of any kind.
    [[nodiscard]] bool HasAny(ShaderPropertyId id) const noexcept;

    // Removes the value of that id and kind; returns whether there was one.
    bool Remove(ShaderPropertyId id, ShaderValueKind kind);
    void Clear() noexcept { entries_.clear(); }
    [[nodiscard]] bool Empty() const noexcept { return entries_.empty(); }
    [[nodiscard]] std::span<const Entry> Entries() const noexcept { return entries_; }

    // Every value of `other` written into this sheet (values this sheet has
    // and `other` lacks stay).
    void Merge(const PropertySheet& other);

private:
    template <class T>
    void Put(ShaderPropertyId id, T&& value) {
        using V = std::remove_cvref_t<T>;
        if (ShaderValue* slot = FindSlot(id, kShaderKindOf<V>))
            std::get<V>(*slot) = std::forward<T>(value);
        else
            entries_.push_back({id, ShaderValue(std::in_place_type<V>, std::forward<T>(value))});
    }
    template <class T>
    void PutArray(ShaderPropertyId id, std::span<const T> values) {
        using V = std::vector<T>;
        if (ShaderValue* slot = FindSlot(id, kShaderKindOf<V>))
            std::get<V>(*slot).assign(values.begin(), values.end());
        else
            entries_.push_back({id, ShaderValue(std::in_place_type<V>, values.begin(), values.end())});
    }
    [[nodiscard]] ShaderValue* FindSlot(ShaderPropertyId id, ShaderValueKind kind) noexcept;

    std::vector<Entry> entries_;
};

} // namespace engine

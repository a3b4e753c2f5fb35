/*
 * Interns property names as small integers and turns them back into text, and holds the helpers
 * for value kinds and float-to-integer conversion. One mutex guards both directions of the table,
 * so lookups may come from several threads.
 */
#include "engine/render/shader_property.hpp"

#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/errors.hpp"

namespace engine {

namespace {

// An id is the index of its name in names, so the two containers must grow together and entries
// are never removed.
struct PropertyNames {
    std::mutex mutex;
    std::unordered_map<std::string, ShaderPropertyId> ids;
    std::vector<std::string> names{""}; // id 0 is never handed out
};

PropertyNames& Names() {
    static PropertyNames* table = new PropertyNames(); // outlives every static that may still look names up
    return *table;
}

} // namespace

ShaderPropertyId ShaderPropertyToId(std::string_view name) {
    if (name.empty()) throw ArgumentError("A shader property needs a name.", "name");
    PropertyNames& table = Names();
    std::lock_guard lock(table.mutex);
    // The size before the append becomes the new id: the first name gets 1, the next 2. A known
    // name keeps its id, since try_emplace leaves an existing entry alone.
    const auto [it, added] = table.ids.try_emplace(std::string(name), static_cast<ShaderPropertyId>(table.names.size()));
    if (added) table.names.emplace_back(name);
    return it->second;
}

std::string ShaderPropertyName(ShaderPropertyId id) {
    PropertyNames& table = Names();
    std::lock_guard lock(table.mutex);
    if (id <= 0 || static_cast<std::size_t>(id) >= table.names.size()) return {};
    // Returned as a copy, because another thread may grow the vector once the lock is released.
    return table.names[static_cast<std::size_t>(id)];
}

std::string_view KindName(ShaderValueKind kind) noexcept {
    switch (kind) {
    case ShaderValueKind::Float: return "float";
    case ShaderValueKind::Int: return "integer";
    case ShaderValueKind::Vector: return "vector";
    case ShaderValueKind::Matrix: return "matrix";
    case ShaderValueKind::Texture: return "texture";
    case ShaderValueKind::Buffer: return "buffer";
    case ShaderValueKind::FloatArray: return "float array";
    case ShaderValueKind::VectorArray: return "vector array";
    case ShaderValueKind::MatrixArray: return "matrix array";
    }
    return "value";
}

std::int32_t TruncateToInt(float value) noexcept {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    // The bound is 2^31 because the largest 32-bit integer, 2147483647, has no exact float; the
    // nearest float below the bound is 2147483520, which still casts.
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

} // namespace engine

/*
 * Indexes registered types by full name and by bare name; both maps point at the same TypeInfo
 * objects and own none of them. Add has to store the namespace before it builds the full name,
 * since that name is the key.
 */
#include "engine/core/type_registry.hpp"

#include <set>

#include "engine/core/errors.hpp"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(const TypeInfo& info, std::string_view ns) {
    if (!info.namespace_.empty() && info.namespace_ != ns)
        throw InvalidOperationError("Type '" + info.FullName() + "' is already registered in another namespace.");
    info.namespace_ = std::string(ns);
    const std::string full = info.FullName();
    // Registering the same type again stops here; a second entry in the multimap would make its
    // bare name look ambiguous.
    if (auto it = byFullName_.find(full); it != byFullName_.end()) {
        if (it->second != &info) throw InvalidOperationError("Two types are registered as '" + full + "'.");
        return;
    }
    byFullName_.emplace(full, &info);
    byBareName_.emplace(std::string(info.Name()), &info);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    if (auto it = byFullName_.find(name); it != byFullName_.end()) return it->second;
    auto [first, last] = byBareName_.equal_range(name);
    // A bare name shared by several types gives null, just like an unknown one; IsAmbiguous tells
    // the two cases apart.
    if (first == last || std::next(first) != last) return nullptr;
    return first->second;
}

bool TypeRegistry::IsAmbiguous(std::string_view bareName) const { return byBareName_.count(bareName) > 1; }

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    out.reserve(byFullName_.size());
    for (const auto& [name, info] : byFullName_) out.push_back(info);
    return out;
}

std::vector<std::string> TypeRegistry::Namespaces() const {
    // The set both sorts the names and drops repeats.
    std::set<std::string> names;
    for (const auto& [name, info] : byFullName_)
        if (!info->Namespace().empty()) names.insert(info->Namespace());
    return {names.begin(), names.end()};
}

} // namespace engine

/*
 * Keeps an ordered list of namespaces and uses it to turn a typed name into a registered type.
 * Names are brought to one "::" form before they are stored or compared, so "a.b" and "a::b" are
 * the same entry. Resolve then tries the name alone and under each namespace in turn.
 */
#include "engine/console/namespace_table.hpp"

#include <algorithm>

#include "engine/core/errors.hpp"
#include "engine/core/type_registry.hpp"

namespace engine::console {

namespace {

// "a.b::C" -> "a::b::C"; a leading "::" dropped.
std::string Normalise(std::string_view name) {
    // One leading "::" is removed, so "::project.GameLoop" becomes "project::GameLoop".
    if (name.starts_with("::")) name.remove_prefix(2);
    std::string out;
    out.reserve(name.size() + 4);
    for (char c : name) {
        if (c == '.')
            out += "::";
        else
            out += c;
    }
    return out;
}

bool HasBlank(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// Only an exact full name: TypeRegistry::Find also answers unique bare
// names, which would make the table pointless.
const TypeInfo* FindExact(const TypeRegistry& registry, const std::string& fullName) {
    const TypeInfo* type = registry.Find(fullName);
    // The registry's answer is kept only if its full name is the text asked for; a match by bare
    // name counts as not found.
    return type && type->FullName() == fullName ? type : nullptr;
}

} // namespace

NamespaceTable::NamespaceTable(std::vector<std::string> defaults) { SetDefaults(std::move(defaults)); }

bool NamespaceTable::Contains(std::string_view name) const {
    const std::string normalised = Normalise(name);
    return std::find(names_.begin(), names_.end(), normalised) != names_.end();
}

bool NamespaceTable::Add(std::string_view name) {
    if (name.empty() || HasBlank(name)) throw ArgumentError("A namespace name cannot be blank or hold white space", "name");
    std::string normalised = Normalise(name);
    if (std::find(names_.begin(), names_.end(), normalised) != names_.end()) return false;
    names_.push_back(std::move(normalised));
    return true;
}

// Only the current table changes; a removed default comes back with Reset.
bool NamespaceTable::Remove(std::string_view name) {
    const std::string normalised = Normalise(name);
    const auto it = std::find(names_.begin(), names_.end(), normalised);
    if (it == names_.end()) return false;
    names_.erase(it);
    return true;
}

void NamespaceTable::Reset() { names_ = defaults_; }

void NamespaceTable::SetDefaults(std::vector<std::string> defaults) {
    // The new list is built aside, so a bad name throws before either the defaults or the table
    // has changed. Of duplicates, the first keeps its place.
    std::vector<std::string> cleaned;
    for (const std::string& name : defaults) {
        if (name.empty() || HasBlank(name)) throw ArgumentError("A namespace name cannot be blank or hold white space", "defaults");
        std::string normalised = Normalise(name);
        if (std::find(cleaned.begin(), cleaned.end(), normalised) == cleaned.end()) cleaned.push_back(std::move(normalised));
    }
    defaults_ = std::move(cleaned);
    Reset();
}

const TypeInfo* NamespaceTable::Resolve(std::string_view typeName, const TypeRegistry& registry) const {
    if (typeName.empty()) return nullptr;
    const std::string name = Normalise(typeName);
    // The name as typed wins over the table. With "engine" and "project" listed, "GameLoop" is
    // tried as "GameLoop", "engine::GameLoop" and "project::GameLoop", and the first hit is
    // returned, so the order of adding decides between equal bare names.
    if (const TypeInfo* type = FindExact(registry, name)) return type;
    for (const std::string& ns : names_)
        if (const TypeInfo* type = FindExact(registry, ns + "::" + name)) return type;
    return nullptr;
}

} // namespace engine::console

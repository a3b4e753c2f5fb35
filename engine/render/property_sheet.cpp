/*
 * Looks up, writes and removes shader values in a flat list. Writers search for the id and kind
 * before appending, so each pair occurs at most once and the first match is the only one.
 */
#include "engine/render/property_sheet.hpp"

#include <algorithm>

namespace engine {

void PropertySheet::Set(ShaderPropertyId id, const ShaderValue& value) {
    if (ShaderValue* slot = FindSlot(id, KindOf(value)))
        *slot = value;
    else
        entries_.push_back({id, value});
}

const ShaderValue* PropertySheet::Find(ShaderPropertyId id, ShaderValueKind kind) const noexcept {
    for (const Entry& e : entries_)
        if (e.id == id && KindOf(e.value) == kind) return &e.value;
    return nullptr;
}

ShaderValue* PropertySheet::FindSlot(ShaderPropertyId id, ShaderValueKind kind) noexcept {
    for (Entry& e : entries_)
        if (e.id == id && KindOf(e.value) == kind) return &e.value;
    return nullptr;
}

bool PropertySheet::HasAny(ShaderPropertyId id) const noexcept {
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
}

bool PropertySheet::Remove(ShaderPropertyId id, ShaderValueKind kind) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id && KindOf(e.value) == kind; });
    if (it == entries_.end()) return false;
    // Later entries shift down, which keeps their order but makes pointers from Find to them
    // stale.
    entries_.erase(it);
    return true;
}

void PropertySheet::Merge(const PropertySheet& other) {
    if (&other == this) return;
    // On a clash the other sheet's value wins, but only within the same kind.
    for (const Entry& e : other.entries_) Set(e.id, e.value);
}

} // namespace engine

/*
 * Turns a typed argument into an engine object by name lookup and offers that lookup to the
 * console as its object reader.
 */
#include "foundation/console/object_parser.hpp"

#include "foundation/assets/standalone_asset_database_v2.hpp"

namespace veltrane::extensions::console {

// Strips every leading and trailing quote, balanced or not: ""Card" becomes Card.
engine::Object* ObjectParser::Parse(std::string_view text, const engine::TypeInfo& type) {
    while (!text.empty() && text.front() == '"') text.remove_prefix(1);
    while (!text.empty() && text.back() == '"') text.remove_suffix(1);
    return inspector::StandaloneAssetDatabaseV2::Get(type, text, SearchType::Matches, false);
}

void ObjectParser::Install(engine::console::ArgumentReaders& readers) { readers.SetObjectReader(&ObjectParser::Parse); }

} // namespace veltrane::extensions::console

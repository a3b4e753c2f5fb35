// The console's table of namespaces, used to read type names typed as
// arguments: with "project" in the table, "GameLoop" reads as
// "project::GameLoop". A full name ("project::GameLoop", or with dots,
// "project.GameLoop") is always understood, and so is the name of a type
// registered without a namespace.
//
// The table starts as its defaults; Reset goes back to them. Names are kept
// in the order they were added, without duplicates, and compared exactly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class TypeInfo;
class TypeRegistry;
} // namespace engine

namespace engine::console {

class NamespaceTable {
public:
    explicit NamespaceTable(std::vector<std::string> defaults = {"engine"});

    [[nodiscard]] const std::vector<std::string>& Names() const noexcept { return names_; }
    [[nodiscard]] const std::vector<std::string>& Defaults() const noexcept { return defaults_; }
    [[nodiscard]] bool Contains(std::string_view name) const;

    // Blank names (and names with white space) throw ArgumentError naming "name".
    // Adding a name that is there already changes nothing; false then.
    bool Add(std::string_view name);
    // False when the name was not in the table.
    bool Remove(std::string_view name);
    void Reset();
    // Replaces the defaults and resets the table to them.
    void SetDefaults(std::vector<std::string> defaults);

    // The registered type the text names, or null. "." and "::" both
    // separate namespaces; a leading "::" is ignored.
    [[nodiscard]] const TypeInfo* Resolve(std::string_view typeName, const TypeRegistry& registry) const;

private:
    std::vector<std::string> defaults_;
    std::vector<std::string> names_;
};

} // namespace engine::console

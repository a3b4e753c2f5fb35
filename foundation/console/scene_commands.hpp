// Finding components in the loaded scenes from the console. The type is the
// first argument, a component type name read through the namespace table:
//   Scene.GetAll GameLoop            Scene.List Lockscreen "" Contains
//   Scene.Get GameLoop Octo StartsWith false
//
// Candidates: the components of the type in every loaded scene (with a
// non-blank name, the persistent one included), inactive ones too while
// "Scene.IncludeInactive" is set. An object's path is its scene's name,
// "/[Root]/", then the names from its root object down to it, joined by "/".
// Filters are StringExtensions::Filter with the term, search type and case
// flag (an empty term passes everything).
//
//   GetAll     the candidates whose path passes
//   List       logs the filter summary, then "[i] path" per result
//   Get        the first whose object name passes; when none does, logs
//              "No <type> with name \"<term>\" in search mode \"<search
//              type>\" could be found" as an error and returns nothing
//   GetByPath  the same with the path
//   GetByIndex the candidate at that position (RangeError outside)
#pragma once

#include <string>
#include <vector>

#include "engine/console/command_set.hpp"
#include "engine/core/component.hpp"
#include "foundation/text/search_type.hpp"

namespace veltrane::extensions::console {

class SceneCommands {
public:
    static constexpr std::string_view TypeName = "SceneCommands";

    // Whether the searches also find components of inactive objects.
    static inline bool IncludeInactive = true;

    using TypeArgument = engine::console::TypeArgument;

    [[nodiscard]] static std::vector<engine::Component*> GetAll(TypeArgument type, const std::string& searchTerm,
                                                                SearchType searchType, bool ignoreCase);
    static void List(TypeArgument type, const std::string& searchTerm, SearchType searchType, bool ignoreCase);
    [[nodiscard]] static engine::Component* Get(TypeArgument type, const std::string& searchTerm, SearchType searchType,
                                                bool ignoreCase);
    [[nodiscard]] static engine::Component* GetByPath(TypeArgument type, const std::string& searchTerm,
                                                      SearchType searchType, bool ignoreCase);
    [[nodiscard]] static engine::Component* GetByIndex(TypeArgument type, int index);

    // The path the searches match: "main/[Root]/Reef/OctopusRest".
    [[nodiscard]] static std::string PathOf(const engine::Component& component);

    static void DescribeCommands(engine::console::CommandSetBuilder<SceneCommands>& c);
};

} // namespace veltrane::extensions::console

#include "foundation/console/scene_commands.hpp"

#include <fmt/format.h>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "foundation/errors.hpp"
#include "foundation/text/name_filter.hpp"
#include "foundation/text/object_extensions.hpp"
#include "foundation/text/string_extensions.hpp"

namespace veltrane::extensions::console {

namespace {

// Gatekeeper for the type argument: a missing type and a type that is not a component fail with
// different errors, and past this point the pointer is known to be set.
const engine::TypeInfo& ComponentType(SceneCommands::TypeArgument type) {
    if (!type.type) throw ArgumentNullError("type");
    if (!type.type->IsA<engine::Component>())
        throw ArgumentError(fmt::format("{} is not a component type", type.type->FullName()), "type");
    return *type.type;
}

std::vector<engine::Component*> Candidates(SceneCommands::TypeArgument type) {
    return ObjectExtensions::FindLoadedObjectsOfType(ComponentType(type), SceneCommands::IncludeInactive);
}

template <class Key>
engine::Component* FirstPassing(SceneCommands::TypeArgument type, const std::string& searchTerm, SearchType searchType,
                                bool ignoreCase, Key key) {
    const NameFilter filter(searchTerm, searchType, ignoreCase);
    for (engine::Component* c : Candidates(type))
        if (filter.Passes(key(*c))) return c;
    engine::Log::Error(fmt::format("No {} with name \"{}\" in search mode \"{}\" could be found", type.type->Name(),
                                   searchTerm, engine::EnumName(searchType)));
    return nullptr;
}

} // namespace

// An object without a scene gets an empty scene name, so its path starts with "/[Root]/".
std::string SceneCommands::PathOf(const engine::Component& component) {
    const engine::SceneObject& object = component.GetSceneObject();
    const engine::Scene* scene = object.GetScene();
    return fmt::format("{}/[Root]/{}", scene ? scene->GetName() : std::string(), object.Path());
}

std::vector<engine::Component*> SceneCommands::GetAll(TypeArgument type, const std::string& searchTerm,
                                                      SearchType searchType, bool ignoreCase) {
    const NameFilter filter(searchTerm, searchType, ignoreCase);
    std::vector<engine::Component*> found;
    for (engine::Component* c : Candidates(type))
        if (filter.Passes(PathOf(*c))) found.push_back(c);
    return found;
}

void SceneCommands::List(TypeArgument type, const std::string& searchTerm, SearchType searchType, bool ignoreCase) {
    const std::vector<engine::Component*> found = GetAll(type, searchTerm, searchType, ignoreCase);
    engine::Log::Info(StringExtensions::FilterToString(static_cast<long long>(found.size()), searchTerm, searchType, ignoreCase));
    // The number is the position in the filtered result, not the index GetByIndex takes. If a term
    // lets through only the fifth candidate, it is logged as [0] here but is index 4 there.
    for (std::size_t i = 0; i < found.size(); ++i) engine::Log::Info(fmt::format("[{}] {}", i, PathOf(*found[i])));
}

engine::Component* SceneCommands::Get(TypeArgument type, const std::string& searchTerm, SearchType searchType,
                                      bool ignoreCase) {
    return FirstPassing(type, searchTerm, searchType, ignoreCase, [](const engine::Component& c) { return c.GetName(); });
}

engine::Component* SceneCommands::GetByPath(TypeArgument type, const std::string& searchTerm, SearchType searchType,
                                            bool ignoreCase) {
    return FirstPassing(type, searchTerm, searchType, ignoreCase, [](const engine::Component& c) { return PathOf(c); });
}

engine::Component* SceneCommands::GetByIndex(TypeArgument type, int index) {
    const std::vector<engine::Component*> all = Candidates(type);
    // The negative test comes first because -1 cast to size_t would become a huge value.
    if (index < 0 || static_cast<std::size_t>(index) >= all.size()) throw RangeError(index, all.size());
    return all[static_cast<std::size_t>(index)];
}

void SceneCommands::DescribeCommands(engine::console::CommandSetBuilder<SceneCommands>& c) {
    // The three defaults passed with this list fill the parameters after the type, so
    // "Scene.GetAll GameLoop" runs with an empty term, Contains and ignoreCase true.
    const std::vector<std::string> filter = {"type", "searchTerm", "searchType", "ignoreCase"};
    c.Prefix("Scene")
        .Field("IncludeInactive", &IncludeInactive)
        .Description("Whether the searches also find components of inactive objects")
        .Method("GetAll", &SceneCommands::GetAll, filter, std::string(), SearchType::Contains, true)
        .Description("The components of the type whose path passes the filter")
        .Method("List", &SceneCommands::List, filter, std::string(), SearchType::Contains, true)
        .Description("Logs the components of the type whose path passes the filter")
        .Method("Get", &SceneCommands::Get, filter, std::string(), SearchType::Contains, true)
        .Description("The first component of the type whose object name passes the filter")
        .Method("GetByPath", &SceneCommands::GetByPath, filter, std::string(), SearchType::Contains, true)
        .Description("The first component of the type whose path passes the filter")
        .Method("GetByIndex", &SceneCommands::GetByIndex, {"type", "index"})
        .Description("The component of the type at that position, unfiltered");
}

} // namespace veltrane::extensions::console

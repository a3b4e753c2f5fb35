/*
 * Offers the loaded-object searches for a type known only at run time, built on the template
 * search over all components, and hands destruction to the engine.
 */
#include "foundation/text/object_extensions.hpp"

namespace veltrane::extensions::ObjectExtensions {

void DestroySmart(engine::Object* object) { engine::Destroy(object); }

void FindLoadedObjectsOfType(const engine::TypeInfo& type, std::vector<engine::Component*>& resultList,
                             bool includeInactive) {
    // The template overload returns its own list, so appending to resultList cannot disturb the
    // loop; entries already in resultList are kept.
    for (engine::Component* c : FindLoadedObjectsOfType<engine::Component>(includeInactive))
        if (c->GetType().IsA(type)) resultList.push_back(c);
}

std::vector<engine::Component*> FindLoadedObjectsOfType(const engine::TypeInfo& type, bool includeInactive) {
    std::vector<engine::Component*> result;
    FindLoadedObjectsOfType(type, result, includeInactive);
    return result;
}

engine::Component* FindLoadedObjectOfType(const engine::TypeInfo& type, bool includeInactive) {
    const std::vector<engine::Component*> all = FindLoadedObjectsOfType(type, includeInactive);
    return all.empty() ? nullptr : all.front();
}

} // namespace veltrane::extensions::ObjectExtensions

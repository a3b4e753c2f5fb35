/*
 * Combines the settings of the canvas groups on an object and its ancestors. The three queries
 * share one walk up the parents and differ only in how they fold each group in; nothing is cached,
 * so every call walks again.
 */
#include "engine/ui/canvas_group.hpp"

#include "engine/core/scene_object.hpp"

namespace engine::ui {

namespace {
// Calls `visit` with every enabled group that governs `object`, nearest first.
template <class F>
void ForEachGroup(const SceneObject& object, F&& visit) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (const auto& c : o->Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            // A disabled group is skipped entirely, so its IgnoreParentGroups does not end the
            // walk either.
            if (!group || !group->IsActiveAndEnabled()) continue;
            visit(*group);
            stop = stop || group->IgnoreParentGroups;
        }
        // Checked after all components of the object, so another group beside the stopping one
        // still counts.
        if (stop) return;
    }
}
} // namespace

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.Field("Alpha", &CanvasGroup::Alpha)
        .Field("Interactable", &CanvasGroup::Interactable)
        .Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts)
        .Field("IgnoreParentGroups", &CanvasGroup::IgnoreParentGroups);
}

// Two nested groups at 0.5 give 0.25; without any group the result is 1.
float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.Alpha; });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.Interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.BlocksRaycasts; });
    return allowed;
}

} // namespace engine::ui

// CanvasGroup: one opacity and two input switches for a whole subtree of
// interface elements.
//
// Groups nest: an element's opacity is the product of the alphas of every
// enabled group on its object and above it, and it takes input (and catches
// pointer hits) only when every such group allows it. A group with
// IgnoreParentGroups set ends the walk upwards: the groups above it do not
// count.
#pragma once

#include "engine/core/component.hpp"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class CanvasGroup final : public Component {
    ENGINE_OBJECT(CanvasGroup, Component)

public:
    float Alpha = 1.0f;
    // Buttons, fields and other controls below take input.
    bool Interactable = true;
    // Graphics below catch pointer hits (when off, hits pass through to
    // whatever lies beneath).
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;

    // The combined opacity of the groups on `object` and above.
    [[nodiscard]] static float EffectiveAlpha(const SceneObject& object);
    [[nodiscard]] static bool AllowsInteraction(const SceneObject& object);
    [[nodiscard]] static bool AllowsRaycasts(const SceneObject& object);

    static void Describe(TypeBuilder<CanvasGroup>& t);
};

} // namespace engine::ui

/*
 * Answers layout size questions by scanning the components of a rectangle's object on each call;
 * nothing is cached, so a result is as fresh as what the sources report. The three size queries
 * share one resolver and differ in the value they read. IgnoresLayout makes its own scan and stops
 * at the first match.
 */
#include "engine/ui/layout_query.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/scene_object.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

namespace {
template <class Read>
float Resolve(const RectTransform& rect, Read read) {
    float result = 0.0f;
    // A source at exactly this lowest priority can still win through the tie branch, if its value
    // is above 0.
    int bestPriority = std::numeric_limits<int>::min();
    for (const auto& component : rect.GetSceneObject().Components()) {
        const auto* source = dynamic_cast<const LayoutSizeSource*>(component.get());
        if (!source || !component->IsActiveAndEnabled()) continue;
        const float value = read(*source);
        // The negated test also skips NaN, which fails every comparison.
        if (!(value >= 0.0f)) continue;
        const int priority = source->LayoutPriority();
        if (priority > bestPriority) {
            bestPriority = priority;
            result = value;
        } else if (priority == bestPriority && value > result) {
            result = value;
        }
    }
    return result;
}
} // namespace

float LayoutMinSize(const RectTransform& rect, Axis axis) {
    return Resolve(rect, [axis](const LayoutSizeSource& s) { return s.MinSize(axis); });
}

float LayoutPreferredSize(const RectTransform& rect, Axis axis) {
    // The two values may come from different sources: minimum 120 and preferred 80 give 120.
    return std::max(LayoutMinSize(rect, axis), Resolve(rect, [axis](const LayoutSizeSource& s) { return s.PreferredSize(axis); }));
}

float LayoutFlexibleSize(const RectTransform& rect, Axis axis) {
    return Resolve(rect, [axis](const LayoutSizeSource& s) { return s.FlexibleSize(axis); });
}

bool IgnoresLayout(const RectTransform& rect) {
    for (const auto& component : rect.GetSceneObject().Components())
        if (const auto* element = dynamic_cast<const LayoutElement*>(component.get());
            element && element->IsActiveAndEnabled() && element->IgnoreLayout)
            return true;
    return false;
}

} // namespace engine::ui

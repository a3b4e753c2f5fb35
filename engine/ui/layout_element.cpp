/*
 * Registers the hand-set layout sizes, the ignore flag and the priority by name.
 */
#include "engine/ui/layout_element.hpp"

namespace engine::ui {

void LayoutElement::Describe(TypeBuilder<LayoutElement>& t) {
    // Registered names need not match the members: Priority is registered as LayoutPriority.
    t.Field("IgnoreLayout", &LayoutElement::IgnoreLayout)
        .Field("MinWidth", &LayoutElement::MinWidth)
        .Field("MinHeight", &LayoutElement::MinHeight)
        .Field("PreferredWidth", &LayoutElement::PreferredWidth)
        .Field("PreferredHeight", &LayoutElement::PreferredHeight)
        .Field("FlexibleWidth", &LayoutElement::FlexibleWidth)
        .Field("FlexibleHeight", &LayoutElement::FlexibleHeight)
        .Field("LayoutPriority", &LayoutElement::Priority);
}

} // namespace engine::ui

// Reading an element's layout sizes from the sources on its object (see
// layout_element.hpp): among enabled sources with a value of 0 or more, the
// highest priority wins, and the largest value among equals. With no value
// at all, min and preferred are 0 and flexible is 0.
#pragma once

#include "engine/ui/rect.hpp"

namespace engine::ui {

class RectTransform;

[[nodiscard]] float LayoutMinSize(const RectTransform& rect, Axis axis);
// Never below the minimum.
[[nodiscard]] float LayoutPreferredSize(const RectTransform& rect, Axis axis);
[[nodiscard]] float LayoutFlexibleSize(const RectTransform& rect, Axis axis);
// An enabled LayoutElement with IgnoreLayout: groups leave the element out.
[[nodiscard]] bool IgnoresLayout(const RectTransform& rect);

} // namespace engine::ui

// A pool of interface elements, each item the rectangle transform of a copy
// of the template element, kept under Parent (a layout, typically).
#pragma once

#include "engine/ui/rect_transform.hpp"
#include "foundation/pools/component_object_pool.hpp"

namespace veltrane::newobjectpool {

class LayoutRectPool final : public ComponentObjectPool<engine::ui::RectTransform> {
public:
    static constexpr std::string_view TypeName = "LayoutRectPool";
};

} // namespace veltrane::newobjectpool

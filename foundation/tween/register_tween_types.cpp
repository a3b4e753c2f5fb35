/*
 * Adds two preset types and two components to the shared type registry, all under one namespace
 * string.
 */
#include "foundation/tween/register_tween_types.hpp"

#include "engine/core/type_registry.hpp"
#include "foundation/tween/canvas_group_controller.hpp"
#include "foundation/tween/composite_graphic.hpp"
#include "foundation/tween/tweener_settings.hpp"
#include "foundation/tween/tweener_settings_v2.hpp"

namespace veltrane {

void RegisterTweenTypes() {
    // Written out by hand, so it has to be changed together with the C++ namespace of the four
    // classes registered below.
    constexpr std::string_view ns = "veltrane::extensions::tween";
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<extensions::tween::TweenerSettings>(ns);
    registry.Register<extensions::tween::TweenerSettingsV2Asset>(ns);
    registry.Register<extensions::tween::CanvasGroupController>(ns);
    registry.Register<extensions::tween::CompositeGraphic>(ns);
}

} // namespace veltrane

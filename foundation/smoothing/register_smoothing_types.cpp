/*
 * Enters the smoothing components in the engine's shared type registry under "veltrane"; a new
 * component needs its own Register line here before scene files can name it.
 */
#include "foundation/smoothing/register_smoothing_types.hpp"

#include "engine/core/type_registry.hpp"
#include "foundation/smoothing/rotation_to_uv_rect_offset.hpp"
#include "foundation/smoothing/transform_has_changed_resetter.hpp"
#include "foundation/smoothing/transform_velocity.hpp"

namespace veltrane {

void RegisterSmoothingTypes() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<TransformVelocity>("veltrane");
    registry.Register<TransformHasChangedResetter>("veltrane");
    registry.Register<RotationToUvRectOffset>("veltrane");
}

} // namespace veltrane

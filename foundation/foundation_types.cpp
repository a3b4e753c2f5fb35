#include "foundation/foundation_types.hpp"

#include "foundation/assets/register_asset_types.hpp"
#include "foundation/async/scene_loader.hpp"
#include "foundation/console/console_registration.hpp"
#include "foundation/framegraph/register_framegraph_types.hpp"
#include "foundation/materials/register_material_types.hpp"
#include "foundation/pools/register_pool_types.hpp"
#include "foundation/smoothing/register_smoothing_types.hpp"
#include "foundation/tween/register_tween_types.hpp"
#include "foundation/ui/video_surface_graphic.hpp"
#include "engine/core/type_registry.hpp"

namespace veltrane {

void RegisterFoundationTypes() {
    RegisterAssetTypes();
    RegisterPoolTypes();
    RegisterTweenTypes();
    RegisterConsoleTypes();
    RegisterSceneLoaderTypes();
    RegisterSmoothingTypes();
    RegisterMaterialTypes();
    RegisterFrameGraphTypes();
    engine::TypeRegistry::Instance().Register<ui::VideoSurfaceGraphic>("veltrane::ui");
}

} // namespace veltrane

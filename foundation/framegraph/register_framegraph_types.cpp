#include "foundation/framegraph/register_framegraph_types.hpp"

#include "engine/core/type_registry.hpp"
#include "foundation/framegraph/graph_graphic.hpp"

namespace veltrane {

void RegisterFrameGraphTypes() {
    engine::TypeRegistry::Instance().Register<extensions::framegraph::GraphGraphic>("veltrane::extensions::framegraph");
}

} // namespace veltrane

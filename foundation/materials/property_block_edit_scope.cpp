#include "foundation/materials/property_block_edit_scope.hpp"

namespace veltrane {

PropertyBlockEditScope::PropertyBlockEditScope(engine::Renderer& renderer) : PropertyBlockEditScope(renderer, own_) {}

PropertyBlockEditScope::PropertyBlockEditScope(engine::Renderer& renderer, engine::MaterialPropertyBlock& block)
    : renderer(&renderer), block_(&block) {
    renderer.GetPropertyBlock(*block_);
}

PropertyBlockEditScope::~PropertyBlockEditScope() {
    // A renderer destroyed inside the scope has nothing to write back to.
    if (engine::Renderer* r = renderer.Get()) r->SetPropertyBlock(*block_);
}

} // namespace veltrane

#include "engine/render/renderer.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/transform.hpp"

namespace engine {

namespace {
std::vector<Renderer*>& EnabledRenderers() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
} // namespace

Renderer::~Renderer() {
    if (listed_) std::erase(EnabledRenderers(), this);
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }

glm::mat4 Renderer::DrawMatrix() const { return GetTransform().LocalToWorldMatrix(); }

Bounds Renderer::WorldBounds() const {
    const Mesh* mesh = MeshToDraw();
    // With no mesh the bounds shrink to a point at the object's position, the matrix's fourth
    // column.
    if (!mesh) return {glm::vec3(DrawMatrix()[3]), glm::vec3(0.0f)};
    return mesh->GetBounds().Transformed(DrawMatrix());
}

std::span<Renderer* const> Renderer::AllEnabled() noexcept { return EnabledRenderers(); }

void Renderer::OnEnable() {
    if (!listed_) EnabledRenderers().push_back(this);
    listed_ = true;
}

void Renderer::OnDisable() {
    if (listed_) std::erase(EnabledRenderers(), this);
    listed_ = false;
}

void Renderer::Describe(TypeBuilder<Renderer>& t) {
    t.Field("Material", &Renderer::SharedMaterial).Field("SortingOrder", &Renderer::SortingOrder);
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) { t.Field("Mesh", &MeshRenderer::SharedMesh); }

} // namespace engine

#include "foundation/framegraph/graph_shader_binding.hpp"

#include <algorithm>

#include "engine/render/material.hpp"

namespace veltrane::extensions::framegraph {

void GraphShaderBinding::Bind(engine::Material* material, int arrayMaxSize) {
    material_ = material;
    ArrayMaxSize = std::max(arrayMaxSize, 0);
    // Ids are looked up once, so the per-frame uploads compare integers only.
    valuesId_ = engine::ShaderPropertyToId("GraphValues");
    lengthId_ = engine::ShaderPropertyToId("GraphLength");
    averageId_ = engine::ShaderPropertyToId("GraphAverage");
    goodId_ = engine::ShaderPropertyToId("GoodThreshold");
    cautionId_ = engine::ShaderPropertyToId("CautionThreshold");
    goodColorId_ = engine::ShaderPropertyToId("GoodColor");
    cautionColorId_ = engine::ShaderPropertyToId("CautionColor");
    criticalColorId_ = engine::ShaderPropertyToId("CriticalColor");
    packed_.assign(static_cast<std::size_t>((ArrayMaxSize + 3) / 4), glm::vec4(0.0f));
}

void GraphShaderBinding::UpdateArray() {
    engine::Material* material = material_.Get();
    if (!material) return;
    const std::size_t count = std::min(Values.size(), static_cast<std::size_t>(ArrayMaxSize));
    std::fill(packed_.begin(), packed_.end(), glm::vec4(0.0f));
    for (std::size_t i = 0; i < count; ++i) packed_[i / 4][static_cast<glm::length_t>(i % 4)] = Values[i];
    material->SetVectorArray(valuesId_, packed_);
}

void GraphShaderBinding::UpdatePoints() {
    if (engine::Material* material = material_.Get())
        material->SetFloat(lengthId_, static_cast<float>(std::min(Values.size(), static_cast<std::size_t>(ArrayMaxSize))));
}

void GraphShaderBinding::UpdateAverage() {
    if (engine::Material* material = material_.Get()) material->SetFloat(averageId_, Average);
}

void GraphShaderBinding::UpdateThresholds() {
    engine::Material* material = material_.Get();
    if (!material) return;
    material->SetFloat(goodId_, GoodThreshold);
    material->SetFloat(cautionId_, CautionThreshold);
}

void GraphShaderBinding::UpdateColors() {
    engine::Material* material = material_.Get();
    if (!material) return;
    material->SetColor(goodColorId_, GoodColor);
    material->SetColor(cautionColorId_, CautionColor);
    material->SetColor(criticalColorId_, CriticalColor);
}

} // namespace veltrane::extensions::framegraph

/*
 * Typed reads of one renderer's property values, each answering a default when the stored kind
 * does not fit. Only float and integer stand in for each other, so an integer 3 reads as 3.0
 * through GetFloat, while a vector under the same id reads as 0.
 */
#include "engine/render/material_property_block.hpp"

namespace engine {

float MaterialPropertyBlock::GetFloat(ShaderPropertyId id) const noexcept {
    if (const float* v = sheet_.FindAs<float>(id)) return *v;
    if (const std::int32_t* i = sheet_.FindAs<std::int32_t>(id)) return static_cast<float>(*i);
    return 0.0f;
}

std::int32_t MaterialPropertyBlock::GetInt(ShaderPropertyId id) const noexcept {
    if (const std::int32_t* v = sheet_.FindAs<std::int32_t>(id)) return *v;
    if (const float* f = sheet_.FindAs<float>(id)) return TruncateToInt(*f);
    return 0;
}

glm::vec4 MaterialPropertyBlock::GetVector(ShaderPropertyId id) const noexcept {
    const glm::vec4* v = sheet_.FindAs<glm::vec4>(id);
    return v ? *v : glm::vec4(0.0f);
}

glm::mat4 MaterialPropertyBlock::GetMatrix(ShaderPropertyId id) const noexcept {
    const glm::mat4* v = sheet_.FindAs<glm::mat4>(id);
    // The single-value constructor fills the diagonal, so a missing matrix reads as identity.
    return v ? *v : glm::mat4(1.0f);
}

TextureRef MaterialPropertyBlock::GetTexture(ShaderPropertyId id) const noexcept {
    const TextureRef* v = sheet_.FindAs<TextureRef>(id);
    return v ? *v : TextureRef();
}

} // namespace engine

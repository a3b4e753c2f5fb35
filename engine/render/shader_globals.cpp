/*
 * Reads global shader values out of one process-wide property sheet, giving a neutral default
 * where a name holds no value of the requested kind. The getters never convert between kinds: a
 * float stored under a name leaves GetInt at 0, whereas FindIntInput would use it. A stored 0 and
 * an unset value look alike here; Has tells them apart.
 */
#include "engine/render/shader_globals.hpp"

namespace engine {

ShaderGlobals& ShaderGlobals::Shared() {
    static ShaderGlobals globals;
    return globals;
}

std::int32_t ShaderGlobals::GetInt(ShaderPropertyId id) const noexcept {
    const std::int32_t* v = sheet_.FindAs<std::int32_t>(id);
    return v ? *v : 0;
}

float ShaderGlobals::GetFloat(ShaderPropertyId id) const noexcept {
    const float* v = sheet_.FindAs<float>(id);
    return v ? *v : 0.0f;
}

glm::vec4 ShaderGlobals::GetVector(ShaderPropertyId id) const noexcept {
    const glm::vec4* v = sheet_.FindAs<glm::vec4>(id);
    return v ? *v : glm::vec4(0.0f);
}

glm::mat4 ShaderGlobals::GetMatrix(ShaderPropertyId id) const noexcept {
    const glm::mat4* v = sheet_.FindAs<glm::mat4>(id);
    return v ? *v : glm::mat4(1.0f);
}

TextureRef ShaderGlobals::GetTexture(ShaderPropertyId id) const noexcept {
    const TextureRef* v = sheet_.FindAs<TextureRef>(id);
    return v ? *v : TextureRef();
}

// The returned pointer shares ownership, so the block outlives a later SetBuffer or Clear for as
// long as the caller holds it.
std::shared_ptr<const ShaderBuffer> ShaderGlobals::GetBuffer(ShaderPropertyId id) const noexcept {
    const auto* v = sheet_.FindAs<std::shared_ptr<const ShaderBuffer>>(id);
    return v ? *v : nullptr;
}

// The span views the stored vector without copying it, so use it before the next write or Clear;
// the other array getters work alike.
std::span<const float> ShaderGlobals::GetFloatArray(ShaderPropertyId id) const noexcept {
    const auto* v = sheet_.FindAs<std::vector<float>>(id);
    return v ? std::span<const float>(*v) : std::span<const float>();
}

std::span<const glm::vec4> ShaderGlobals::GetVectorArray(ShaderPropertyId id) const noexcept {
    const auto* v = sheet_.FindAs<std::vector<glm::vec4>>(id);
    return v ? std::span<const glm::vec4>(*v) : std::span<const glm::vec4>();
}

std::span<const glm::mat4> ShaderGlobals::GetMatrixArray(ShaderPropertyId id) const noexcept {
    const auto* v = sheet_.FindAs<std::vector<glm::mat4>>(id);
    return v ? std::span<const glm::mat4>(*v) : std::span<const glm::mat4>();
}

} // namespace engine

/*
 * Looks a shader input up in the block, material and global sheets in that order, skipping null
 * ones, and reports nothing when the caller must use the declared default.
 */
#include "engine/render/shader_inputs.hpp"

namespace engine {

const ShaderValue* FindShaderInput(const ShaderInputSources& sources, ShaderPropertyId id, ShaderValueKind kind) noexcept {
    for (const PropertySheet* sheet : {sources.block, sources.material, sources.globals})
        if (sheet)
            if (const ShaderValue* v = sheet->Find(id, kind)) return v;
    return nullptr;
}

// The source outranks the type: an integer 3 in the block beats a float 0.5 in the material and
// gives 3.0. Within one sheet the float wins.
std::optional<float> FindFloatInput(const ShaderInputSources& sources, ShaderPropertyId id) noexcept {
    for (const PropertySheet* sheet : {sources.block, sources.material, sources.globals}) {
        if (!sheet) continue;
        if (const float* f = sheet->FindAs<float>(id)) return *f;
        if (const std::int32_t* i = sheet->FindAs<std::int32_t>(id)) return static_cast<float>(*i);
    }
    return std::nullopt;
}

std::optional<std::int32_t> FindIntInput(const ShaderInputSources& sources, ShaderPropertyId id) noexcept {
    for (const PropertySheet* sheet : {sources.block, sources.material, sources.globals}) {
        if (!sheet) continue;
        if (const std::int32_t* i = sheet->FindAs<std::int32_t>(id)) return *i;
        // A float of 2.9 reads as 2 and -2.9 as -2.
        if (const float* f = sheet->FindAs<float>(id)) return TruncateToInt(*f);
    }
    return std::nullopt;
}

} // namespace engine

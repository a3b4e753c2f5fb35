/*
 * Gives fixed answers to shader queries without looking at the shader passed in. Existence checks
 * succeed, name listings give nothing, and the remaining queries throw an exception carrying the
 * name of the method called.
 */
#include "foundation/materials/shader_util.hpp"

namespace veltrane::utilities {

ShaderUtil::EditorOnlyException::EditorOnlyException(std::string_view method)
    : NotSupportedError("The method '" + std::string(method) + "' can only be used while in the editor") {}

// True here does not mean that a follow-up query works: GetPropertyType for the same name still
// throws.
bool ShaderUtil::DoesPropertyExist(const engine::Shader&, std::string_view) { return true; }

engine::ShaderPropertyType ShaderUtil::GetPropertyType(const engine::Shader&, std::string_view) {
    throw EditorOnlyException("GetPropertyType");
}

glm::vec2 ShaderUtil::GetPropertyRange(const engine::Shader&, std::string_view) { throw EditorOnlyException("GetPropertyRange"); }

// Both overloads report the same name, so the message does not tell whether a name or an index was
// passed.
glm::vec2 ShaderUtil::GetPropertyRange(const engine::Shader&, int) { throw EditorOnlyException("GetPropertyRange"); }

glm::vec4 ShaderUtil::GetPropertyDefaultValue(const engine::Shader&, std::string_view) {
    throw EditorOnlyException("GetPropertyDefaultValue");
}

glm::vec4 ShaderUtil::GetPropertyDefaultValue(const engine::Shader&, int) { throw EditorOnlyException("GetPropertyDefaultValue"); }

int ShaderUtil::GetPropertyIdX(const engine::Shader&, std::string_view) { throw EditorOnlyException("GetPropertyIdX"); }

// The filter is not called, so an empty one is fine.
std::vector<std::string> ShaderUtil::GetPropertyNames(const engine::Shader&, const std::function<bool(engine::ShaderPropertyType)>&) {
    return {};
}

// Entries already in the caller's list stay as they were.
void ShaderUtil::GetPropertyNamesByType(const engine::Shader&, engine::ShaderPropertyType, std::vector<std::string>&) {}

} // namespace veltrane::utilities

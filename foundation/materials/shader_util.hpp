// Shader queries for authoring tools. The editor the scenes were authored
// in answers them from the shader source; the game does not: here
// DoesPropertyExist answers true, the name lists are empty, and the other
// queries fail with ShaderUtil::EditorOnlyException, whose message is
// "The method '<name>' can only be used while in the editor".
//
// Shader property types are the engine's (engine::ShaderPropertyType:
// colour 0, vector 1, float 2, range 3, texture 4).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/shader.hpp"
#include "foundation/errors.hpp"

namespace veltrane::utilities {

struct ShaderUtil {
    class InvalidPropertyTypeException : public Error {
    public:
        explicit InvalidPropertyTypeException(std::string_view message) : Error(std::string(message)) {}
    };

    class EditorOnlyException : public NotSupportedError {
    public:
        explicit EditorOnlyException(std::string_view method);
    };

    [[nodiscard]] static bool DoesPropertyExist(const engine::Shader& shader, std::string_view name);
    [[nodiscard]] static engine::ShaderPropertyType GetPropertyType(const engine::Shader& shader, std::string_view name);
    [[nodiscard]] static glm::vec2 GetPropertyRange(const engine::Shader& shader, std::string_view name);
    [[nodiscard]] static glm::vec2 GetPropertyRange(const engine::Shader& shader, int index);
    [[nodiscard]] static glm::vec4 GetPropertyDefaultValue(const engine::Shader& shader, std::string_view name);
    [[nodiscard]] static glm::vec4 GetPropertyDefaultValue(const engine::Shader& shader, int index);
    [[nodiscard]] static int GetPropertyIdX(const engine::Shader& shader, std::string_view name);
    // The names of the properties whose type passes `filter` (every type without one).
    [[nodiscard]] static std::vector<std::string> GetPropertyNames(
        const engine::Shader& shader, const std::function<bool(engine::ShaderPropertyType)>& filter = {});
    // Appends the names of the properties of `type` to `names`.
    static void GetPropertyNamesByType(const engine::Shader& shader, engine::ShaderPropertyType type,
                                       std::vector<std::string>& names);
};

} // namespace veltrane::utilities

// A scene named in data: the scene loader's lists of scenes to open are
// lists of these. In files: {"m_SceneName": "reef", "m_ScenePath": "scenes/reef.json"}.
//
// IsNull tells an unset field (no path, or only white space) from a set one.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/type_info.hpp"

namespace veltrane::attributes {

class SceneField {
public:
    static constexpr std::string_view TypeName = "SceneField";

    SceneField() = default;
    SceneField(std::string sceneName, std::string scenePath)
        : m_SceneName(std::move(sceneName)), m_ScenePath(std::move(scenePath)) {}

    [[nodiscard]] const std::string& SceneName() const noexcept { return m_SceneName; }
    [[nodiscard]] const std::string& ScenePath() const noexcept { return m_ScenePath; }
    // True when the path is empty or only ASCII white space.
    [[nodiscard]] bool IsNull() const noexcept;

    // A scene field reads as its scene's name wherever a name is expected.
    operator const std::string&() const noexcept { return m_SceneName; }

    static void Describe(engine::TypeBuilder<SceneField>& t);

private:
    std::string m_SceneName;
    std::string m_ScenePath;
};

} // namespace veltrane::attributes

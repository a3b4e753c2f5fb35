/*
 * Holds the blank-path test and the field names under which a scene field is described.
 */
#include "foundation/assets/scene_field.hpp"

#include <algorithm>

namespace veltrane::attributes {

bool SceneField::IsNull() const noexcept {
    // all_of is true for an empty range, so an empty path needs no separate check.
    return std::all_of(m_ScenePath.begin(), m_ScenePath.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    });
}

void SceneField::Describe(engine::TypeBuilder<SceneField>& t) {
    t.Field("m_SceneName", &SceneField::m_SceneName).Field("m_ScenePath", &SceneField::m_ScenePath);
}

} // namespace veltrane::attributes

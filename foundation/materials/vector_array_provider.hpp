// Vector lists for the list setters (SetVector4Array, SetVector4List):
// each VectorArraySource gives one 4D vector from the first of its sources
// that is set; a VectorArrayProvider gathers its sources' vectors into an
// array and a list that it reuses from frame to frame.
#pragma once

#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.hpp"
#include "foundation/materials/source_delegate.hpp"

namespace veltrane::globalshaderpropertysetter {

class VectorArraySource final : public engine::Component {
    ENGINE_OBJECT(VectorArraySource, engine::Component)

public:
    SourceDelegate<glm::vec4> GetVector4;
    SourceDelegate<glm::vec3> GetVector3;
    SourceDelegate<glm::vec2> GetVector2;
    SourceDelegate<float> GetVector1;

    // The first source that is set, in the order 4, 3 (w = 0), 2 (z = w = 0),
    // 1 (y = z = w = 0); (0, 0, 0, 0) when none is.
    [[nodiscard]] glm::vec4 Get() const;

    static void Describe(engine::TypeBuilder<VectorArraySource>& t);
};

class VectorArrayProvider final : public engine::Component {
    ENGINE_OBJECT(VectorArrayProvider, engine::Component)

public:
    std::vector<engine::Ref<VectorArraySource>> VectorSources;

    // One vector per source, in order (a missing source gives zero). The same
    // array is returned, refilled, while the number of sources stays.
    const std::vector<glm::vec4>& GetArray();
    // The same as a list that is trimmed or grown to the number of sources;
    // always the same list.
    const std::vector<glm::vec4>& GetList();

    static void Describe(engine::TypeBuilder<VectorArrayProvider>& t);

private:
    std::optional<std::vector<glm::vec4>> cachedArray;
    std::vector<glm::vec4> cachedList;
};

} // namespace veltrane::globalshaderpropertysetter

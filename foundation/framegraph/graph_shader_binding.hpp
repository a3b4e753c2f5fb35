// The link between a frame-time graph's values and its material: it holds
// the column values, the average, the two thresholds and the three colours,
// and writes them into the material's inputs (graph_shaders.hpp) when told.
//
//   GraphShaderBinding binding;
//   binding.Bind(material, GraphShaders::kFullColumns);
//   binding.Values[511] = 0.8f;
//   binding.UpdateArray();          // the columns, four to a vector
//   binding.UpdatePoints();         // how many columns there are
//
// Nothing is uploaded before Bind, and nothing is allocated by the updates
// once the values' length holds still. Main thread only.
#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/render/shader_property.hpp"

namespace engine {
class Material;
}

namespace veltrane::extensions::framegraph {

class GraphShaderBinding {
public:
    // Column heights 0..1, index 0 the oldest; at most ArrayMaxSize are uploaded.
    std::vector<float> Values;
    float Average = -1.0f; // 0..1, or -1 for no average line
    float GoodThreshold = 0.7f;
    float CautionThreshold = 1.0f;
    engine::Color GoodColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color CautionColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    engine::Color CriticalColor{1.0f, 0.0f, 0.0f, 1.0f};
    int ArrayMaxSize = 512;

    // Writes into `material` from now on (null: nowhere), holding at most
    // `arrayMaxSize` columns, which the material's shader must declare.
    void Bind(engine::Material* material, int arrayMaxSize);
    [[nodiscard]] engine::Material* BoundMaterial() const noexcept { return material_.Get(); }

    void UpdateArray();
    void UpdatePoints();
    void UpdateAverage();
    void UpdateThresholds();
    void UpdateColors();

private:
    engine::Ref<engine::Material> material_;
    std::vector<glm::vec4> packed_;
    engine::ShaderPropertyId valuesId_ = 0, lengthId_ = 0, averageId_ = 0, goodId_ = 0, cautionId_ = 0;
    engine::ShaderPropertyId goodColorId_ = 0, cautionColorId_ = 0, criticalColorId_ = 0;
};

} // namespace veltrane::extensions::framegraph

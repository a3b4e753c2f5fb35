// GraphGraphic: a scrolling bar graph of recent values in one interface
// image, coloured by two thresholds, with an optional average line; the
// adaptive-resolution overlay draws GPU time, its prediction and the render
// scales with it.
//
//   {"type": "Image", "fields": {"RaycastTarget": false}},
//   {"type": "GraphGraphic", "fields": {"Resolution": 240, "Range": [0, 1.5]}}
//
//   graph.SubmitValue(gpuMilliseconds / budget);   // one column per call, newest at the right
//
// Values are raw numbers mapped into the graph's height by Range: Range.x at
// the bottom, Range.y at the top, clamped (RemapToRange). Thresholds and the
// average given through the setters are mapped the same way; the initial
// Thresholds field is taken as heights as it stands.
//
// The image draws with a material of the graph's own, made at first
// activation (Initialize) from GraphShaders::Full() or, in Light mode, from
// GraphShaders::Light(); Resolution is held to that shader's column limit
// (512 or 128) and to at least 0. Until Initialize has found an image (on
// the Image field, else on the same object) every submission and threshold
// call is ignored. Each frame, with ShowAverage and AutomaticAverage, the
// average line follows the mean of the values; the first SubmitAverage
// turns AutomaticAverage off for good. With DebugSinOutput each physics step
// submits a test sine wave.
//
// Submitting shifts the values in place: no allocation unless Resolution
// changes. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "foundation/framegraph/graph_shader_binding.hpp"

namespace engine {
class Material;
class Shader;
namespace ui {
class Image;
}
} // namespace engine

namespace veltrane::extensions::framegraph {

enum class GraphMode : std::int32_t { Full = 0, Light = 1 };

class GraphGraphic final : public engine::Component {
    ENGINE_OBJECT(GraphGraphic, engine::Component)

public:
    enum class Threshold : std::int32_t { Good = 0, Caution = 1, Critical = 2 };

    engine::Ref<engine::ui::Image> Image;
    GraphShaderBinding graph;
    std::int32_t Resolution = 512;
    std::int32_t arrayMaxSize = 0; // set by Initialize
    bool DebugSinOutput = false;
    glm::vec2 Thresholds{0.7f, 1.0f}; // initial good (x) and caution (y) heights
    engine::Color GoodColour{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color CautionColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    engine::Color CriticalColor{1.0f, 0.0f, 0.0f, 1.0f};
    glm::vec2 Range{0.0f, 1.0f}; // raw values at the bottom (x) and at the top (y)
    GraphMode Mode = GraphMode::Full;
    engine::Shader* shaderFull = nullptr;
    engine::Shader* shaderMobile = nullptr;
    bool ShowAverage = true;
    bool AutomaticAverage = true;
    bool initialized = false;

    GraphGraphic();
    ~GraphGraphic() override;

    // Sets the graph up (see the note at the top); again: a new material and
    // an empty history.
    void Initialize();
    // Gives the values Resolution zeroes when they have another length.
    void VerifyArray();
    // Zeroes every value and uploads them.
    void Clear();
    void SubmitValue(float value);
    // The raw value as a height 0..1: 0 when Range.x equals Range.y or the
    // value is not a number.
    void RemapToRange(float& value) const noexcept;
    // Sets the average line from a raw value; the automatic average stops.
    void SubmitAverage(float value);
    // Good and Caution set their threshold from a raw value; Critical sets
    // nothing. The thresholds are uploaded in every case.
    void SetThreshold(Threshold threshold, float value);
    void SetThresholds(glm::vec2 thresholds);
    // Replaces one of the drawn colours (the component's fields stay).
    void SetThresholdColour(Threshold threshold, const engine::Color& value);
    void UpdateColours();

    // The material the image draws with; null before Initialize.
    [[nodiscard]] engine::Material* GraphMaterial() const noexcept { return material_.get(); }
    // Resolution as used: within 0..arrayMaxSize once initialised.
    [[nodiscard]] std::int32_t EffectiveResolution() const noexcept;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    static void Describe(engine::TypeBuilder<GraphGraphic>& t);

private:
    std::unique_ptr<engine::Material> material_;
};

} // namespace veltrane::extensions::framegraph

template <>
struct engine::EnumTraits<veltrane::extensions::framegraph::GraphMode> {
    using E = veltrane::extensions::framegraph::GraphMode;
    static constexpr std::array Entries{EnumEntry<E>{"Full", E::Full}, EnumEntry<E>{"Light", E::Light}};
};

template <>
struct engine::EnumTraits<veltrane::extensions::framegraph::GraphGraphic::Threshold> {
    using E = veltrane::extensions::framegraph::GraphGraphic::Threshold;
    static constexpr std::array Entries{EnumEntry<E>{"Good", E::Good}, EnumEntry<E>{"Caution", E::Caution},
                                        EnumEntry<E>{"Critical", E::Critical}};
};

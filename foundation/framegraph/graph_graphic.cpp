#include "foundation/framegraph/graph_graphic.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/engine.hpp"
#include "engine/render/material.hpp"
#include "engine/render/shader.hpp"
#include "engine/ui/image.hpp"
#include "foundation/framegraph/graph_shaders.hpp"

namespace veltrane::extensions::framegraph {

GraphGraphic::GraphGraphic() = default;
GraphGraphic::~GraphGraphic() = default;

void GraphGraphic::Describe(engine::TypeBuilder<GraphGraphic>& t) {
    t.Field("Image", &GraphGraphic::Image)
        .Field("Resolution", &GraphGraphic::Resolution)
        .Field("DebugSinOutput", &GraphGraphic::DebugSinOutput)
        .Field("Thresholds", &GraphGraphic::Thresholds)
        .Field("GoodColour", &GraphGraphic::GoodColour)
        .Field("CautionColor", &GraphGraphic::CautionColor)
        .Field("CriticalColor", &GraphGraphic::CriticalColor)
        .Field("Range", &GraphGraphic::Range)
        .Field("Mode", &GraphGraphic::Mode)
        .Field("ShowAverage", &GraphGraphic::ShowAverage)
        .Field("AutomaticAverage", &GraphGraphic::AutomaticAverage)
        .Method("Clear", &GraphGraphic::Clear)
        .Method("SubmitValue", &GraphGraphic::SubmitValue)
        .Method("SubmitAverage", &GraphGraphic::SubmitAverage);
}

void GraphGraphic::OnCreate() { initialized = false; }

void GraphGraphic::OnStart() { Initialize(); }

std::int32_t GraphGraphic::EffectiveResolution() const noexcept {
    // Before Initialize has chosen a mode, the larger limit.
    return std::clamp(Resolution, 0, arrayMaxSize > 0 ? arrayMaxSize : GraphShaders::kFullColumns);
}

void GraphGraphic::Initialize() {
    if (!Image) Image = GetComponent<engine::ui::Image>();
    shaderFull = &GraphShaders::Full();
    shaderMobile = &GraphShaders::Light();
    engine::ui::Image* image = Image.Get();
    if (!image) return; // stays uninitialised: every submission is ignored

    const bool light = Mode == GraphMode::Light;
    auto material = std::make_unique<engine::Material>(light ? *shaderMobile : *shaderFull);
    material->SetName(GetName() + " Graph");
    graph = GraphShaderBinding{};
    arrayMaxSize = light ? GraphShaders::kLightColumns : GraphShaders::kFullColumns;
    graph.Bind(material.get(), arrayMaxSize);
    image->SetMaterial(material.get());
    material_ = std::move(material); // after the image has the new one: the old one goes only now
    Resolution = std::clamp(Resolution, 0, arrayMaxSize);

    VerifyArray();
    Clear();
    graph.GoodColor = GoodColour;
    graph.GoodThreshold = Thresholds.x;
    graph.CautionColor = CautionColor;
    graph.CautionThreshold = Thresholds.y;
    graph.CriticalColor = CriticalColor;
    graph.UpdateColors();
    graph.UpdateThresholds();
    graph.UpdateAverage();
    initialized = true;
}

void GraphGraphic::VerifyArray() {
    const auto length = static_cast<std::size_t>(EffectiveResolution());
    if (graph.Values.size() != length) graph.Values.assign(length, 0.0f);
}

void GraphGraphic::Clear() {
    const std::size_t count = std::min(static_cast<std::size_t>(EffectiveResolution()), graph.Values.size());
    std::fill_n(graph.Values.begin(), count, 0.0f);
    graph.UpdateArray();
    graph.UpdatePoints();
}

void GraphGraphic::RemapToRange(float& value) const noexcept {
    if (Range.x == Range.y || std::isnan(value)) {
        value = 0.0f;
        return;
    }
    const float mapped = (value - Range.x) / (Range.y - Range.x);
    // Not a number only for a range that is itself not one.
    value = std::isnan(mapped) ? 0.0f : std::clamp(mapped, 0.0f, 1.0f);
}

void GraphGraphic::SubmitValue(float value) {
    if (!initialized) return;
    VerifyArray();
    if (graph.Values.empty()) return; // a graph of no columns keeps nothing
    RemapToRange(value);
    std::shift_left(graph.Values.begin(), graph.Values.end(), 1);
    graph.Values.back() = value;
    graph.UpdateArray();
    graph.UpdatePoints();
}

void GraphGraphic::SubmitAverage(float value) {
    if (!initialized) return;
    RemapToRange(value);
    AutomaticAverage = false;
    VerifyArray();
    graph.Average = value;
    graph.UpdateAverage();
}

void GraphGraphic::SetThreshold(Threshold threshold, float value) {
    if (!initialized) return;
    RemapToRange(value);
    if (threshold == Threshold::Caution) graph.CautionThreshold = value;
    if (threshold == Threshold::Good) graph.GoodThreshold = value;
    graph.UpdateThresholds();
}

void GraphGraphic::SetThresholds(glm::vec2 thresholds) {
    if (!initialized) return;
    RemapToRange(thresholds.x);
    RemapToRange(thresholds.y);
    graph.GoodThreshold = thresholds.x;
    graph.CautionThreshold = thresholds.y;
    graph.UpdateThresholds();
}

void GraphGraphic::SetThresholdColour(Threshold threshold, const engine::Color& value) {
    if (!initialized) return;
    switch (threshold) {
    case Threshold::Good: graph.GoodColor = value; break;
    case Threshold::Caution: graph.CautionColor = value; break;
    case Threshold::Critical: graph.CriticalColor = value; break;
    }
    UpdateColours();
}

void GraphGraphic::UpdateColours() { graph.UpdateColors(); }

void GraphGraphic::OnUpdate() {
    if (!initialized) return;
    if (ShowAverage && AutomaticAverage) {
        VerifyArray();
        const float sum = std::accumulate(graph.Values.begin(), graph.Values.end(), 0.0f);
        graph.Average = graph.Values.empty() ? 0.0f : sum / static_cast<float>(graph.Values.size());
        graph.UpdateAverage();
    } else if (!ShowAverage && graph.Average > 0.0f) {
        graph.Average = -1.0f;
        graph.UpdateAverage();
    }
}

void GraphGraphic::OnFixedUpdate() {
    if (!initialized || !DebugSinOutput) return;
    engine::Engine* engine = GetEngine();
    if (!engine) return;
    VerifyArray();
    const double seconds = engine->GetTime().TimeSeconds();
    SubmitValue(std::clamp(static_cast<float>((std::sin(seconds) + 1.0) * 0.5), 0.0f, 1.0f));
}

} // namespace veltrane::extensions::framegraph

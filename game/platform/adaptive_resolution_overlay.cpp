// The adaptive-resolution controller's statistics overlay: the text, built
// in the controller's reusable buffer so that a frame allocates nothing, and
// the four graphs.
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/ascii.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/label.hpp"
#include "engine/window/display.hpp"
#include "foundation/framegraph/graph_graphic.hpp"
#include "game/platform/adaptive_resolution_controller.hpp"

namespace project {

namespace {

using GraphThreshold = veltrane::extensions::framegraph::GraphGraphic::Threshold;

// A number with at least `integerDigits` digits before the point and
// `decimals` after it ("05.0" for 5 with 2 and 1), right-aligned in `width`
// characters, so the columns of the overlay stay put as values change.
struct Figure {
    double value;
    int integerDigits;
    int decimals;
    int width;
};

void AppendFigure(engine::TextBuffer& out, const Figure& f) {
    if (!std::isfinite(f.value)) {
        out.AppendFormat("{:>{}}", f.value, f.width); // "inf" for a budget without a frame-rate limit
        return;
    }
    char digits[64];
    const int zeroPadded = f.integerDigits + (f.decimals > 0 ? f.decimals + 1 : 0) + (f.value < 0.0 ? 1 : 0);
    const auto written = fmt::format_to_n(digits, sizeof digits, "{:0{}.{}f}", f.value, zeroPadded, f.decimals);
    const std::string_view text(digits, std::min(written.size, sizeof digits));
    out.AppendFormat("{:>{}}", text, f.width);
}

} // namespace

void AdaptiveResolutionController::UpdateOverlay(std::optional<std::string_view> decision) {
    engine::ui::Label* label = ScreenText.Get();
    if (!label || !label->GetSceneObject().ActiveInHierarchy()) return;
    if (decision && !engine::ascii::IsBlank(*decision)) {
        lastAction.assign(*decision);
        lastActionFrame = FrameNumber();
    }
    UpdateGraphs();
    ComposeText();
    ShowText(text_.View());
}

void AdaptiveResolutionController::UpdateGraphs() {
    if (GraphGraphic* gpu = GpuFrametimeGraph.Get()) {
        gpu->SetThreshold(GraphThreshold::Good, 1.0f);
        const double caution = DynamicResolutionMethod == ResolutionScalingMethod::Thresholds ? ThresholdHigh : 1.0 - FrameTimeHeadroom;
        gpu->SetThreshold(GraphThreshold::Caution, static_cast<float>(caution));
        if (gpu->ShowAverage && !gpu->AutomaticAverage) gpu->SubmitAverage(static_cast<float>(gpuAverageFrameTime / frameBudget));
        gpu->SubmitValue(static_cast<float>(gpuFrameTimeUtilisation));
    }
    if (GraphGraphic* predicted = GpuFrametimePredictedGraph.Get()) {
        engine::SceneObject& object = predicted->GetSceneObject();
        const bool predicting = PredictionEnabled();
        if (object.ActiveSelf() != predicting) {
            if (!predicting) predicted->Clear();
            object.SetActive(predicting);
        }
        if (predicting) {
            predicted->SetThreshold(GraphThreshold::Good, -1.0f);
            predicted->SetThreshold(GraphThreshold::Caution, -1.0f);
            predicted->ShowAverage = false;
            predicted->SubmitValue(static_cast<float>(gpuFrameTimePredicted / frameBudget));
        }
    }
    GraphGraphic* x = ResolutionGraphX.Get();
    GraphGraphic* y = ResolutionGraphY.Get();
    if (x && y) {
        x->Range = {WidthScaleMin, WidthScaleMax};
        x->SubmitValue(widthScale);
        x->SetThreshold(GraphThreshold::Good, 1.0f);
        y->Range = {HeightScaleMin, HeightScaleMax};
        y->SubmitValue(heightScale);
        y->SetThreshold(GraphThreshold::Good, 1.0f);
    }
}

void AdaptiveResolutionController::ComposeText() {
    const float em = NumberCharacterWidth;
    text_.Clear();
    text_.AppendFormat("Scale: <mspace={}em>", em);
    AppendFigure(text_, {widthScale * 100.0, 2, 1, 5});
    text_.AppendFormat("</mspace>% x <mspace={}em>", em);
    AppendFigure(text_, {heightScale * 100.0, 2, 1, 5});
    text_.Append("</mspace>%\n");

    int width = 0, height = 0;
    if (engine::RenderSystem* renderer = Renderer()) {
        const engine::Display& screen = renderer->GetDisplay();
        const engine::DynamicResolution& scale = renderer->Resolution();
        width = static_cast<int>(std::ceil(scale.WidthScaleFactor() * static_cast<float>(screen.Width())));
        height = static_cast<int>(std::ceil(scale.HeightScaleFactor() * static_cast<float>(screen.Height())));
    }
    text_.AppendFormat("Resolution: <mspace={0}em>{1:>4}</mspace> x <mspace={0}em>{2:>4}</mspace>\n", em, width, height);

    text_.AppendFormat("GPU: <mspace={}em>", em);
    AppendFigure(text_, {gpuFrameTime, 2, 2, 0});
    text_.AppendFormat("</mspace> - CPU: <mspace={}em>", em);
    AppendFigure(text_, {cpuFrameTime, 2, 2, 0});
    text_.Append("</mspace>\n");

    text_.AppendFormat("GPU Avg: <mspace={}em>", em);
    AppendFigure(text_, {gpuAverageFrameTime, 2, 2, 0});
    text_.AppendFormat("</mspace> - CPU Avg: <mspace={}em>", em);
    AppendFigure(text_, {cpuAverageFrameTime, 2, 2, 0});
    text_.Append("</mspace>\n");

    text_.AppendFormat("GPU-U: <mspace={}em>", em);
    AppendFigure(text_, {std::round(gpuFrameTimeUtilisation * 100.0), 2, 0, 3});
    text_.AppendFormat("</mspace>% - GPU-P: <mspace={}em>", em);
    AppendFigure(text_, {std::round(gpuFrameTimePredictedUtilisation * 100.0), 2, 0, 3});
    text_.AppendFormat("</mspace>% - Budget: <mspace={}em>", em);
    AppendFigure(text_, {frameBudget, 2, 2, 0});
    text_.Append("</mspace>\n");

    if (DynamicResolution) text_.AppendFormat("{} - {}", lastAction, lastActionFrame);
}

} // namespace project

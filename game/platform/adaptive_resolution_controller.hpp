// AdaptiveResolutionController: holds the frame rate steady by drawing the
// scene into smaller buffers when the GPU falls behind and growing them back
// when it has time to spare, and shows staff what it sees in a statistics
// overlay.
//
// Index
//   start-up      at first activation: the target frame rate is capped at
//                 60 (the display's rate when vertical sync is off), and a
//                 frame later the scale maxima at MaxScreenDpi (SetDpi)
//   each frame    the budget; CaptureFrameTimings (the history, averages,
//                 prediction); DetermineResolution (Thresholds or Headroom
//                 method); the overlay                adaptive_resolution_controller.cpp
//   overlay       the text and the four graphs       adaptive_resolution_overlay.cpp
//   console       the commands below                 adaptive_resolution_commands.cpp
//
// Frame timings come from the engine (RendererFrameTimings) unless a test
// sets another source. Where the engine cannot time the GPU (headless) the
// overlay says "No Data" and the scale changes only through SetDpi and the
// console. Any error in a frame's work is shown in the overlay instead, and
// the next frame tries again.
//
// Console (empty prefix, so ".SetScale 0.8"; the first active controller):
// methods DynamicResolutionToggle, SetDpiNative, SetDpiMax, SetDpi, Restore,
// Down, Up, SetScale, ResetFrameHistory; write-only ScaleMax, ScaleMin,
// StepScale; every setting marked below as a command reads without an
// argument and writes with one. StatisticsOverlay shows or hides the
// overlay. Settings with limits (SampleLength 1..kMaxSampleLength,
// NumberCharacterWidth 0..1, MaxScreenDpi, FakeGpuLoadBase and
// FakeGpuLoadPeak at least 0) refuse other values with an error naming
// "value" and keep theirs.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/console/command_set.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/frame_timing.hpp"
#include "engine/tasks/frame_task.hpp"
#include "engine/text/text_buffer.hpp"
#include "foundation/collections/random_source.hpp"
#include "game/platform/frame_timing_source.hpp"

namespace engine {
class RenderSystem;
class SceneObject;
namespace ui {
class Label;
}
} // namespace engine

namespace veltrane::extensions::framegraph {
class GraphGraphic;
}

namespace project {

class AdaptiveResolutionController final : public engine::Component {
    ENGINE_OBJECT(AdaptiveResolutionController, engine::Component)

public:
    using GraphGraphic = veltrane::extensions::framegraph::GraphGraphic;

    enum class ExtrapolationMethod : std::int32_t { None = 0, Linear = 1, Poly = 2 };
    enum class ResolutionScalingMethod : std::int32_t { Thresholds = 0, Headroom = 1 };

    // The longest timing history a console command may ask for.
    static constexpr std::int32_t kMaxSampleLength = 1024;
    // The highest target frame rate the start-up routine leaves.
    static constexpr int kFrameRateCap = 60;
    // Over-budget frames in a row before the Headroom method drops harder.
    static constexpr std::uint32_t kExceedFrames = 3;

    // --- settings (scene data; "cmd": a console command of the same name) -------
    engine::Ref<engine::ui::Label> ScreenText;        // the overlay's text
    bool DynamicResolution = true;                    // cmd
    float WidthScaleMax = 1.0f;                       // cmd
    float HeightScaleMax = 1.0f;                      // cmd
    float WidthScaleMin = 0.5f;                       // cmd
    float HeightScaleMin = 0.5f;                      // cmd
    float StepUpMultiplier = 1.0f;                    // cmd
    float StepDownMultiplier = 1.0f;                  // cmd
    float StepDownExceedMultiplier = 4.0f;            // cmd
    float WidthScaleStep = 0.01f;                     // cmd; kept, but every fixed step uses HeightScaleStep
    float HeightScaleStep = 0.01f;                    // cmd
    float MinScaleStep = 0.01f;                       // cmd
    std::int32_t StepUpFrameDelay = 10;               // cmd
    std::int32_t StepDownFrameDelay = 2;              // cmd
    std::int32_t SampleLength = 3;                    // cmd, 1..kMaxSampleLength
    bool FakeGpuLoad = false;                         // cmd
    double FakeGpuLoadBase = 15.0;                    // cmd, ms, at least 0
    double FakeGpuLoadTime = 2.0;                     // cmd, radians per second
    double FakeGpuLoadPeak = 3.0;                     // cmd, ms, at least 0
    glm::vec2 FakeGpuLoadJitter{-0.5f, 0.5f};         // cmd, ms
    bool FakeGPUSimulateLoadFactor = true;            // cmd
    float NumberCharacterWidth = 0.5f;                // cmd, em, 0..1

    // --- state ---------------------------------------------------------------------
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    // 64-bit: the Thresholds method adds to it on every step, which a 32-bit
    // count would overflow within weeks of running.
    std::int64_t nextResizeFrame = 0;
    std::vector<engine::FrameTiming> frameTimingBuffer = std::vector<engine::FrameTiming>(1);
    std::int32_t FrameTimingBufferSize = 1;
    std::vector<engine::FrameTiming> FrameTimings; // newest first, SampleLength long
    std::vector<double> FrameTimingsGpu;           // the valid GPU times, oldest first
    std::vector<double> FrameTimingsTimes;         // their sample positions 0, 1, 2, ...
    // The amount of valid results in the FrameTimings array.
    std::int32_t ValidFrameTimings = 0;
    float MaxScreenDpi = 300.0f;                   // cmd, at least 0
    std::uint32_t overBudgetFrames = 0;
    double gpuFrameTime = 0.0;
    double gpuFrameTimeUtilisation = 0.0;
    double gpuFrameTimePredicted = 0.0;
    double gpuFrameTimePredictedUtilisation = 0.0;
    double gpuAverageFrameTime = 0.0;
    double gpuAverageFrameTimeUtilisation = 0.0;
    double cpuFrameTime = 0.0;
    double cpuAverageFrameTime = 0.0;
    double frameBudget = 0.0;                      // ms; +infinity without a frame-rate limit
    double FrameTimeChangeDeadZone = static_cast<double>(0.1f); // cmd
    double FrameTimeHeadroom = static_cast<double>(0.3f);       // cmd
    double FrameTimeDistanceMultiplier = 1.0;                   // cmd
    ExtrapolationMethod Prediction = ExtrapolationMethod::Linear; // cmd
    double ThresholdLow = 0.7;                     // cmd
    double ThresholdMedium = 0.7;                  // cmd
    double ThresholdHigh = 0.9;                    // cmd
    ResolutionScalingMethod DynamicResolutionMethod = ResolutionScalingMethod::Thresholds; // cmd
    engine::Ref<GraphGraphic> GpuFrametimeGraph;   // scene data under the older name FpsGraph is read into it
    engine::Ref<GraphGraphic> GpuFrametimePredictedGraph;
    engine::Ref<GraphGraphic> ResolutionGraphX;    // cmd
    engine::Ref<GraphGraphic> ResolutionGraphY;
    std::string lastAction;                        // empty: none yet
    std::int64_t lastActionFrame = 0;
    double PredictionDistance = 1.0;               // cmd, frames ahead
    std::int32_t PredictionOrder = 2;              // cmd; kept for a polynomial prediction not made
    bool PredictionOrderLimit = false;             // cmd; likewise
    // The overlay's root, which StatisticsOverlay shows and hides; none: the
    // text's own object.
    engine::Ref<engine::SceneObject> Overlay;

    AdaptiveResolutionController();
    ~AdaptiveResolutionController() override;

    // --- properties ----------------------------------------------------------------
    [[nodiscard]] bool DynamicResolutionProperty() const noexcept { return DynamicResolution; }
    void SetDynamicResolutionProperty(bool value) noexcept { DynamicResolution = value; }
    void SetScaleMax(float value) noexcept { WidthScaleMax = HeightScaleMax = value; }
    void SetScaleMin(float value) noexcept { WidthScaleMin = HeightScaleMin = value; }
    void SetStepScale(float value) noexcept { WidthScaleStep = HeightScaleStep = value; }
    // One synthetic load sample in ms (0 with FakeGpuLoad off).
    [[nodiscard]] double FakeGpuLoadFrameTime();
    [[nodiscard]] float MaxScreenDpiProperty() const noexcept { return MaxScreenDpi; }
    void SetMaxScreenDpiProperty(float value);
    // The settings with limits, as the console writes them (see the note at the top).
    [[nodiscard]] std::int32_t GetSampleLength() const noexcept { return SampleLength; }
    void SetSampleLength(std::int32_t value);
    [[nodiscard]] float GetNumberCharacterWidth() const noexcept { return NumberCharacterWidth; }
    void SetNumberCharacterWidth(float value);
    [[nodiscard]] double GetFakeGpuLoadBase() const noexcept { return FakeGpuLoadBase; }
    void SetFakeGpuLoadBase(double value);
    [[nodiscard]] double GetFakeGpuLoadPeak() const noexcept { return FakeGpuLoadPeak; }
    void SetFakeGpuLoadPeak(double value);
    [[nodiscard]] bool PredictionEnabled() const noexcept { return Prediction != ExtrapolationMethod::None; }
    [[nodiscard]] bool StatisticsOverlay() const;
    void SetStatisticsOverlay(bool visible);

    // --- operations ------------------------------------------------------------------
    bool DynamicResolutionToggle();
    void SetDpiNative();
    void SetDpiMax();
    // Caps the scale maxima at `dpi` dots per inch on this screen and
    // clamps the scales into their bounds; nothing for a dpi of 0 or less,
    // or on a screen whose density is unknown.
    void SetDpi(float dpi);
    // Both scales to 1.
    void Restore();
    void Down();
    void Up();
    // Moves both scales by `difference` (times the step multiplier of its
    // direction), clamped into their bounds; with `respectStepScaleThreshold`
    // a change below MinScaleStep on both axes is not made.
    void Resize(float difference, bool respectStepScaleThreshold);
    // Both scales to `scale`, unclamped; the next automatic step clamps them.
    void SetScale(float scale);
    void ResetFrameHistory() noexcept { ValidFrameTimings = 1; }
    // Reads this frame's timings into the history; false when there were
    // none to read (no GPU timings, or fewer than requested).
    bool CaptureFrameTimings();
    // The scaling decision's label ("<color=green>Low", ...), or none.
    std::optional<std::string_view> DetermineResolution();
    std::optional<std::string_view> DynamicResolutionThreshold();
    std::optional<std::string_view> DynamicResolutionHeadroom();
    [[nodiscard]] double PredictFrameTime(ExtrapolationMethod extrapolationMethod) const;
    [[nodiscard]] double LinearExtrapolateFrameTime() const;
    [[nodiscard]] double Poly() const noexcept { return gpuFrameTime; }
    // The budget of one frame in ms from the display's vertical sync and the
    // target frame rate (see the algorithm in the source).
    [[nodiscard]] double ComputeFrameBudget() const;

    // The frame timings' source; null goes back to the engine's own. The
    // source must outlive its use here.
    void SetTimingSource(FrameTimingSource* source) noexcept { timingSource_ = source; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnQuit() override;

    static void Describe(engine::TypeBuilder<AdaptiveResolutionController>& t);
    static void DescribeCommands(engine::console::CommandSetBuilder<AdaptiveResolutionController>& c);

private:
    engine::FrameTask<void> StartAsync();
    void RunFrame();
    void UpdateOverlay(std::optional<std::string_view> decision);
    void UpdateGraphs();
    void ComposeText();
    void ShowText(std::string_view text);
    void ApplyScale();
    [[nodiscard]] engine::RenderSystem* Renderer() const;
    [[nodiscard]] FrameTimingSource* Timings();
    [[nodiscard]] std::int64_t FrameNumber() const;

    FrameTimingSource* timingSource_ = nullptr;
    std::unique_ptr<RendererFrameTimings> rendererTimings_;
    engine::TextBuffer text_;
    veltrane::RandomSource jitterRandom_;
};

} // namespace project

template <>
struct engine::EnumTraits<project::AdaptiveResolutionController::ExtrapolationMethod> {
    using E = project::AdaptiveResolutionController::ExtrapolationMethod;
    static constexpr std::array Entries{EnumEntry<E>{"None", E::None}, EnumEntry<E>{"Linear", E::Linear},
                                        EnumEntry<E>{"Poly", E::Poly}};
};

template <>
struct engine::EnumTraits<project::AdaptiveResolutionController::ResolutionScalingMethod> {
    using E = project::AdaptiveResolutionController::ResolutionScalingMethod;
    static constexpr std::array Entries{EnumEntry<E>{"Thresholds", E::Thresholds}, EnumEntry<E>{"Headroom", E::Headroom}};
};

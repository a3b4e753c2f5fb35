#include "game/platform/adaptive_resolution_controller.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <random>

#include <fmt/format.h>

#include "engine/core/ascii.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/log.hpp"
#include "engine/render/render_system.hpp"
#include "engine/tasks/forget.hpp"
#include "engine/tasks/waits.hpp"
#include "engine/ui/label.hpp"
#include "engine/window/display.hpp"

namespace project {

namespace {

using Self = AdaptiveResolutionController;

constexpr std::string_view kDisabled = "DRS Disabled";
constexpr std::string_view kNoFrameLimit = "No VSync/TargetFrameFate";
constexpr std::string_view kLow = "<color=green>Low";
constexpr std::string_view kExceed = "<color=purple>Exceed";
constexpr std::string_view kHigh = "<color=red>High";
constexpr std::string_view kMediumDrop = "<color=orange>MediumDrop";
constexpr std::string_view kMultipleExceed = "<color=black>Multiple exceed";
constexpr std::string_view kPredictedHigh = "<color=orange>Predicted High";
constexpr std::string_view kMedium = "<color=yellow>Medium";
constexpr std::string_view kNoData = "No Data";

// The scale bounds clamp as the engine's other clamps do: below the minimum
// gives the minimum even when the minimum is above the maximum.
float ClampScale(float value, float minimum, float maximum) noexcept {
    if (value < minimum) return minimum;
    if (value > maximum) return maximum;
    return value;
}

// The scale maximum of one axis at `dpi` on a screen of `pixels` at `screenDpi`.
float ScaleMaxAt(int pixels, float screenDpi, float dpi) noexcept {
    if (pixels == 0) return 0.0f;
    const float size = static_cast<float>(pixels);
    return std::clamp((size / (screenDpi / dpi)) / size, 0.0f, 1.0f);
}

[[noreturn]] void RefuseSetting(std::string_view setting, double value, std::string_view range) {
    throw engine::ArgumentOutOfRangeError("value", fmt::format("{}", value), fmt::format("{} takes {}.", setting, range));
}

std::uint64_t SeedFromDevice() {
    std::random_device device;
    return (std::uint64_t(device()) << 32) ^ device();
}

} // namespace

AdaptiveResolutionController::AdaptiveResolutionController() : jitterRandom_(SeedFromDevice()) {
    lastAction.reserve(64); // every decision label fits: setting it each frame allocates nothing
    text_.Reserve(512);
}

AdaptiveResolutionController::~AdaptiveResolutionController() = default;

void AdaptiveResolutionController::Describe(engine::TypeBuilder<Self>& t) {
    t.Field("ScreenText", &Self::ScreenText)
        .Field("DynamicResolution", &Self::DynamicResolution)
        .Field("WidthScaleMax", &Self::WidthScaleMax)
        .Field("HeightScaleMax", &Self::HeightScaleMax)
        .Field("WidthScaleMin", &Self::WidthScaleMin)
        .Field("HeightScaleMin", &Self::HeightScaleMin)
        .Field("StepUpMultiplier", &Self::StepUpMultiplier)
        .Field("StepDownMultiplier", &Self::StepDownMultiplier)
        .Field("StepDownExceedMultiplier", &Self::StepDownExceedMultiplier)
        .Field("WidthScaleStep", &Self::WidthScaleStep)
        .Field("HeightScaleStep", &Self::HeightScaleStep)
        .Field("MinScaleStep", &Self::MinScaleStep)
        .Field("StepUpFrameDelay", &Self::StepUpFrameDelay)
        .Field("StepDownFrameDelay", &Self::StepDownFrameDelay)
        .Field("SampleLength", &Self::SampleLength)
        .Field("FakeGpuLoad", &Self::FakeGpuLoad)
        .Field("FakeGpuLoadBase", &Self::FakeGpuLoadBase)
        .Field("FakeGpuLoadTime", &Self::FakeGpuLoadTime)
        .Field("FakeGpuLoadPeak", &Self::FakeGpuLoadPeak)
        .Field("FakeGpuLoadJitter", &Self::FakeGpuLoadJitter)
        .Field("FakeGPUSimulateLoadFactor", &Self::FakeGPUSimulateLoadFactor)
        .Field("NumberCharacterWidth", &Self::NumberCharacterWidth)
        .Field("MaxScreenDpi", &Self::MaxScreenDpi)
        .Field("FrameTimeChangeDeadZone", &Self::FrameTimeChangeDeadZone)
        .Field("FrameTimeHeadroom", &Self::FrameTimeHeadroom)
        .Field("FrameTimeDistanceMultiplier", &Self::FrameTimeDistanceMultiplier)
        .Field("Prediction", &Self::Prediction)
        .Field("ThresholdLow", &Self::ThresholdLow)
        .Field("ThresholdMedium", &Self::ThresholdMedium)
        .Field("ThresholdHigh", &Self::ThresholdHigh)
        .Field("DynamicResolutionMethod", &Self::DynamicResolutionMethod)
        .Field("GpuFrametimeGraph", &Self::GpuFrametimeGraph, {"FpsGraph"})
        .Field("GpuFrametimePredictedGraph", &Self::GpuFrametimePredictedGraph)
        .Field("ResolutionGraphX", &Self::ResolutionGraphX)
        .Field("ResolutionGraphY", &Self::ResolutionGraphY)
        .Field("PredictionDistance", &Self::PredictionDistance)
        .Field("PredictionOrder", &Self::PredictionOrder)
        .Field("PredictionOrderLimit", &Self::PredictionOrderLimit)
        .Field("Overlay", &Self::Overlay)
        .Method("Restore", &Self::Restore)
        .Method("SetStatisticsOverlay", &Self::SetStatisticsOverlay);
}

// --- settings with limits ---------------------------------------------------------------

void AdaptiveResolutionController::SetSampleLength(std::int32_t value) {
    if (value < 1 || value > kMaxSampleLength) RefuseSetting("SampleLength", value, fmt::format("1 to {} frames", kMaxSampleLength));
    SampleLength = value;
}

void AdaptiveResolutionController::SetNumberCharacterWidth(float value) {
    if (!(value >= 0.0f && value <= 1.0f)) RefuseSetting("NumberCharacterWidth", value, "0 to 1 em");
    NumberCharacterWidth = value;
}

void AdaptiveResolutionController::SetFakeGpuLoadBase(double value) {
    if (!(value >= 0.0) || !std::isfinite(value)) RefuseSetting("FakeGpuLoadBase", value, "0 ms or more");
    FakeGpuLoadBase = value;
}

void AdaptiveResolutionController::SetFakeGpuLoadPeak(double value) {
    if (!(value >= 0.0) || !std::isfinite(value)) RefuseSetting("FakeGpuLoadPeak", value, "0 ms or more");
    FakeGpuLoadPeak = value;
}

void AdaptiveResolutionController::SetMaxScreenDpiProperty(float value) {
    if (!(value >= 0.0f) || !std::isfinite(value)) RefuseSetting("MaxScreenDpi", value, "0 dots per inch or more");
    MaxScreenDpi = value;
}

bool AdaptiveResolutionController::StatisticsOverlay() const {
    if (const engine::SceneObject* root = Overlay.Get()) return root->ActiveInHierarchy();
    const engine::ui::Label* label = ScreenText.Get();
    return label && label->GetSceneObject().ActiveInHierarchy();
}

void AdaptiveResolutionController::SetStatisticsOverlay(bool visible) {
    engine::SceneObject* root = Overlay.Get();
    if (!root && ScreenText) root = &ScreenText->GetSceneObject();
    if (!root) throw engine::InvalidOperationError("The adaptive resolution controller has no statistics overlay.");
    root->SetActive(visible);
}

// --- engine facilities ---------------------------------------------------------------------

engine::RenderSystem* AdaptiveResolutionController::Renderer() const {
    const engine::Engine* engine = GetEngine();
    return engine ? engine::RenderSystem::Of(*engine) : nullptr;
}

FrameTimingSource* AdaptiveResolutionController::Timings() {
    if (timingSource_) return timingSource_;
    engine::RenderSystem* renderer = Renderer();
    if (!renderer) return nullptr;
    if (!rendererTimings_) rendererTimings_ = std::make_unique<RendererFrameTimings>(*renderer);
    return rendererTimings_.get();
}

std::int64_t AdaptiveResolutionController::FrameNumber() const {
    engine::Engine* engine = GetEngine();
    return engine ? engine->GetTime().FrameCount() : 0;
}

void AdaptiveResolutionController::ApplyScale() {
    if (engine::RenderSystem* renderer = Renderer()) renderer->Resolution().ResizeBuffers(widthScale, heightScale);
}

// --- life cycle ------------------------------------------------------------------------------

void AdaptiveResolutionController::OnCreate() {
    frameTimingBuffer.resize(static_cast<std::size_t>(std::max(FrameTimingBufferSize, 1)));
}

void AdaptiveResolutionController::OnStart() { engine::Forget(StartAsync()); }

engine::FrameTask<void> AdaptiveResolutionController::StartAsync() {
    if (engine::RenderSystem* renderer = Renderer()) {
        engine::Display& display = renderer->GetDisplay();
        if (display.VSyncCount() == 0) display.SetTargetFrameRate(static_cast<int>(std::lround(display.RefreshRate())));
        display.SetTargetFrameRate(std::min(display.TargetFrameRate(), kFrameRateCap));
    }
    co_await engine::NextFrame();
    if (engine::RenderSystem* renderer = Renderer()) SetDpi(std::min(renderer->GetDisplay().Dpi(), MaxScreenDpi));
}

void AdaptiveResolutionController::OnQuit() { Restore(); }

void AdaptiveResolutionController::OnUpdate() {
    try {
        RunFrame();
    } catch (const std::exception& e) {
        // The overlay says what went wrong; the next frame starts afresh.
        ShowText(e.what());
    }
}

void AdaptiveResolutionController::RunFrame() {
    frameBudget = ComputeFrameBudget();
    if (!CaptureFrameTimings()) {
        ShowText(kNoData);
        return;
    }
    const std::optional<std::string_view> decision = DetermineResolution();
    UpdateOverlay(decision);
}

// --- operations -----------------------------------------------------------------------------

bool AdaptiveResolutionController::DynamicResolutionToggle() {
    DynamicResolution = !DynamicResolution;
    return DynamicResolution;
}

void AdaptiveResolutionController::SetDpiNative() {
    if (engine::RenderSystem* renderer = Renderer()) SetDpi(renderer->GetDisplay().Dpi());
}

void AdaptiveResolutionController::SetDpiMax() {
    if (engine::RenderSystem* renderer = Renderer()) SetDpi(std::min(renderer->GetDisplay().Dpi(), MaxScreenDpi));
}

void AdaptiveResolutionController::SetDpi(float dpi) {
    engine::RenderSystem* renderer = Renderer();
    if (!(dpi > 0.0f) || !renderer) return;
    const engine::Display& screen = renderer->GetDisplay();
    const float screenDpi = screen.Dpi();
    if (!(screenDpi > 0.0f)) return; // an unknown density: the maxima stay as configured
    WidthScaleMax = ScaleMaxAt(screen.Width(), screenDpi, dpi);
    HeightScaleMax = ScaleMaxAt(screen.Height(), screenDpi, dpi);
    widthScale = ClampScale(widthScale, WidthScaleMin, WidthScaleMax);
    heightScale = ClampScale(heightScale, HeightScaleMin, HeightScaleMax);
    ApplyScale();
}

void AdaptiveResolutionController::Restore() {
    widthScale = heightScale = 1.0f;
    ApplyScale();
}

void AdaptiveResolutionController::Down() { Resize(-HeightScaleStep, false); }

void AdaptiveResolutionController::Up() { Resize(HeightScaleStep, false); }

void AdaptiveResolutionController::Resize(float difference, bool respectStepScaleThreshold) {
    if (std::isnan(difference)) throw engine::ArgumentOutOfRangeError("difference", "NaN", "A scale step must be a number.");
    const float d = difference > 0.0f ? difference * StepUpMultiplier : difference * StepDownMultiplier;
    const float newHeight = ClampScale(heightScale + d, HeightScaleMin, HeightScaleMax);
    const float newWidth = ClampScale(widthScale + d, WidthScaleMin, WidthScaleMax);
    if (respectStepScaleThreshold && std::abs(widthScale - newWidth) < MinScaleStep &&
        std::abs(heightScale - newHeight) < MinScaleStep)
        return;
    widthScale = newWidth;
    heightScale = newHeight;
    ApplyScale();
}

void AdaptiveResolutionController::SetScale(float scale) {
    if (std::isnan(scale)) throw engine::ArgumentOutOfRangeError("scale", "NaN", "A render scale must be a number.");
    widthScale = heightScale = scale;
    ApplyScale();
}

double AdaptiveResolutionController::ComputeFrameBudget() const {
    const engine::RenderSystem* renderer = Renderer();
    if (!renderer) return std::numeric_limits<double>::infinity();
    const engine::Display& display = renderer->GetDisplay();
    if (const int vSync = display.VSyncCount(); vSync >= 1) return 1000.0 / (display.RefreshRate() / vSync);
    if (const int target = display.TargetFrameRate(); target > 0)
        return static_cast<double>(1000.0f / static_cast<float>(target)); // single precision, as the rate is given
    return std::numeric_limits<double>::infinity();
}

double AdaptiveResolutionController::FakeGpuLoadFrameTime() {
    if (!FakeGpuLoad) return 0.0;
    double factor = 1.0;
    engine::RenderSystem* renderer = Renderer();
    if (FakeGPUSimulateLoadFactor && renderer) {
        const engine::DynamicResolution& r = renderer->Resolution();
        factor = (static_cast<double>(r.WidthScaleFactor()) + static_cast<double>(r.HeightScaleFactor())) * 0.5;
    }
    engine::Engine* engine = GetEngine();
    const double seconds = engine ? engine->GetTime().UnscaledTime() : 0.0;
    const double jitter = FakeGpuLoadJitter.x + (FakeGpuLoadJitter.y - FakeGpuLoadJitter.x) * jitterRandom_.NextDouble();
    return factor * FakeGpuLoadBase + std::sin(FakeGpuLoadTime * seconds) * FakeGpuLoadPeak + jitter;
}

bool AdaptiveResolutionController::CaptureFrameTimings() {
    FrameTimingSource* source = Timings();
    if (!source || !source->TimingsSupported()) return false;
    source->CaptureFrameTimings();
    const auto wanted = static_cast<std::size_t>(std::max(FrameTimingBufferSize, 1));
    if (frameTimingBuffer.size() != wanted) frameTimingBuffer.resize(wanted);
    const std::uint32_t count = source->GetLatestTimings(frameTimingBuffer);
    if (count < wanted) {
        engine::Log::Info(fmt::format("Skipping frame {0}, didn't get enough frame timings {1}", FrameNumber(), count), this);
        return false;
    }

    // History: newest at 0, the oldest falls off the end.
    const auto length = static_cast<std::size_t>(std::clamp(SampleLength, 1, kMaxSampleLength));
    if (FrameTimings.size() != length) FrameTimings.resize(length);
    for (std::size_t i = FrameTimings.size() - 1; i >= 1; --i) FrameTimings[i] = FrameTimings[i - 1];
    if (FakeGpuLoad)
        for (engine::FrameTiming& t : frameTimingBuffer) t.gpuFrameTime += FakeGpuLoadFrameTime();
    std::copy_n(frameTimingBuffer.begin(), std::min(frameTimingBuffer.size(), FrameTimings.size()), FrameTimings.begin());
    ValidFrameTimings = std::clamp(ValidFrameTimings + 1, 0, static_cast<std::int32_t>(FrameTimings.size()));

    const auto valid = static_cast<std::size_t>(ValidFrameTimings);
    FrameTimingsGpu.resize(valid);
    FrameTimingsTimes.resize(valid);
    double gpuSum = 0.0, cpuSum = 0.0;
    for (std::size_t k = 0; k < valid; ++k) {
        FrameTimingsGpu[valid - 1 - k] = FrameTimings[k].gpuFrameTime;
        FrameTimingsTimes[k] = static_cast<double>(k);
        gpuSum += FrameTimings[k].gpuFrameTime;
        cpuSum += FrameTimings[k].cpuFrameTime;
    }
    gpuAverageFrameTime = gpuSum / static_cast<double>(valid);
    cpuAverageFrameTime = cpuSum / static_cast<double>(valid);
    gpuAverageFrameTimeUtilisation = gpuAverageFrameTime / frameBudget;
    gpuFrameTime = FrameTimings[0].gpuFrameTime;
    gpuFrameTimeUtilisation = gpuFrameTime / frameBudget;
    cpuFrameTime = FrameTimings[0].cpuFrameTime;
    gpuFrameTimePredicted = PredictFrameTime(Prediction);
    gpuFrameTimePredictedUtilisation = gpuFrameTimePredicted / frameBudget;
    return true;
}

double AdaptiveResolutionController::PredictFrameTime(ExtrapolationMethod extrapolationMethod) const {
    if (ValidFrameTimings <= 1) return 0.0;
    switch (extrapolationMethod) {
    case ExtrapolationMethod::None: return 0.0;
    case ExtrapolationMethod::Poly: return Poly();
    case ExtrapolationMethod::Linear: return LinearExtrapolateFrameTime();
    }
    return 0.0;
}

double AdaptiveResolutionController::LinearExtrapolateFrameTime() const {
    const std::int32_t n = std::min(ValidFrameTimings, static_cast<std::int32_t>(FrameTimings.size()));
    if (n < 2) return gpuFrameTime;
    double change = 0.0;
    for (std::int32_t i = 1; i < n; ++i)
        change += FrameTimings[static_cast<std::size_t>(i - 1)].gpuFrameTime - FrameTimings[static_cast<std::size_t>(i)].gpuFrameTime;
    return gpuFrameTime + change / static_cast<double>(n - 1) * PredictionDistance;
}

std::optional<std::string_view> AdaptiveResolutionController::DetermineResolution() {
    if (!DynamicResolution) return kDisabled;
    if (std::isinf(frameBudget)) {
        if (widthScale < 1.0f || heightScale < 1.0f) Restore();
        return kNoFrameLimit;
    }
    switch (DynamicResolutionMethod) {
    case ResolutionScalingMethod::Thresholds: return DynamicResolutionThreshold();
    case ResolutionScalingMethod::Headroom: return DynamicResolutionHeadroom();
    }
    return std::nullopt;
}

std::optional<std::string_view> AdaptiveResolutionController::DynamicResolutionThreshold() {
    const auto valid = static_cast<std::size_t>(std::clamp(ValidFrameTimings, 0, static_cast<std::int32_t>(FrameTimings.size())));
    const bool allLow = std::all_of(FrameTimings.begin(), FrameTimings.begin() + static_cast<std::ptrdiff_t>(valid),
                                    [this](const engine::FrameTiming& t) { return t.gpuFrameTime / frameBudget <= ThresholdLow; });
    if (allLow) {
        Resize(HeightScaleStep, false);
        nextResizeFrame += StepUpFrameDelay;
        return kLow;
    }
    if (gpuAverageFrameTimeUtilisation > ThresholdHigh) {
        Resize(-HeightScaleStep, false);
        nextResizeFrame += StepDownFrameDelay;
        return gpuAverageFrameTimeUtilisation > 1.0 ? kExceed : kHigh;
    }
    if (gpuAverageFrameTimeUtilisation > ThresholdMedium && gpuFrameTimePredictedUtilisation > ThresholdHigh) {
        Resize(-HeightScaleStep, false);
        nextResizeFrame += StepDownFrameDelay;
        return kMediumDrop;
    }
    return std::nullopt;
}

std::optional<std::string_view> AdaptiveResolutionController::DynamicResolutionHeadroom() {
    const double target = 1.0 - FrameTimeHeadroom;
    const double halfBand = FrameTimeChangeDeadZone * 0.5;
    const double upper = target + halfBand;
    const double lower = target - halfBand;
    const std::int64_t frame = FrameNumber();

    if (gpuFrameTimeUtilisation > 1.0) {
        ++overBudgetFrames;
        if (overBudgetFrames >= kExceedFrames) {
            const double drop = static_cast<double>(HeightScaleStep * StepDownExceedMultiplier) *
                                std::abs(gpuFrameTimeUtilisation - upper) * FrameTimeDistanceMultiplier;
            Resize(-static_cast<float>(drop), false);
            ValidFrameTimings = 1;
            return kMultipleExceed;
        }
    } else {
        overBudgetFrames = 0;
    }
    if (frame < nextResizeFrame) return std::nullopt;
    if (gpuAverageFrameTimeUtilisation < lower) {
        Resize(static_cast<float>(std::abs(gpuAverageFrameTimeUtilisation - lower) * FrameTimeDistanceMultiplier), true);
        nextResizeFrame = frame + StepUpFrameDelay;
        return kLow;
    }
    std::string_view label;
    double value = 0.0;
    if (gpuFrameTimeUtilisation > upper) {
        label = kHigh;
        value = gpuFrameTimeUtilisation;
    } else if (Prediction != ExtrapolationMethod::None && gpuFrameTimePredictedUtilisation > upper) {
        label = kPredictedHigh;
        value = gpuFrameTimePredictedUtilisation;
    } else {
        return kMedium;
    }
    Resize(-static_cast<float>(std::abs(value - upper) * FrameTimeDistanceMultiplier), true);
    nextResizeFrame = frame + StepDownFrameDelay;
    return label;
}

void AdaptiveResolutionController::ShowText(std::string_view text) {
    if (engine::ui::Label* label = ScreenText.Get()) label->Text.assign(text);
}

} // namespace project

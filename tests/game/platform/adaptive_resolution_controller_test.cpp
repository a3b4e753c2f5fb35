// The adaptive-resolution controller on a headless engine, fed GPU times by
// a stand-in timing source: the frame budget, both scaling methods, the
// pixel-density cap, the overlay's text and graphs, and its commands.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/console/console.hpp"
#include "engine/console/value_text.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/window/headless_display.hpp"
#include "foundation/framegraph/graph_graphic.hpp"
#include "game/platform/adaptive_resolution_controller.hpp"

namespace {

using Controller = project::AdaptiveResolutionController;
using Method = Controller::ResolutionScalingMethod;
using veltrane::extensions::framegraph::GraphGraphic;

// GPU times chosen by the test, one record a frame; CPU time 4 ms.
class ScriptedTimings final : public project::FrameTimingSource {
public:
    bool supported = true;
    double gpu = 8.0;
    std::uint32_t records = 1;
    bool fail = false;

    [[nodiscard]] bool TimingsSupported() const override { return supported; }
    void CaptureFrameTimings() override {
        if (fail) throw std::runtime_error("the timing source broke");
    }
    [[nodiscard]] std::uint32_t GetLatestTimings(std::span<engine::FrameTiming> out) override {
        const std::uint32_t n = std::min<std::uint32_t>(records, static_cast<std::uint32_t>(out.size()));
        for (std::uint32_t i = 0; i < n; ++i) {
            out[i] = {};
            out[i].gpuFrameTime = gpu;
            out[i].cpuFrameTime = 4.0;
            out[i].hasGpuTime = true;
        }
        return n;
    }
};

class AdaptiveResolutionTest : public ::testing::Test {
protected:
    AdaptiveResolutionTest() {
        engine::SceneObject& root = engine.Scenes().ActiveScene().CreateRoot("AdaptiveResolution");
        controller = root.AddComponent<Controller>();
        engine::SceneObject& text = root.CreateChild("Text");
        text.ReplaceTransform<engine::ui::RectTransform>();
        label = text.AddComponent<engine::ui::Label>();
        controller->ScreenText = label;
        controller->SetTimingSource(&timings);
    }

    // One frame whose newest GPU record took `gpu` ms.
    void Frame(double gpu) {
        timings.gpu = gpu;
        engine.RunFrame();
    }
    [[nodiscard]] engine::HeadlessDisplay& Screen() const { return *renderer.GetHeadlessDisplay(); }
    [[nodiscard]] float RenderedWidthScale() { return renderer.Resolution().WidthScaleFactor(); }
    GraphGraphic& AddGraph(const char* name) {
        engine::SceneObject& object = controller->GetSceneObject().CreateChild(name);
        object.ReplaceTransform<engine::ui::RectTransform>();
        object.AddComponent<engine::ui::Image>();
        return *object.AddComponent<GraphGraphic>();
    }

    static constexpr double kBudget60 = 1000.0 / 60.0;

    ScriptedTimings timings; // outlives the engine, which the controller reads it from
    engine::LogCapture log;
    engine::Engine engine;
    engine::RenderSystem renderer{engine};
    Controller* controller = nullptr;
    engine::ui::Label* label = nullptr;
};

TEST_F(AdaptiveResolutionTest, TheBudgetFollowsVerticalSyncThenTheTargetFrameRate) {
    struct Case {
        int vSync;
        double refresh;
        int target;
        double budget;
    };
    const Case cases[] = {
        {1, 60.0, -1, 1000.0 / 60.0},
        {2, 60.0, 30, 1000.0 / 30.0},
        {1, 144.0, 30, 1000.0 / 144.0},
        {0, 60.0, 30, static_cast<double>(1000.0f / 30.0f)}, // single precision, as the rate is given
        {0, 60.0, 0, std::numeric_limits<double>::infinity()},
        {0, 60.0, -1, std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        Screen().SetVSyncCount(c.vSync);
        Screen().SetRefreshRate(c.refresh);
        Screen().SetTargetFrameRate(c.target);
        EXPECT_EQ(controller->ComputeFrameBudget(), c.budget) << c.vSync << " " << c.refresh << " " << c.target;
    }
}

TEST_F(AdaptiveResolutionTest, StartUpCapsTheFrameRateAndThenThePixelDensity) {
    Screen().SetVSyncCount(0);
    Screen().SetRefreshRate(144.0);
    Screen().SetDpi(600.0f);
    engine.RunFrame();
    EXPECT_EQ(Screen().TargetFrameRate(), 60) << "the display's rate, capped at 60";
    EXPECT_EQ(controller->WidthScaleMax, 1.0f) << "the density cap waits one frame";
    engine.RunFrame();
    EXPECT_FLOAT_EQ(controller->WidthScaleMax, 0.5f) << "300 of 600 dpi";
    EXPECT_FLOAT_EQ(controller->HeightScaleMax, 0.5f);
}

TEST_F(AdaptiveResolutionTest, ThresholdsStepUpWhileEverySampleIsLow) {
    controller->SetScale(0.9f);
    for (double gpu : {10.0, 11.0, 11.5}) Frame(gpu); // all at or below 0.7 of 16.667 ms
    EXPECT_NEAR(controller->widthScale, 0.93f, 1e-5f);
    EXPECT_NEAR(controller->heightScale, 0.93f, 1e-5f);
    EXPECT_NEAR(RenderedWidthScale(), 0.93f, 1e-5f) << "the renderer's buffers follow";
    EXPECT_EQ(controller->lastAction, "<color=green>Low");
    for (int i = 0; i < 3; ++i) Frame(12.0); // 12 ms is above 11.667
    EXPECT_NEAR(controller->widthScale, 0.93f, 1e-5f) << "one sample above the low threshold stops the step-up";
    for (int i = 0; i < 10; ++i) Frame(10.0);
    EXPECT_EQ(controller->widthScale, 1.0f) << "up to the maxima, no further";
    // 3 steps, then 8 more once the 12 ms samples have left the history.
    EXPECT_EQ(controller->nextResizeFrame, 11 * 10) << "every step adds its delay; this method never waits for it";
}

TEST_F(AdaptiveResolutionTest, ThresholdsStepDownOnHighAndOnAHighPrediction) {
    struct Case {
        std::vector<double> gpu;
        Controller::ExtrapolationMethod prediction;
        const char* label; // the last frame's decision; empty: none
        float scale;
    };
    const Case cases[] = {
        {{16.0, 16.0, 16.0}, Controller::ExtrapolationMethod::Linear, "<color=red>High", 0.97f},
        {{20.0, 20.0, 20.0}, Controller::ExtrapolationMethod::Linear, "<color=purple>Exceed", 0.97f},
        {{11.0, 12.5, 14.0}, Controller::ExtrapolationMethod::Linear, "<color=orange>MediumDrop", 0.99f},
        {{11.0, 12.5, 14.0}, Controller::ExtrapolationMethod::None, "", 1.0f},
        {{13.0, 13.0, 13.0}, Controller::ExtrapolationMethod::Linear, "", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        controller->Restore();
        controller->FrameTimings.clear(); // each case starts with no history
        controller->ValidFrameTimings = 0;
        controller->Prediction = c.prediction;
        std::optional<std::string_view> decision;
        for (double gpu : c.gpu) {
            timings.gpu = gpu;
            controller->frameBudget = kBudget60;
            ASSERT_TRUE(controller->CaptureFrameTimings());
            decision = controller->DetermineResolution();
        }
        EXPECT_EQ(decision.value_or(""), c.label);
        EXPECT_NEAR(controller->widthScale, c.scale, 1e-5f);
    }
}

TEST_F(AdaptiveResolutionTest, HeadroomRisesByTheDistanceToTheBandAndThenWaits) {
    controller->DynamicResolutionMethod = Method::Headroom;
    controller->SetScale(0.6f);
    Frame(0.5 * kBudget60);
    EXPECT_NEAR(controller->widthScale, 0.75f, 1e-5f) << "0.15 up, the distance from 0.5 to the band's 0.65";
    EXPECT_NEAR(controller->heightScale, 0.75f, 1e-5f);
    const std::int64_t stepFrame = controller->lastActionFrame;
    EXPECT_EQ(controller->nextResizeFrame, stepFrame + 10);
    for (int i = 0; i < 9; ++i) Frame(0.5 * kBudget60);
    EXPECT_NEAR(controller->widthScale, 0.75f, 1e-5f) << "nothing for the next 9 frames";
    EXPECT_EQ(controller->lastActionFrame, stepFrame);
    Frame(0.5 * kBudget60);
    EXPECT_NEAR(controller->widthScale, 0.9f, 1e-5f) << "the tenth steps again";
}

TEST_F(AdaptiveResolutionTest, HeadroomDropsHarderAfterThreeFramesOverBudget) {
    controller->DynamicResolutionMethod = Method::Headroom;
    const double overBudget = 1.2 * kBudget60;
    Frame(overBudget);
    EXPECT_EQ(controller->lastAction, "<color=red>High");
    EXPECT_NEAR(controller->widthScale, 0.55f, 1e-5f) << "down by the distance 1.2 - 0.75";
    Frame(overBudget); // waiting after the step down
    EXPECT_NEAR(controller->widthScale, 0.55f, 1e-5f);
    Frame(overBudget);
    EXPECT_EQ(controller->lastAction, "<color=black>Multiple exceed");
    EXPECT_NEAR(controller->widthScale, 0.55f - 0.018f, 1e-5f) << "0.01 x 4 x 0.45";
    EXPECT_EQ(controller->ValidFrameTimings, 1) << "the history starts again";
    Frame(overBudget);
    EXPECT_NEAR(controller->widthScale, 0.55f - 0.036f, 1e-5f) << "every further frame over budget drops again";
    Frame(0.7 * kBudget60);
    EXPECT_EQ(controller->overBudgetFrames, 0u);
}

TEST_F(AdaptiveResolutionTest, AHeadroomChangeBelowTheMinimumStepOnlySetsTheWait) {
    controller->DynamicResolutionMethod = Method::Headroom;
    Frame(0.755 * kBudget60); // 0.005 above the band: a change of 0.005
    EXPECT_EQ(controller->widthScale, 1.0f);
    EXPECT_EQ(controller->lastAction, "<color=red>High");
    EXPECT_EQ(controller->nextResizeFrame, controller->lastActionFrame + 2);
    Frame(0.7 * kBudget60);
    EXPECT_EQ(controller->lastAction, "<color=red>High") << "waiting";
    Frame(0.7 * kBudget60);
    EXPECT_EQ(controller->lastAction, "<color=yellow>Medium") << "inside the band nothing changes";
}

TEST_F(AdaptiveResolutionTest, ScalesAreClampedIntoTheirBoundsByEveryStep) {
    controller->SetScale(2.0f);
    EXPECT_EQ(controller->widthScale, 2.0f) << "SetScale does not clamp";
    Frame(8.0);
    EXPECT_EQ(controller->widthScale, 1.0f) << "the next step clamps";
    controller->HeightScaleMin = 0.8f;
    controller->HeightScaleMax = 0.6f;
    controller->Down();
    EXPECT_EQ(controller->heightScale, 0.6f) << "above both bounds: the maximum";
    controller->SetScale(0.5f);
    controller->Up();
    EXPECT_EQ(controller->heightScale, 0.8f) << "below the minimum: the minimum, even above the maximum";
    EXPECT_NEAR(controller->widthScale, 0.51f, 1e-6f);
    EXPECT_THROW(controller->SetScale(NAN), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(controller->Resize(NAN, false), engine::ArgumentOutOfRangeError);
    EXPECT_NEAR(controller->widthScale, 0.51f, 1e-6f) << "a refused step changes nothing";
}

TEST_F(AdaptiveResolutionTest, SetDpiCapsTheMaximaAtAPixelDensity) {
    struct Case {
        float screenDpi, dpi, max;
    };
    const Case cases[] = {{300.0f, 150.0f, 0.5f}, {300.0f, 600.0f, 1.0f}, {300.0f, 0.0f, 1.0f},
                          {300.0f, -5.0f, 1.0f},  {0.0f, 150.0f, 1.0f},   {300.0f, NAN, 1.0f}};
    for (const Case& c : cases) {
        controller->SetScaleMax(1.0f);
        controller->Restore();
        Screen().SetDpi(c.screenDpi);
        controller->SetDpi(c.dpi);
        EXPECT_FLOAT_EQ(controller->WidthScaleMax, c.max) << c.screenDpi << " " << c.dpi;
        EXPECT_FLOAT_EQ(controller->HeightScaleMax, c.max);
        EXPECT_FLOAT_EQ(controller->widthScale, std::max(c.max, controller->WidthScaleMin)) << "clamped to the new maximum";
        EXPECT_FLOAT_EQ(RenderedWidthScale(), controller->widthScale);
    }
}

TEST_F(AdaptiveResolutionTest, WithoutAFrameLimitFullResolutionComesBack) {
    engine.RunFrame(); // the start-up routine has set its target frame rate
    Screen().SetVSyncCount(0);
    Screen().SetTargetFrameRate(0);
    controller->SetScale(0.7f);
    for (int i = 0; i < 3; ++i) {
        Frame(30.0);
        EXPECT_EQ(controller->widthScale, 1.0f);
        EXPECT_EQ(controller->lastAction, "No VSync/TargetFrameFate");
    }
    controller->DynamicResolution = false;
    controller->SetScale(0.7f);
    Frame(30.0);
    EXPECT_EQ(controller->widthScale, 0.7f) << "switched off, the scale stays";
    EXPECT_EQ(controller->lastAction, "DRS Disabled");
}

TEST_F(AdaptiveResolutionTest, TheOverlayReportsTheFrameInFixedColumns) {
    Frame(8.0);
    const std::string frame = std::to_string(controller->lastActionFrame);
    EXPECT_EQ(label->Text,
              "Scale: <mspace=0.5em>100.0</mspace>% x <mspace=0.5em>100.0</mspace>%\n"
              "Resolution: <mspace=0.5em>1920</mspace> x <mspace=0.5em>1080</mspace>\n"
              "GPU: <mspace=0.5em>08.00</mspace> - CPU: <mspace=0.5em>04.00</mspace>\n"
              "GPU Avg: <mspace=0.5em>08.00</mspace> - CPU Avg: <mspace=0.5em>04.00</mspace>\n"
              "GPU-U: <mspace=0.5em> 48</mspace>% - GPU-P: <mspace=0.5em> 00</mspace>% - Budget: <mspace=0.5em>16.67</mspace>\n"
              "<color=green>Low - " + frame);
    controller->SetScale(0.5f);
    controller->DynamicResolution = false;
    controller->NumberCharacterWidth = 0.6f;
    Frame(8.0);
    EXPECT_TRUE(label->Text.starts_with("Scale: <mspace=0.6em> 50.0</mspace>% x <mspace=0.6em> 50.0</mspace>%\n"
                                        "Resolution: <mspace=0.6em> 960</mspace> x <mspace=0.6em> 540</mspace>\n"))
        << label->Text;
    EXPECT_EQ(label->Text.find("DRS Disabled"), std::string::npos) << "no decision line while switched off";

    label->GetSceneObject().SetActive(false);
    controller->DynamicResolution = true;
    const std::string shown = label->Text;
    Frame(8.0);
    EXPECT_EQ(label->Text, shown) << "a hidden overlay is not written";
    EXPECT_NEAR(controller->widthScale, 0.51f, 1e-5f) << "but the scaling goes on";
}

TEST_F(AdaptiveResolutionTest, NoDataWithoutGpuTimingsAndErrorsShowInTheOverlay) {
    timings.supported = false;
    controller->SetScale(0.8f);
    Frame(8.0);
    EXPECT_EQ(label->Text, "No Data");
    EXPECT_EQ(controller->widthScale, 0.8f);

    timings.supported = true;
    timings.records = 0;
    Frame(8.0);
    EXPECT_EQ(label->Text, "No Data");
    EXPECT_TRUE(log->Contains("Skipping frame " + std::to_string(engine.GetTime().FrameCount()) +
                              ", didn't get enough frame timings 0"));

    timings.records = 1;
    timings.fail = true;
    Frame(8.0);
    EXPECT_EQ(label->Text, "the timing source broke");
    timings.fail = false;
    Frame(8.0);
    EXPECT_TRUE(label->Text.starts_with("Scale:")) << "the next frame goes on";
}

TEST_F(AdaptiveResolutionTest, TheRealHeadlessEngineHasNoGpuTimings) {
    controller->SetTimingSource(nullptr);
    controller->FakeGpuLoad = true;
    controller->SetScale(0.8f);
    for (int i = 0; i < 5; ++i) engine.RunFrame();
    EXPECT_EQ(label->Text, "No Data");
    EXPECT_EQ(controller->widthScale, 0.8f);
}

TEST_F(AdaptiveResolutionTest, TheSyntheticLoadShrinksWithTheRenderScale) {
    controller->FakeGpuLoadPeak = 0.0;
    controller->FakeGpuLoadJitter = {0.25f, 0.25f};
    EXPECT_EQ(controller->FakeGpuLoadFrameTime(), 0.0) << "off";
    controller->FakeGpuLoad = true;
    controller->SetScale(0.5f);
    EXPECT_DOUBLE_EQ(controller->FakeGpuLoadFrameTime(), 0.5 * 15.0 + 0.25);
    controller->FakeGPUSimulateLoadFactor = false;
    EXPECT_DOUBLE_EQ(controller->FakeGpuLoadFrameTime(), 15.0 + 0.25);
    Frame(1.0);
    EXPECT_DOUBLE_EQ(controller->gpuFrameTime, 1.0 + 15.25) << "added to each captured record";
}

TEST_F(AdaptiveResolutionTest, TheGraphsFollowTheUtilisationPredictionAndScales) {
    GraphGraphic& gpu = AddGraph("Gpu");
    GraphGraphic& predicted = AddGraph("Predicted");
    GraphGraphic& x = AddGraph("X");
    GraphGraphic& y = AddGraph("Y");
    controller->GpuFrametimeGraph = &gpu;
    controller->GpuFrametimePredictedGraph = &predicted;
    controller->ResolutionGraphX = &x;
    controller->ResolutionGraphY = &y;
    controller->SetScale(0.75f);
    for (double ms : {6.0, 8.0, 10.0}) Frame(ms);
    EXPECT_FLOAT_EQ(gpu.graph.Values.back(), static_cast<float>(10.0 / kBudget60));
    EXPECT_FLOAT_EQ(gpu.graph.CautionThreshold, 0.9f);
    EXPECT_FLOAT_EQ(predicted.graph.Values.back(), static_cast<float>(12.0 / kBudget60)) << "10 + 2 a frame";
    EXPECT_FALSE(predicted.ShowAverage);
    EXPECT_FLOAT_EQ(x.graph.Values.back(), (0.78f - 0.5f) / 0.5f) << "the scale within its bounds";
    EXPECT_EQ(x.Range, glm::vec2(0.5f, 1.0f));

    controller->Prediction = Controller::ExtrapolationMethod::None;
    Frame(10.0);
    EXPECT_FALSE(predicted.GetSceneObject().ActiveSelf()) << "hidden without a prediction";
    EXPECT_EQ(predicted.graph.Values, std::vector<float>(predicted.graph.Values.size(), 0.0f)) << "and cleared";
    controller->Prediction = Controller::ExtrapolationMethod::Linear;
    Frame(10.0);
    EXPECT_TRUE(predicted.GetSceneObject().ActiveSelf());
}

TEST_F(AdaptiveResolutionTest, ConsoleCommandsTuneTheRunningController) {
    engine::console::Console console;
    console.Register<Controller>();
    (void)console.Execute(".SetScale 0.8");
    EXPECT_EQ(controller->widthScale, 0.8f);
    (void)console.Execute(".ScaleMin 0.25");
    EXPECT_EQ(controller->WidthScaleMin, 0.25f);
    EXPECT_EQ(controller->HeightScaleMin, 0.25f);
    (void)console.Execute(".StepScale 0.05");
    (void)console.Execute(".Down");
    EXPECT_NEAR(controller->widthScale, 0.75f, 1e-6f);
    EXPECT_EQ(console.Execute(".SampleLength"), "3");
    (void)console.Execute(".SampleLength 8");
    EXPECT_EQ(controller->SampleLength, 8);
    (void)console.Execute(".DynamicResolutionMethod Headroom");
    EXPECT_EQ(controller->DynamicResolutionMethod, Method::Headroom);
    EXPECT_EQ(console.Execute(".DynamicResolutionToggle"), engine::console::FormatValue(false));
    (void)console.Execute(".StatisticsOverlay false");
    EXPECT_FALSE(label->GetSceneObject().ActiveSelf());
    EXPECT_EQ(console.Execute(".StatisticsOverlay"), engine::console::FormatValue(false));
    (void)console.Execute(".ResetFrameHistory");
    EXPECT_EQ(controller->ValidFrameTimings, 1);

    for (const char* bad : {".SampleLength 0", ".SampleLength 100000", ".NumberCharacterWidth 2", ".MaxScreenDpi -1",
                            ".FakeGpuLoadBase -3", ".FakeGpuLoadPeak inf"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW((void)console.Execute(bad), engine::ArgumentError);
    }
    EXPECT_EQ(controller->SampleLength, 8) << "a refused value changes nothing";
}

TEST_F(AdaptiveResolutionTest, QuittingRendersAtFullSizeAgain) {
    controller->SetScale(0.6f);
    EXPECT_FLOAT_EQ(RenderedWidthScale(), 0.6f);
    engine.Quit(); // destroys the scene, the controller with it
    EXPECT_EQ(RenderedWidthScale(), 1.0f);
}

} // namespace

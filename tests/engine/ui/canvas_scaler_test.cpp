// The canvas scaler's modes, and the overlay canvas covering the screen at
// the scale it sets.
#include <gtest/gtest.h>

#include "engine/ui/canvas_scaler.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::ui::CanvasScaler;
using engine::ui::PhysicalUnit;
using engine::ui::ScaleMode;
using engine::ui::ScreenInfo;
using engine::ui::ScreenMatchMode;

class CanvasScalerTest : public ui_test::UiFixture {
protected:
    // The size is captured by value because the callback outlives this call. A test may call this
    // again to change screens midway.
    void UseScreen(int width, int height, float dpi) {
        ui.SetScreenSource([=] { return ScreenInfo{width, height, dpi}; });
    }
    // Adds a component on each call, so a test calls it once and keeps the reference.
    CanvasScaler& Scaler() { return *canvasRect->GetSceneObject().AddComponent<CanvasScaler>(); }
};

TEST_F(CanvasScalerTest, OverlayCanvasCoversTheScreenInUnitsOfTheScale) {
    UseScreen(1280, 720, 96);
    // Set directly, with no scaler involved. The size is in canvas units, 1280 / 2 by 720 / 2,
    // while the world corners stay in screen pixels.
    canvas->SetScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(canvasRect->Size().x, 640.0f);
    EXPECT_FLOAT_EQ(canvasRect->Size().y, 360.0f);
    const auto corners = canvasRect->WorldCorners();
    EXPECT_FLOAT_EQ(corners[0].x, 0.0f);
    EXPECT_FLOAT_EQ(corners[0].y, 0.0f);
    EXPECT_FLOAT_EQ(corners[2].x, 1280.0f);
    EXPECT_FLOAT_EQ(corners[2].y, 720.0f);
}

// One row of the table. The expected scale is for a reference of 1920 by 1080 and a ScaleFactor of
// 1; the weight matters to the matching mode, and the other rows leave it at 0.
struct ScreenSizeCase {
    const char* name;
    int width, height;
    ScreenMatchMode mode;
    float weight;
    float expected;
};

class ScreenSizeTest : public CanvasScalerTest, public ::testing::WithParamInterface<ScreenSizeCase> {};

TEST_P(ScreenSizeTest, ScaleFollowsTheReferenceResolution) {
    const ScreenSizeCase& c = GetParam();
    UseScreen(c.width, c.height, 96);
    CanvasScaler& scaler = Scaler();
    scaler.Mode = ScaleMode::ScaleWithScreenSize;
    scaler.ReferenceResolution = {1920, 1080};
    scaler.MatchMode = c.mode;
    scaler.MatchWeight = c.weight;
    scaler.Apply();
    EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-4f);
    // Changed without calling Apply, so the frame has to pick it up. It multiplies the screen's
    // scale: the 2/3 row becomes 1.0.
    scaler.ScaleFactor = 1.5f;
    RunFrames(1); // the scaler follows its settings every frame
    EXPECT_NEAR(canvas->ScaleFactor(), c.expected * 1.5f, 1e-4f);
}

// Each row compares width / 1920 with height / 1080. At 1920 by 540 these are 1 and 0.5, and
// halfway gives the square root of 1 * 0.5, about 0.707, not the average 0.75. At 3840 by 1080
// they are 2 and 1: Expand takes the smaller, Shrink the larger. The names become test names, so
// they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ScreenSizeTest,
    ::testing::Values(ScreenSizeCase{"smaller_same_shape", 1280, 720, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 2.0f / 3.0f},
                      ScreenSizeCase{"match_width", 1920, 540, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f},
                      ScreenSizeCase{"match_height", 1920, 540, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 0.5f},
                      ScreenSizeCase{"halfway_is_geometric", 1920, 540, ScreenMatchMode::MatchWidthOrHeight, 0.5f,
                                     0.70710678f},
                      ScreenSizeCase{"expand", 3840, 1080, ScreenMatchMode::Expand, 0.0f, 1.0f},
                      ScreenSizeCase{"shrink", 3840, 1080, ScreenMatchMode::Shrink, 0.0f, 2.0f}),
    [](const ::testing::TestParamInfo<ScreenSizeCase>& info) { return std::string(info.param.name); });

TEST_F(CanvasScalerTest, PhysicalSizeUsesTheDensityOrTheFallback) {
    UseScreen(1920, 1080, 144);
    CanvasScaler& scaler = Scaler();
    scaler.Mode = ScaleMode::ConstantPhysicalSize;
    scaler.Unit = PhysicalUnit::Points;
    scaler.Apply();
    // With points as the unit, 144 dots per inch / 72 points per inch is 2. The reference pixels
    // per unit come to 72 * 100 / 96 = 75.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    EXPECT_FLOAT_EQ(canvas->ReferencePixelsPerUnit(), 72.0f * 100.0f / 96.0f);
    // A density of 0 stands for an unknown one, so the fallback is used: 72 / 72 = 1.
    UseScreen(1920, 1080, 0);
    scaler.FallbackScreenDpi = 72;
    scaler.Apply();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
}

TEST_F(CanvasScalerTest, AScaleOfZeroKeepsTheLastGoodOne) {
    CanvasScaler& scaler = Scaler();
    scaler.ScaleFactor = 0.0f;
    // The scaler passes over a zero and leaves the canvas at 1, whereas the canvas's own setter
    // throws on the same value.
    scaler.Apply();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    EXPECT_THROW(canvas->SetScaleFactor(0.0f), engine::ArgumentOutOfRangeError);
}

} // namespace

// The exhibit's scaler on screens of several sizes and densities.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/console/console.hpp"
#include "engine/core/errors.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "game/ui/canvas_scaler_enhanced.hpp"
#include "game/ui/register_screen_types.hpp"

namespace {

using engine::ui::PhysicalUnit;
using engine::ui::ScaleMode;
using engine::ui::ScreenInfo;
using project::ui::CanvasScalerEnhanced;

// As both ends of the clamp range it switches the clamping off.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class CanvasScalerEnhancedTest : public ui_test::UiFixture {
protected:
    CanvasScalerEnhancedTest() { scaler = canvas->GetSceneObject().AddComponent<CanvasScalerEnhanced>(); }

    // The screen is captured by value because the source keeps being asked after this call
    // returns. The frames must run before the factor is read, as the scaler applies a new screen
    // during them.
    float ScaleOn(ScreenInfo screen) {
        ui.SetScreenSource([screen] { return screen; });
        RunFrames();
        return canvas->ScaleFactor();
    }

    CanvasScalerEnhanced* scaler = nullptr;
};

struct PhysicalCase {
    const char* name;
    ScreenInfo screen;
    glm::vec2 clamp;
    PhysicalUnit unit;
    float scale; // the canvas's scale factor
};

// The scale is the density divided by the units in an inch: 72 points, 6 picas, 2.54 centimetres
// or 1 inch. Clamping comes before the fallback. An unknown density is 0; an open range leaves it
// at 0 and the fallback of 120 steps in, but the range 100 to 200 raises it to 100, and the
// fallback isn't used. For the reversed range, 150 is first cut to 100 and then raised to 200.
TEST_F(CanvasScalerEnhancedTest, PhysicalSizeClampsTheDensity) {
    scaler->Mode = ScaleMode::ConstantPhysicalSize;
    scaler->FallbackScreenDpi = 120.0f;
    const PhysicalCase cases[] = {
        {"96 dpi in points", {1920, 1080, 96.0f}, {-kInfinity, kInfinity}, PhysicalUnit::Points, 96.0f / 72.0f},
        {"160 dpi phone in inches", {1280, 720, 160.0f}, {-kInfinity, kInfinity}, PhysicalUnit::Inches, 160.0f},
        {"400 dpi clamped to 200", {3840, 2160, 400.0f}, {100.0f, 200.0f}, PhysicalUnit::Points, 200.0f / 72.0f},
        {"50 dpi raised to 100", {1024, 768, 50.0f}, {100.0f, 200.0f}, PhysicalUnit::Centimeters, 100.0f / 2.54f},
        {"unknown density inside the range: fallback", {1920, 1080, 0.0f}, {-kInfinity, kInfinity},
         PhysicalUnit::Points, 120.0f / 72.0f},
        {"unknown density below the range: the lower bound", {1920, 1080, 0.0f}, {100.0f, 200.0f},
         PhysicalUnit::Points, 100.0f / 72.0f},
        {"a reversed range gives its lower bound", {1920, 1080, 150.0f}, {200.0f, 100.0f}, PhysicalUnit::Picas,
         200.0f / 6.0f},
    };
    for (const PhysicalCase& c : cases) {
        SCOPED_TRACE(c.name);
        scaler->DpiClampRange = c.clamp;
        scaler->Unit = c.unit;
        EXPECT_NEAR(ScaleOn(c.screen), c.scale, 1e-4f);
    }
    // The last case left a reversed range behind, which would turn the 96 dpi below into 200.
    scaler->DpiClampRange = {-kInfinity, kInfinity};
    scaler->Unit = PhysicalUnit::Inches;
    ScaleOn({1920, 1080, 96.0f});
    EXPECT_NEAR(canvas->ReferencePixelsPerUnit(), 1.0f * 100.0f / 96.0f, 1e-5f) << "unit x reference / sprite dpi";
}

TEST_F(CanvasScalerEnhancedTest, ScreenSizeMatchesTheReferenceResolution) {
    scaler->Mode = ScaleMode::ScaleWithScreenSize;
    scaler->ReferenceResolution = {1920.0f, 1080.0f};
    scaler->MatchWeight = 0.5f;
    EXPECT_NEAR(ScaleOn({1920, 1080, 96.0f}), 1.0f, 1e-5f);
    EXPECT_NEAR(ScaleOn({1280, 720, 96.0f}), 2.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(ScaleOn({3840, 2160, 300.0f}), 2.0f, 1e-5f) << "density plays no part";
    // The width ratio is 1 and the height ratio 1200 / 1080 = 1.111. A weight of 0.5 averages
    // their logarithms, which is the square root of the product, about 1.054.
    EXPECT_NEAR(ScaleOn({1920, 1200, 96.0f}), std::sqrt(1200.0f / 1080.0f), 1e-5f) << "16:10, halfway in log";
}

TEST_F(CanvasScalerEnhancedTest, TheConsolesScaleFactorEnlargesTheInterfaceInBothModes) {
    engine::console::Console console;
    project::RegisterScreenCommands(console);
    scaler->ReferenceResolution = {1920.0f, 1080.0f};
    scaler->MatchWeight = 0.5f;
    for (ScaleMode mode : {ScaleMode::ScaleWithScreenSize, ScaleMode::ConstantPhysicalSize}) {
        SCOPED_TRACE(engine::EnumName(mode));
        scaler->Mode = mode;
        // The previous pass left 1.5 here, which would otherwise be part of the plain scale.
        scaler->ScaleFactor = 1.0f;
        const float plain = ScaleOn({1280, 720, 96.0f});
        (void)console.Execute("CanvasScaler.ScaleFactor 1.5");
        // No frame runs between the command and this check, so the command itself has to update
        // the canvas. The ScaleOn below then shows that the ordinary update keeps the factor.
        EXPECT_NEAR(canvas->ScaleFactor(), plain * 1.5f, 1e-5f) << "applied at once";
        EXPECT_EQ(console.Execute("CanvasScaler.ScaleFactor"), "1.5");
        EXPECT_NEAR(ScaleOn({1280, 720, 96.0f}), plain * 1.5f, 1e-5f) << "and kept";
    }
    // Zero, negative and NaN factors are refused before they are stored, so the 1.5 from the last
    // pass of the loop is still there.
    for (const char* bad : {"CanvasScaler.ScaleFactor 0", "CanvasScaler.ScaleFactor -2", "CanvasScaler.ScaleFactor NaN"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW((void)console.Execute(bad), engine::ArgumentError);
        EXPECT_EQ(scaler->ScaleFactor, 1.5f);
    }
    (void)console.Execute("CanvasScaler.OverrideDpi true");
    (void)console.Execute("CanvasScaler.OverrideDpiValue 300");
    EXPECT_TRUE(scaler->OverrideDpi);
    EXPECT_EQ(scaler->OverrideDpiValue, 300.0f);
}

// Each window of the exhibit is a canvas of its own: the console's scale
// reaches every one, hidden ones included, not only the first.
TEST_F(CanvasScalerEnhancedTest, TheConsolesScaleFactorReachesEveryWindow) {
    engine::console::Console console;
    project::RegisterScreenCommands(console);
    std::vector<engine::ui::Canvas*> windows{canvas};
    for (const char* name : {"Feed", "Dialog"}) {
        SceneObject& root = engine.Scenes().ActiveScene().CreateRoot(name);
        root.ReplaceTransform<RectTransform>();
        windows.push_back(root.AddComponent<engine::ui::Canvas>());
        root.AddComponent<CanvasScalerEnhanced>();
    }
    for (engine::ui::Canvas* window : windows) {
        auto* each = window->GetComponent<CanvasScalerEnhanced>();
        each->Mode = ScaleMode::ScaleWithScreenSize;
        each->ReferenceResolution = {1920.0f, 1080.0f};
        each->MatchWeight = 0.5f;
    }
    windows.back()->GetSceneObject().SetActive(false);
    ScaleOn({1920, 1080, 96.0f});

    (void)console.Execute("CanvasScaler.ScaleFactor 1.5");
    windows.back()->GetSceneObject().SetActive(true);
    RunFrames();
    for (engine::ui::Canvas* window : windows) {
        SCOPED_TRACE(window->GetSceneObject().GetName());
        EXPECT_FLOAT_EQ(window->ScaleFactor(), 1.5f);
    }
    EXPECT_EQ(console.Execute("CanvasScaler.ScaleFactor"), "[0] 1.5\n[1] 1.5\n[2] 1.5") << "read from each";
}

} // namespace

/*
 * Checks a timeout graphic put together by hand from a fill image, a cap and a canvas group. No
 * frame is run, so each call must reach the parts at once. Set stores the progress, copies it to
 * the image and turns the cap backwards by that share of a full turn: 0.25 reads back as 360 - 90
 * = 270 degrees.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "game/ui/timeout_graphic.hpp"

namespace {

TEST(TimeoutGraphicTest, FillsTurnsTheCapAndShows) {
    engine::SceneObject root("Timeout");
    auto& fillRect = ui_test::AddRect(root, "Fill", {120.0f, 120.0f});
    auto& capRect = ui_test::AddRect(root, "Cap", {20.0f, 20.0f});
    auto* graphic = root.AddComponent<project::ui::TimeoutGraphic>();
    graphic->FillImage = fillRect.GetSceneObject().AddComponent<engine::ui::Image>();
    graphic->FillCap = &capRect;
    graphic->OpacityGroup = root.AddComponent<engine::ui::CanvasGroup>();

    graphic->Set(0.25f);
    EXPECT_EQ(graphic->Progress, 0.25f);
    EXPECT_EQ(graphic->FillImage->FillAmount, 0.25f);
    EXPECT_NEAR(capRect.LocalEulerAngles().z, 270.0f, 1e-3f);
    graphic->Set(1.0f);
    EXPECT_NEAR(capRect.LocalEulerAngles().z, 0.0f, 1e-3f) << "full: the cap at the start";

    graphic->SetVisibility(false);
    EXPECT_EQ(graphic->OpacityGroup->Alpha, 0.0f);
    graphic->SetVisibility(true);
    EXPECT_EQ(graphic->OpacityGroup->Alpha, 1.0f);

    // With both references cleared, Set must still store the progress.
    graphic->FillImage.Reset();
    graphic->FillCap.Reset();
    graphic->Set(0.5f);
    EXPECT_EQ(graphic->Progress, 0.5f) << "missing parts are skipped";
}

} // namespace

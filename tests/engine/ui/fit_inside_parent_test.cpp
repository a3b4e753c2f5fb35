// Elements that must stay on screen: a centred panel shrinks evenly when the
// screen is too small for it, narrows first when it may, a corner block
// shrinks towards its corner, and each goes back to its own size when there
// is room again.
#include <gtest/gtest.h>

#include "engine/ui/content_fitter.hpp"
#include "engine/ui/fit_inside_parent.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/box_layout_group.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::ui::FitInsideParent;

class FitInsideParentTest : public ui_test::UiFixture {
protected:
    void Resize(int width, int height) {
        ui.SetScreenSource([width, height] { return engine::ui::ScreenInfo{width, height, 96}; });
        canvas->FitToScreen();
        RunFrames(2);
    }
    static engine::ui::Rect Footprint(const RectTransform& rect) {
        const auto corners = rect.WorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    }
    static void ExpectInside(const engine::ui::Rect& inner, float width, float height, float margin) {
        EXPECT_GE(inner.x, margin - 0.01f);
        EXPECT_GE(inner.y, margin - 0.01f);
        EXPECT_LE(inner.x + inner.width, width - margin + 0.01f);
        EXPECT_LE(inner.y + inner.height, height - margin + 0.01f);
    }
};

TEST_F(FitInsideParentTest, ACentredPanelShrinksEvenlyAndComesBack) {
    RectTransform& panel = ui_test::AddRect(canvasRect->GetSceneObject(), "Panel", {1600, 700});
    auto* fit = panel.GetSceneObject().AddComponent<FitInsideParent>();
    fit->Margin = {24, 24, 24, 24};
    RunFrames(2);
    EXPECT_FLOAT_EQ(fit->FittedScale(), 1.0f) << "1920 x 1080 has room";

    Resize(1080, 1920);
    EXPECT_FLOAT_EQ(fit->FittedScale(), (1080.0f - 48.0f) / 1600.0f);
    EXPECT_EQ(panel.LocalScale().x, panel.LocalScale().y) << "evenly";
    ExpectInside(Footprint(panel), 1080, 1920, 24);

    Resize(1920, 1080);
    EXPECT_FLOAT_EQ(panel.LocalScale().x, 1.0f) << "never larger than its own size";
}

TEST_F(FitInsideParentTest, ABlockInACornerShrinksTowardsItsCorner) {
    RectTransform& block = ui_test::AddRect(canvasRect->GetSceneObject(), "Column", {300, 600});
    block.SetAnchorMin({0, 1});
    block.SetAnchorMax({0, 1});
    block.SetPivot({0, 1});
    block.SetAnchoredPosition({48, -300});
    auto* fit = block.GetSceneObject().AddComponent<FitInsideParent>();
    fit->Margin = {48, 48, 48, 48};
    Resize(1280, 720);
    EXPECT_FLOAT_EQ(fit->FittedScale(), (720.0f - 300.0f - 48.0f) / 600.0f);
    const engine::ui::Rect footprint = Footprint(block);
    EXPECT_FLOAT_EQ(footprint.x, 48.0f) << "its corner stays put";
    EXPECT_FLOAT_EQ(footprint.y + footprint.height, 720.0f - 300.0f);
    EXPECT_FLOAT_EQ(footprint.y, 48.0f);
}

TEST_F(FitInsideParentTest, APanelThatMayNarrowWrapsItsTextBeforeItShrinks) {
    RectTransform& panel = ui_test::AddRect(canvasRect->GetSceneObject(), "Panel", {1200, 100});
    panel.GetSceneObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    panel.GetSceneObject().AddComponent<engine::ui::ContentFitter>()->VerticalFit = engine::ui::FitMode::Preferred;
    auto* fit = panel.GetSceneObject().AddComponent<FitInsideParent>();
    fit->Margin = {24, 24, 24, 24};
    fit->MinWidth = 700;
    auto* text = ui_test::AddRect(panel.GetSceneObject(), "Text", {0, 0}).GetSceneObject().AddComponent<engine::ui::Label>();
    for (int i = 0; i < 60; ++i) text->Text += "reef ";
    text->FontSize = 30;
    RunFrames(2);
    const float tall = panel.Size().y;

    Resize(1000, 1600);
    EXPECT_FLOAT_EQ(panel.Size().x, 1000.0f - 48.0f) << "narrowed to the room";
    EXPECT_FLOAT_EQ(fit->FittedScale(), 1.0f) << "and no smaller";
    EXPECT_GT(panel.Size().y, tall) << "the text wrapped onto more lines";

    Resize(600, 1600);
    EXPECT_FLOAT_EQ(panel.Size().x, 700.0f) << "no narrower than MinWidth";
    EXPECT_FLOAT_EQ(fit->FittedScale(), (600.0f - 48.0f) / 700.0f);
    ExpectInside(Footprint(panel), 600, 1600, 24);

    Resize(1920, 1080);
    EXPECT_FLOAT_EQ(panel.Size().x, 1200.0f) << "its own width again";
}

} // namespace

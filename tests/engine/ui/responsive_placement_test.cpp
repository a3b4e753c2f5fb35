// A rectangle placed by its parent's size: the first variant whose limits
// the parent is under wins, its own placement stands when none is, and it
// follows the parent when the screen changes.
#include <gtest/gtest.h>

#include "engine/ui/responsive_placement.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::ui::PlacementVariant;
using engine::ui::ResponsivePlacement;

TEST(PlacementVariantTest, AppliesBelowEveryLimitItStates) {
    struct Case {
        PlacementVariant variant;
        glm::vec2 parent;
        bool applies;
    };
    const Case cases[] = {
        {{}, {1920, 1080}, true},                       // no limits
        {{1888, 0, 0, {}}, {1920, 1080}, false},         // as wide as the limit or wider
        {{1888, 0, 0, {}}, {1610, 1288}, true},
        {{0, 900, 0, {}}, {1280, 720}, true},
        {{0, 0, 1.0f, {}}, {1080, 1920}, true},           // portrait
        {{0, 0, 1.0f, {}}, {1920, 1080}, false},
        {{0, 0, 1.0f, {}}, {100, 0}, false},              // no height: no aspect
        {{2000, 0, 1.0f, {}}, {1500, 1200}, false},       // every limit must hold
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.variant.AppliesTo(c.parent), c.applies) << c.parent.x << " x " << c.parent.y;
}

class ResponsivePlacementTest : public ui_test::UiFixture {
protected:
    void Resize(int width, int height) {
        ui.SetScreenSource([width, height] { return engine::ui::ScreenInfo{width, height, 96}; });
        RunFrames(2);
    }
};

TEST_F(ResponsivePlacementTest, TheFirstVariantThatAppliesPlacesTheRectangleAndFollowsTheScreen) {
    RectTransform& column = ui_test::AddRect(canvasRect->GetSceneObject(), "Feed", {520, -96});
    column.SetAnchorMin({1, 0});
    column.SetAnchorMax({1, 1});
    column.SetAnchoredPosition({-300, 0});
    auto* placement = column.GetSceneObject().AddComponent<ResponsivePlacement>();
    PlacementVariant portrait{0, 0, 1.0f, {{1, 0.3f}, {1, 1}, {0.5f, 0.5f}, {-300, -346}, {520, -740}}};
    PlacementVariant narrow{1888, 0, 0, {{1, 0.5f}, {1, 1}, {0.5f, 0.5f}, {-300, 0}, {520, -96}}};
    placement->Variants = {portrait, narrow};
    RunFrames(2);
    EXPECT_EQ(placement->ActiveVariant(), -1) << "1920 wide: its own placement";
    EXPECT_FLOAT_EQ(column.Size().y, 1080.0f - 96.0f);

    Resize(1610, 1288);
    EXPECT_EQ(placement->ActiveVariant(), 1);
    EXPECT_FLOAT_EQ(column.Size().y, 1288.0f * 0.5f - 96.0f);

    Resize(1080, 1920);
    EXPECT_EQ(placement->ActiveVariant(), 0) << "the first that applies, though the second would too";
    EXPECT_FLOAT_EQ(column.Size().y, 1920.0f * 0.7f - 740.0f);

    Resize(1920, 1080);
    EXPECT_EQ(placement->ActiveVariant(), -1);
    EXPECT_EQ(column.AnchorMin(), glm::vec2(1, 0)) << "back to its own";
    EXPECT_FLOAT_EQ(column.Size().y, 1080.0f - 96.0f);
}

} // namespace

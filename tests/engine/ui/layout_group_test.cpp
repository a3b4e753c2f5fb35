// Layout groups with layout elements: sizes and places against known
// values, rebuilds when anything they lay out changes, nested groups and
// fitters.
#include <gtest/gtest.h>

#include "engine/ui/aspect_ratio_fitter.hpp"
#include "engine/ui/box_layout_group.hpp"
#include "engine/ui/content_fitter.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_query.hpp"
#include "engine/ui/layout_rebuild.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::ui::AspectMode;
using engine::ui::AspectRatioFitter;
using engine::ui::Axis;
using engine::ui::BoxAlignment;
using engine::ui::ContentFitter;
using engine::ui::FitMode;
using engine::ui::HorizontalLayoutGroup;
using engine::ui::LayoutElement;
using engine::ui::RectTransform;
using engine::ui::VerticalLayoutGroup;

// The upper-left corner of `rect` in its parent's space, and its size.
struct Box {
    // Y points up, so the further down a child sits, the smaller its top is.
    float left, top, width, height;
};
Box BoxOf(const RectTransform& rect) {
    const glm::vec2 local(rect.LocalPosition());
    // GetRect gives the lower-left corner relative to the pivot, so the height is added to reach
    // the top. A 40 by 20 child with its pivot in the middle, placed at (40, 0), has its left at
    // 40 - 20 = 20 and its top at 0 - 10 + 20 = 10.
    return {local.x + rect.GetRect().x, local.y + rect.GetRect().y + rect.GetRect().height, rect.Size().x, rect.Size().y};
}
void ExpectBox(const RectTransform& rect, Box expected) {
    const Box b = BoxOf(rect);
    // The name tells the children apart when a check fails, since all of them are compared here.
    EXPECT_NEAR(b.left, expected.left, 1e-3f) << rect.GetName();
    EXPECT_NEAR(b.top, expected.top, 1e-3f) << rect.GetName();
    EXPECT_NEAR(b.width, expected.width, 1e-3f) << rect.GetName();
    EXPECT_NEAR(b.height, expected.height, 1e-3f) << rect.GetName();
}

class LayoutGroupTest : public ui_test::UiFixture {
protected:
    RectTransform& Panel(glm::vec2 size) { return ui_test::AddRect(canvasRect->GetSceneObject(), "Panel", size); }
    // Tests pass -1 for an axis on which the element should state no preference. The starting size
    // of 10 by 10 differs from the sizes the layouts give, so a child that was not laid out stands
    // out.
    LayoutElement& Element(RectTransform& parent, const std::string& name, float preferredWidth, float preferredHeight) {
        RectTransform& rect = ui_test::AddRect(parent.GetSceneObject(), name, {10, 10});
        auto& element = *rect.GetSceneObject().AddComponent<LayoutElement>();
        element.PreferredWidth = preferredWidth;
        element.PreferredHeight = preferredHeight;
        return element;
    }
    static RectTransform& RectOf(const engine::Component& c) { return *engine::ui::RectOf(c.GetSceneObject()); }
};

TEST_F(LayoutGroupTest, AColumnStacksItsChildrenAndSharesTheRest) {
    RectTransform& panel = Panel({400, 300}); // upper-left corner (-200, 150)
    auto& group = *panel.GetSceneObject().AddComponent<VerticalLayoutGroup>();
    group.Padding = {10, 10, 10, 10};
    group.Spacing = 5;
    // Spare height then goes to flexible children alone, which is why A keeps its 50.
    group.ShareSpareHeight = false;
    LayoutElement& a = Element(panel, "A", -1, 50);
    LayoutElement& b = Element(panel, "B", -1, 100);
    b.FlexibleHeight = 1;
    LayoutElement& ignored = Element(panel, "Ignored", 30, 30);
    ignored.IgnoreLayout = true;
    RunFrames(1);

    // 280 inside the padding; 50 + 5 + 100 preferred, B flexible takes the 125 left.
    ExpectBox(RectOf(a), {-190, 140, 380, 50});
    // B starts below A and the spacing, at 140 - 50 - 5 = 85, and is 100 + 125 high. That ends it
    // at -140, just above the bottom padding.
    ExpectBox(RectOf(b), {-190, 85, 380, 225});
    EXPECT_FLOAT_EQ(RectOf(ignored).Size().x, 10.0f) << "left alone";
    // 10 + 50 + 5 + 100 + 10. The ignored child adds neither its height nor another gap.
    EXPECT_FLOAT_EQ(group.PreferredSize(Axis::Vertical), 175.0f);
}

TEST_F(LayoutGroupTest, ARowGrowsFromMinimumToPreferredThenByFlexibleShares) {
    RectTransform& panel = Panel({275, 100});
    auto& group = *panel.GetSceneObject().AddComponent<HorizontalLayoutGroup>();
    group.ShareSpareWidth = false;
    LayoutElement& a = Element(panel, "A", 100, -1);
    a.MinWidth = 50;
    LayoutElement& b = Element(panel, "B", 300, -1);
    b.MinWidth = 100;
    b.FlexibleWidth = 2;
    LayoutElement& c = Element(panel, "C", 0, -1);
    c.FlexibleWidth = 1;

    // Mins 150, preferreds 400: at 275 everyone is halfway.
    RunFrames(1);
    // The panel has 125 more than the minimums, half of the 250 between minimum and preferred. A
    // gets 50 + 25 and B gets 100 + 100, while C has both at zero and gets nothing, since flexible
    // shares begin past the preferred sizes.
    EXPECT_NEAR(RectOf(a).Size().x, 75.0f, 1e-3f);
    EXPECT_NEAR(RectOf(b).Size().x, 200.0f, 1e-3f);
    EXPECT_NEAR(RectOf(c).Size().x, 0.0f, 1e-3f);
    // The row starts at the panel's left edge, half of 275 from the middle, and B follows A's 75.
    EXPECT_NEAR(BoxOf(RectOf(b)).left, -137.5f + 75.0f, 1e-3f);

    // At 700 the 300 past the preferred sizes go 2 : 1 to the flexible ones.
    panel.SetSizeDelta({700, 100});
    RunFrames(1);
    EXPECT_NEAR(RectOf(a).Size().x, 100.0f, 1e-3f);
    // B takes two thirds of the spare 300 on top of its 300, and C takes the remaining 100. A has
    // no flexible width and stops at its preferred 100.
    EXPECT_NEAR(RectOf(b).Size().x, 500.0f, 1e-3f);
    EXPECT_NEAR(RectOf(c).Size().x, 100.0f, 1e-3f);
    EXPECT_NEAR(RectOf(a).Size().y, 100.0f, 1e-3f) << "forced to fill the height";
}

TEST_F(LayoutGroupTest, UncontrolledChildrenKeepTheirSizeAndFollowTheAlignment) {
    RectTransform& panel = Panel({300, 100});
    auto& group = *panel.GetSceneObject().AddComponent<HorizontalLayoutGroup>();
    // With sizing off the group places the children but does not resize them.
    group.SizeChildWidths = group.SizeChildHeights = false;
    group.ShareSpareWidth = group.ShareSpareHeight = false;
    group.ContentAlignment = BoxAlignment::MiddleCenter;
    group.Spacing = 20;
    RectTransform& a = ui_test::AddRect(panel.GetSceneObject(), "A", {40, 20});
    RectTransform& b = ui_test::AddRect(panel.GetSceneObject(), "B", {60, 60});
    // B is the later child, so reversing the order puts it first from the left.
    group.ReverseOrder = true;
    RunFrames(1);
    // 60 + 20 + 40 = 120 centred in 300: B from -60, then A from 20.
    ExpectBox(b, {-60, 30, 60, 60});
    // Across the row the children are centred one by one: B is 60 high and has its top at 30, A is
    // 20 high and has its top at 10.
    ExpectBox(a, {20, 10, 40, 20});
}

TEST_F(LayoutGroupTest, ChangesToWhatIsLaidOutAreTakenUpByTheNextFrame) {
    RectTransform& panel = Panel({200, 400});
    auto& group = *panel.GetSceneObject().AddComponent<VerticalLayoutGroup>();
    group.ShareSpareHeight = false;
    LayoutElement& a = Element(panel, "A", -1, 50);
    LayoutElement& b = Element(panel, "B", -1, 50);
    RunFrames(1);
    // The panel's top is at 200, and A takes the first 50 below it.
    EXPECT_NEAR(BoxOf(RectOf(b)).top, 150.0f, 1e-3f);

    // No setter runs here to announce the change, so the layout has to notice the new value by
    // itself.
    a.PreferredHeight = 80; // a field written directly
    RunFrames(1);
    EXPECT_NEAR(BoxOf(RectOf(b)).top, 120.0f, 1e-3f);

    a.GetSceneObject().SetActive(false);
    RunFrames(1);
    EXPECT_NEAR(BoxOf(RectOf(b)).top, 200.0f, 1e-3f) << "an inactive child takes no room";

    LayoutElement& c = Element(panel, "C", -1, 30);
    // C was added last. Moving it to the front changes the order alone, and the layout must follow
    // that as well. A is still inactive, so B starts right below C's 30.
    RectOf(c).GetSceneObject().GetTransform().SetAsFirstSibling();
    RunFrames(1);
    EXPECT_NEAR(BoxOf(RectOf(b)).top, 170.0f, 1e-3f) << "a new first child pushes the others down";
}

TEST_F(LayoutGroupTest, RequestedRebuildsRunInTheFramesLayoutPassAndForcedOnesAtOnce) {
    RectTransform& panel = Panel({200, 400});
    panel.GetSceneObject().AddComponent<VerticalLayoutGroup>()->ShareSpareHeight = false;
    // Settles the empty panel first, so that what follows is due to the request.
    RunFrames(1);
    LayoutElement& a = Element(panel, "A", -1, 50);
    engine::ui::RequestLayoutRebuild(RectOf(a));
    // A request is queued and changes nothing yet, so several in a row need not lay out several
    // times. Code that reads sizes straight after one still sees the old ones.
    EXPECT_NEAR(RectOf(a).Size().y, 10.0f, 1e-3f) << "not yet";
    ui.RunLayoutPass();
    EXPECT_NEAR(RectOf(a).Size().y, 50.0f, 1e-3f);

    a.PreferredHeight = 70;
    // Lays out the panel on the spot, for callers that need the new sizes at once.
    engine::ui::RebuildLayoutNow(panel);
    EXPECT_NEAR(RectOf(a).Size().y, 70.0f, 1e-3f);
}

TEST_F(LayoutGroupTest, NestedGroupsAndAFitterGrowTogether) {
    RectTransform& outer = Panel({300, 10});
    auto& column = *outer.GetSceneObject().AddComponent<VerticalLayoutGroup>();
    // Left, right, top, bottom: 5 above and 5 below the children.
    column.Padding = {0, 0, 5, 5};
    column.ShareSpareHeight = false;
    outer.GetSceneObject().AddComponent<ContentFitter>()->VerticalFit = FitMode::Preferred;
    RectTransform& row = ui_test::AddRect(outer.GetSceneObject(), "Row", {10, 10});
    row.GetSceneObject().AddComponent<HorizontalLayoutGroup>();
    // The row prefers the height of its tallest child, so this one decides it and the 20 of the
    // other does not count.
    LayoutElement& tall = Element(row, "Tall", 50, 40);
    Element(row, "Short", 50, 20);
    Element(outer, "Footer", -1, 30);
    RunFrames(1);
    // Sizes travel upwards: the row reports 40 to the column, the column adds the footer and
    // padding, and the fitter gives the panel the resulting 80.
    EXPECT_NEAR(outer.Size().y, 5 + 40 + 30 + 5, 1e-3f);
    EXPECT_NEAR(row.Size().y, 40.0f, 1e-3f);

    tall.PreferredHeight = 100; // deep inside: the whole chain is laid out again
    RunFrames(1);
    EXPECT_NEAR(outer.Size().y, 5 + 100 + 30 + 5, 1e-3f);
    // The panel is now 140 high with its top at 70. Below that come 5 of padding and the row's
    // 100, which puts the footer's top at -35.
    EXPECT_NEAR(BoxOf(*engine::ui::RectOf(*outer.GetSceneObject().Find("Footer"))).top, outer.Size().y / 2 - 105, 1e-3f);
}

TEST_F(LayoutGroupTest, AspectRatioFitterModes) {
    RectTransform& frame = Panel({400, 100});
    RectTransform& picture = ui_test::AddRect(frame.GetSceneObject(), "Picture", {50, 50});
    auto& fitter = *picture.GetSceneObject().AddComponent<AspectRatioFitter>();
    fitter.AspectRatio = 2.0f;
    fitter.Mode = AspectMode::FitInside;
    RunFrames(1);
    // At 2 : 1 the frame's height of 100 is the limit. Filling the width would need a height of
    // 200.
    EXPECT_NEAR(picture.Size().x, 200.0f, 1e-3f);
    EXPECT_NEAR(picture.Size().y, 100.0f, 1e-3f);
    fitter.Mode = AspectMode::CoverParent;
    RunFrames(1);
    // Covering needs the larger of the two fits: 200 by 100 would leave the sides open, so the
    // width decides and the picture reaches past the frame above and below.
    EXPECT_NEAR(picture.Size().x, 400.0f, 1e-3f);
    EXPECT_NEAR(picture.Size().y, 200.0f, 1e-3f);
    frame.SetSizeDelta({400, 400});
    RunFrames(1);
    // The frame is now square, so its height of 400 decides and asks for twice that in width.
    EXPECT_NEAR(picture.Size().x, 800.0f, 1e-3f) << "follows the parent";
    fitter.Mode = AspectMode::HeightFromWidth;
    // With both anchors on one point the size delta is the size itself, which makes the width
    // exactly 90 and the height 90 / 2.
    picture.SetAnchorMin({0.5f, 0.5f});
    picture.SetAnchorMax({0.5f, 0.5f});
    picture.SetSizeDelta({90, 10});
    RunFrames(1);
    EXPECT_NEAR(picture.Size().y, 45.0f, 1e-3f);
}

} // namespace

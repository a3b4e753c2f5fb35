// Rectangle transforms: the rectangle and position that anchors, pivot,
// anchored position and size give, and which of them a change keeps.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::ui::Rect;
using engine::ui::RectEdge;
using engine::ui::RectTransform;
using ui_test::AddRect;

// Checks the arithmetic that turns anchors, pivot, anchored position and size into a rectangle and
// a local position, and what stays fixed when one of them changes. The tests hang children under a
// parent of 400 x 200 whose pivot is its middle, so its edges lie at x -200 and 200 and y -100 and
// 100, and expected numbers can be worked out from those. A table covers plain placement; the
// other tests place a rectangle, change one thing and read the results back without running a
// frame. This helper compares both axes to within 0.001 and labels a failure with what was
// measured.
void ExpectVec2(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class RectTransformTest : public ::testing::Test {
protected:
    RectTransformTest() {
        engine::SceneObject& root = engine.Scenes().ActiveScene().CreateRoot("Parent");
        // The pointer comes from the replacement, since the transform the root was created with is
        // no longer the object's own.
        parent = &root.ReplaceTransform<RectTransform>();
        parent->SetSizeDelta({400.0f, 200.0f}); // rect (-200, -100) .. (200, 100)
    }
    engine::Engine engine;
    // Not owned: it points into the engine's scene and is good only while engine lives.
    RectTransform* parent = nullptr;
};

// Rows fill this by position, and five neighbouring fields share one type, so changing their order
// would swap inputs without a compile error.
struct Placement {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect rect;        // expected, relative to the pivot
    glm::vec2 local;  // expected local x, y
};

// WithParamInterface adds only the parameter, because RectTransformTest already brings in the Test
// base. Every row gets a fresh engine and parent.
class PlacementTest : public RectTransformTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(PlacementTest, RectAndPositionFollowAnchorsAndPivot) {
    const Placement& p = GetParam();
    RectTransform& child = AddRect(parent->GetSceneObject(), "Child", p.sizeDelta);
    child.SetAnchorMin(p.anchorMin);
    child.SetAnchorMax(p.anchorMax);
    child.SetPivot(p.pivot);
    // Set last, after anchors and pivot, so the expected local position does not hang on what
    // those setters keep.
    child.SetAnchoredPosition(p.anchoredPosition);
    const Rect r = child.GetRect();
    EXPECT_NEAR(r.x, p.rect.x, 1e-3f);
    EXPECT_NEAR(r.y, p.rect.y, 1e-3f);
    EXPECT_NEAR(r.width, p.rect.width, 1e-3f);
    EXPECT_NEAR(r.height, p.rect.height, 1e-3f);
    ExpectVec2(glm::vec2(child.LocalPosition()), p.local, "local position");
    ExpectVec2(child.AnchoredPosition(), p.anchoredPosition, "anchored position read back");
}

// The local position is the anchor point plus the anchored position. For bottom_right_corner the
// anchor is (200, -100), and adding (-5, 5) gives (195, -95). Where anchors are apart, the size is
// their span plus the size delta: stretched_with_margin gives 400 - 20 = 380 by 200 - 10 = 190.
// The rectangle starts at minus pivot times size, here -190 and -95.
INSTANTIATE_TEST_SUITE_P(
    Table, PlacementTest,
    ::testing::Values(
        Placement{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {-50, -25, 100, 50}, {10, 20}},
        Placement{"stretched_with_margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {-190, -95, 380, 190}, {0, 0}},
        Placement{"top_left_corner", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {10, -10}, {0, -50, 100, 50}, {-190, 90}},
        Placement{"bottom_right_corner", {1, 0}, {1, 0}, {1, 0}, {60, 40}, {-5, 5}, {-60, 0, 60, 40}, {195, -95}},
        Placement{"top_band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}, {-200, -30, 400, 30}, {0, 100}},
        Placement{"stretch_with_offset_pivot", {0.25f, 0}, {0.75f, 1}, {0, 0}, {0, 0}, {5, 0}, {0, 0, 200, 200}, {-95, -100}}),
    [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

TEST_F(RectTransformTest, WorldCornersFollowTheParentsPlacement) {
    parent->SetLocalPosition({1000.0f, 500.0f, 0.0f});
    parent->SetLocalScale({2.0f, 2.0f, 1.0f});
    RectTransform& child = AddRect(parent->GetSceneObject(), "Child", {100, 50}, {10, 0});
    // Corner 0 is the lower-left and corner 2 the upper-right. The parent's scale applies to the
    // child's offset as well as its size: x runs from 1000 + 2 * -40 = 920 to 1000 + 2 * 60 =
    // 1120.
    const auto corners = child.WorldCorners();
    ExpectVec2(glm::vec2(corners[0]), {1000 + 2 * (10 - 50), 500 - 2 * 25}, "lower-left");
    ExpectVec2(glm::vec2(corners[2]), {1000 + 2 * (10 + 50), 500 + 2 * 25}, "upper-right");
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform& child = AddRect(parent->GetSceneObject(), "Child", {100, 50});
    child.SetAnchorMin({0, 0});
    child.SetAnchorMax({0, 0});
    // The anchor is the parent's lower-left corner, (-200, -100), so the anchored position must
    // come out as (-150 + 200, -60 + 100) = (50, 40). Depth has no anchor and passes through
    // unchanged.
    child.SetLocalPosition({-150.0f, -60.0f, 7.0f});
    ExpectVec2(child.AnchoredPosition(), {50, 40}, "after a local move");
    EXPECT_FLOAT_EQ(child.AnchoredPosition3D().z, 7.0f);
    child.SetPosition({0.0f, 0.0f, 7.0f}); // the world origin is the parent's pivot
    ExpectVec2(child.AnchoredPosition(), {200, 100}, "after a world move");
}

TEST_F(RectTransformTest, ResizingTheParentKeepsAnchoredPositionsAndStretches) {
    RectTransform& corner = AddRect(parent->GetSceneObject(), "Corner", {40, 40}, {-10, -10});
    corner.SetAnchorMin({1, 1});
    corner.SetAnchorMax({1, 1});
    corner.SetPivot({1, 1});
    RectTransform& fill = AddRect(parent->GetSceneObject(), "Fill", {-20, -20});
    fill.SetAnchorMin({0, 0});
    fill.SetAnchorMax({1, 1});
    // With anchors on the parent's corners, a zero size delta means exactly the parent's size, so
    // this one shows whether a resize travels two levels down.
    RectTransform& grandchild = AddRect(fill.GetSceneObject(), "Inner", {0, 0});
    grandchild.SetAnchorMin({0, 0});
    grandchild.SetAnchorMax({1, 1});

    // The upper-right corner moves to (300, 150), and the corner child sits 10 inside it on both
    // axes. Fill becomes 600 - 20 by 300 - 20.
    parent->SetSizeDelta({600.0f, 300.0f});
    ExpectVec2(glm::vec2(corner.LocalPosition()), {290, 140}, "corner follows its anchor");
    ExpectVec2(corner.AnchoredPosition(), {-10, -10}, "anchored position kept");
    ExpectVec2(fill.Size(), {580, 280}, "stretched child");
    ExpectVec2(grandchild.Size(), {580, 280}, "and the one below it");
}

TEST_F(RectTransformTest, ChangingThePivotWithoutMovingOnScreen) {
    // The decision buttons' pivot change: set the pivot, then take back the shift.
    RectTransform& button = AddRect(parent->GetSceneObject(), "Button", {100, 50});
    // Starting from a corner pivot makes the later shift non-zero on both axes.
    button.SetPivot({0, 0});
    const auto before = button.WorldCorners();
    const glm::vec2 oldPivot = button.Pivot();
    const glm::vec2 newPivot{0.5f, 0.5f};
    // Here (0 - 0.5) * (100, 50) gives (-50, -25), which is how far the rectangle slides when its
    // pivot changes and its local position does not. Subtracting it moves the button back by (50,
    // 25).
    const glm::vec2 d = (oldPivot - newPivot) * button.Size();
    button.SetPivot(newPivot);
    const glm::vec3 local = button.LocalPosition();
    button.SetLocalPosition(local - glm::vec3(d, 0.0f));
    const auto after = button.WorldCorners();
    for (int i = 0; i < 4; ++i) ExpectVec2(glm::vec2(after[i]), glm::vec2(before[i]), "corner stays on screen");
    ExpectVec2(glm::vec2(button.LocalPosition()) - glm::vec2(local), {50, 25}, "local shift");
}

TEST_F(RectTransformTest, ReparentingKeepsAnchoredOrWorldPlacement) {
    engine::SceneObject& otherObject = engine.Scenes().ActiveScene().CreateRoot("Other");
    RectTransform& other = otherObject.ReplaceTransform<RectTransform>();
    other.SetSizeDelta({100.0f, 100.0f});
    other.SetLocalPosition({500.0f, 0.0f, 0.0f});

    RectTransform& a = AddRect(parent->GetSceneObject(), "A", {20, 20}, {5, 5});
    a.SetAnchorMin({0, 0});
    a.SetAnchorMax({0, 0});
    // With false the anchored position is kept and the local one worked out again: the new
    // parent's lower-left corner is (-50, -50), and adding (5, 5) gives (-45, -45).
    a.SetParent(&other, false);
    ExpectVec2(a.AnchoredPosition(), {5, 5}, "anchored kept");
    ExpectVec2(glm::vec2(a.LocalPosition()), {-45, -45}, "placed from the new parent's corner");

    RectTransform& b = AddRect(parent->GetSceneObject(), "B", {20, 20}, {5, 5});
    const glm::vec3 world = b.Position();
    // With true the world position wins, so the local one has to change: x goes from 5 to 5 - 500
    // = -495.
    b.SetParent(&other, true);
    ExpectVec2(glm::vec2(b.Position()), glm::vec2(world), "world kept");
}

TEST_F(RectTransformTest, CopiesKeepTheirAnchoredLayoutUnderANewParent) {
    RectTransform& original = AddRect(parent->GetSceneObject(), "Original", {30, 30}, {12, -8});
    original.SetAnchorMin({0, 1});
    original.SetAnchorMax({0, 1});
    engine::SceneObject& holderObject = engine.Scenes().ActiveScene().CreateRoot("Holder");
    RectTransform& holder = holderObject.ReplaceTransform<RectTransform>();
    // A size unlike the first parent's tells a fresh layout from a copied local position, which
    // would be (-188, 92) instead of (-13, 17).
    holder.SetSizeDelta({50.0f, 50.0f});

    engine::SceneObject& copy = engine::Instantiate(original.GetSceneObject(), &holder);
    // The cast relies on the copy having the same kind of transform as its original.
    auto& rect = static_cast<RectTransform&>(copy.GetTransform());
    ExpectVec2(rect.AnchoredPosition(), {12, -8}, "anchored position copied");
    ExpectVec2(glm::vec2(rect.LocalPosition()), {-25 + 12, 25 - 8}, "placed in the new parent");
    ExpectVec2(rect.Size(), {30, 30}, "size copied");
}

TEST_F(RectTransformTest, OffsetsAndEdgeInsets) {
    RectTransform& child = AddRect(parent->GetSceneObject(), "Child", {0, 0});
    child.SetAnchorMin({0, 0});
    child.SetAnchorMax({1, 1});
    // The offsets are measured from the matching anchors, so those of the upper corner are
    // negative to go inwards. Width is 400 - 10 - 30 = 360 and height 200 - 20 - 40 = 140.
    child.SetMinCornerOffset({10, 20});
    child.SetMaxCornerOffset({-30, -40});
    ExpectVec2(child.Size(), {360, 140}, "inset on all sides");
    ExpectVec2(glm::vec2(child.LocalPosition()) + child.GetRect().Min(), {-190, -80}, "lower-left corner");

    // The rectangle ends up between y 35 and 85. The 50 is the resulting height, whatever size the
    // vertical anchors gave before.
    child.PlaceAtParentEdge(RectEdge::Top, 15, 50);
    EXPECT_NEAR(child.Size().y, 50, 1e-3f);
    EXPECT_NEAR(child.LocalPosition().y + child.GetRect().Max().y, 100 - 15, 1e-3f) << "15 below the top edge";
    EXPECT_NEAR(child.Size().x, 360, 1e-3f) << "the other axis is untouched";
}

} // namespace

namespace {

TEST_F(RectTransformTest, FieldsWrittenAsDataTakeEffectOnRefresh) {
    // The console and loaders write described fields directly.
    RectTransform& child = AddRect(parent->GetSceneObject(), "Child", {10, 10});
    child.SetAnchorMin({0, 0});
    child.SetAnchorMax({1, 1});
    const engine::TypeInfo& type = engine::TypeOf<RectTransform>();
    const engine::FieldInfo* sizeDelta = type.FindField("SizeDelta");
    // Stops here on a missing field, because the pointer is followed next.
    ASSERT_NE(sizeDelta, nullptr);
    *static_cast<glm::vec2*>(sizeDelta->address(type.FromObject(&child))) = {-100, -50};
    *static_cast<glm::vec2*>(type.FindField("SizeDelta")->address(type.FromObject(parent))) = {200, 100};
    // Writing through the address bypasses the setters, so nothing is laid out again until this
    // call. One refresh of the parent must also pick up the child's own changed field: 200 - 100
    // by 100 - 50.
    parent->Refresh();
    ExpectVec2(parent->Size(), {200, 100}, "the parent");
    ExpectVec2(child.Size(), {100, 50}, "and below it");
}

} // namespace

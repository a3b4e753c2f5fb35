// Pointer hits on overlay canvases: topmost first, through what does not
// block, inside turned and scaled rectangles.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raycast.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::ui::Image;
using engine::ui::RaycastHit;

// Finds which graphics lie under a screen point, and in what order, on small canvases of
// overlapping images. The tests build their images through Panel, send a point to NamesAt, which
// runs RaycastAll over the fixture's interface system, and compare the whole list of names, so
// order counts as much as membership. Points are given as offsets from center. No frame runs
// between a change and the query after it, so a query has to see new settings at once.
class RaycastTest : public ui_test::UiFixture {
protected:
    Image& Panel(SceneObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position) {
        RectTransform& rect = ui_test::AddRect(parent, name, size, position);
        return *rect.GetSceneObject().AddComponent<Image>();
    }
    std::vector<std::string> NamesAt(glm::vec2 point) {
        std::vector<RaycastHit> hits;
        engine::ui::RaycastAll(ui, point, hits);
        std::vector<std::string> names;
        for (const RaycastHit& h : hits) names.push_back(h.graphic->GetName());
        return names;
    }
    // The screen centre is the canvas's origin.
    const glm::vec2 center{960.0f, 540.0f};
};

TEST_F(RaycastTest, LaterSiblingsAndChildrenAreOnTop) {
    Image& back = Panel(canvasRect->GetSceneObject(), "Back", {400, 400}, {0, 0});
    Panel(back.GetSceneObject(), "Child", {100, 100}, {0, 0});
    Panel(canvasRect->GetSceneObject(), "Front", {200, 200}, {150, 0});
    EXPECT_EQ(NamesAt(center), (std::vector<std::string>{"Child", "Back"}));
    // Back spans x -200 to 200 and Front 50 to 250, so 100 lies in both, while Child ends at 50
    // and drops out.
    EXPECT_EQ(NamesAt(center + glm::vec2(100, 0)), (std::vector<std::string>{"Front", "Back"}));
    EXPECT_TRUE(NamesAt(center + glm::vec2(500, 0)).empty());
}

TEST_F(RaycastTest, WhatDoesNotBlockLetsHitsThrough) {
    Panel(canvasRect->GetSceneObject(), "Back", {400, 400}, {0, 0});
    Image& decoration = Panel(canvasRect->GetSceneObject(), "Decoration", {400, 400}, {0, 0});
    // The four rectangles coincide, so a name missing from the list was let through by its own
    // setting and not by its place.
    decoration.RaycastTarget = false;
    Image& grouped = Panel(canvasRect->GetSceneObject(), "Grouped", {400, 400}, {0, 0});
    auto* group = grouped.GetSceneObject().AddComponent<engine::ui::CanvasGroup>();
    group->BlocksRaycasts = false;
    Image& hidden = Panel(canvasRect->GetSceneObject(), "Hidden", {400, 400}, {0, 0});
    hidden.GetSceneObject().SetActive(false);
    EXPECT_EQ(NamesAt(center), (std::vector<std::string>{"Back"}));
    group->Alpha = 0.0f;
    group->BlocksRaycasts = true;
    EXPECT_EQ(NamesAt(center), (std::vector<std::string>{"Grouped", "Back"})) << "opacity alone does not stop hits";
}

TEST_F(RaycastTest, TurnedAndScaledRectanglesAreTestedInTheirOwnPlane) {
    Image& bar = Panel(canvasRect->GetSceneObject(), "Bar", {200, 20}, {0, 0});
    bar.GetTransform().SetLocalEulerAngles({0, 0, 90});
    // Turned by 90 degrees, the 200 x 20 bar reaches 100 up but only 10 sideways, so the two
    // points swap their results.
    EXPECT_EQ(NamesAt(center + glm::vec2(0, 90)), (std::vector<std::string>{"Bar"}));
    EXPECT_TRUE(NamesAt(center + glm::vec2(90, 0)).empty());
    bar.GetTransform().SetLocalEulerAngles({0, 0, 0});
    bar.GetTransform().SetLocalScale({2, 1, 1});
    // The half width of 100 doubles to 200, which takes in 190.
    EXPECT_EQ(NamesAt(center + glm::vec2(190, 0)), (std::vector<std::string>{"Bar"}));
}

TEST_F(RaycastTest, CanvasesSortByTheirOrder) {
    SceneObject& overlayObject = engine.Scenes().ActiveScene().CreateRoot("Overlay");
    overlayObject.ReplaceTransform<RectTransform>();
    auto* overlay = overlayObject.AddComponent<engine::ui::Canvas>();
    overlay->SortOrder = 5;
    Panel(overlayObject, "OnTop", {100, 100}, {0, 0});
    Panel(canvasRect->GetSceneObject(), "Below", {100, 100}, {0, 0});
    EXPECT_EQ(NamesAt(center), (std::vector<std::string>{"OnTop", "Below"}));
    // Moving from 5 to -1 passes the fixture's canvas at 0, so the list turns round.
    overlay->SortOrder = -1;
    EXPECT_EQ(NamesAt(center), (std::vector<std::string>{"Below", "OnTop"}));
}

} // namespace

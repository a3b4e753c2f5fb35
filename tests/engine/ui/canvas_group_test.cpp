// Canvas groups: nested groups multiply their opacity and combine their
// input switches, up to a group that ignores its parents.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::ui::CanvasGroup;

// Builds the chain canvas, Outer, Middle, Leaf, with groups on Outer and Middle only. The leaf has
// none, so what is asked about it must come from its ancestors.
class CanvasGroupTest : public ui_test::UiFixture {
protected:
    CanvasGroupTest() {
        outerObject = &ui_test::AddRect(canvasRect->GetSceneObject(), "Outer", {100, 100}).GetSceneObject();
        middleObject = &ui_test::AddRect(*outerObject, "Middle", {100, 100}).GetSceneObject();
        leaf = &ui_test::AddRect(*middleObject, "Leaf", {100, 100}).GetSceneObject();
        outer = outerObject->AddComponent<CanvasGroup>();
        middle = middleObject->AddComponent<CanvasGroup>();
    }
    SceneObject* outerObject = nullptr;
    SceneObject* middleObject = nullptr;
    SceneObject* leaf = nullptr;
    CanvasGroup* outer = nullptr;
    CanvasGroup* middle = nullptr;
};

TEST_F(CanvasGroupTest, NestedGroupsMultiplyAndCombine) {
    outer->Alpha = 0.5f;
    middle->Alpha = 0.4f;
    // 0.5 times 0.4 is 0.2. Asked at Outer, the answer is 0.5, since a group further down does not
    // count for its parent.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.2f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*outerObject), 0.5f);

    EXPECT_TRUE(CanvasGroup::AllowsInteraction(*leaf));
    outer->Interactable = false;
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(*leaf)) << "an outer group switches off everything below";
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(*leaf)) << "the switches are independent";
    // Outer still blocks raycasts, so the leaf's answer comes from Middle alone and Outer's own
    // stays true.
    middle->BlocksRaycasts = false;
    EXPECT_FALSE(CanvasGroup::AllowsRaycasts(*leaf));
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(*outerObject));
}

TEST_F(CanvasGroupTest, IgnoringParentsAndDisabledGroups) {
    outer->Alpha = 0.5f;
    outer->Interactable = false;
    middle->Alpha = 0.8f;
    // Middle still applies its own 0.8 but cuts off what is above: the leaf gets 0.8 instead of
    // 0.4, and Outer's Interactable switch no longer reaches it.
    middle->IgnoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.8f);
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(*leaf));

    // Cleared before disabling, so the lookup passes through Middle to Outer: 0.8 drops out, 0.5
    // remains, and Outer's switch applies again.
    middle->IgnoreParentGroups = false;
    middle->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.5f) << "a disabled group counts for nothing";
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(*leaf));
}

} // namespace

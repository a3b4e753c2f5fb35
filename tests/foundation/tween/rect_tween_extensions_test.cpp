// Tweens of interface rectangles.
#include "foundation/tween/rect_tween_extensions.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tween_test_support.hpp"

namespace {

namespace RectTweenExtensions = veltrane::extensions::tween::RectTweenExtensions;
using engine::tween::EaseType;

// Steps an engine frame by frame to check tweens of a rectangle's anchored position, in two and
// three components, on a card made anew for each test.
class RectTweenTest : public tween_test::EngineTest {
protected:
    RectTweenTest() {
        card = &engine.Scenes().ActiveScene().CreateRoot("Card");
        rect = &card->ReplaceTransform<engine::ui::RectTransform>();
    }
    engine::SceneObject* card = nullptr;
    engine::ui::RectTransform* rect = nullptr;
};

TEST_F(RectTweenTest, AnchoredPositionsStartWhereTheRectangleIsWhenTheTweenStarts) {
    rect->SetAnchoredPosition3D({0.0f, 0.0f, 4.0f});
    RectTweenExtensions::TweenAnchoredPosition(*rect, {100.0f, -50.0f}, 0.5f).SetEase(EaseType::Linear).SetDelay(0.25f);
    rect->SetAnchoredPosition({20.0f, 0.0f});  // moved before the delay has passed
    // 30 frames: 15 use up the delay and 15 play half of the tween. Starting from x = 20, halfway
    // to 100 is 60; a start read at creation would give 50.
    RunFor(0.5f);
    EXPECT_NEAR(rect->AnchoredPosition().x, 60.0f, 0.1f);
    EXPECT_NEAR(rect->AnchoredPosition().y, -25.0f, 0.1f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition3D().z, 4.0f) << "the two-component form keeps z";
    // Removes the unfinished tween so that it cannot write the position alongside the next one.
    EXPECT_EQ(engine.Tweens().KillByTarget(*rect), 1);

    RectTweenExtensions::TweenAnchoredPosition3D(*rect, {0.0f, 0.0f, -4.0f}, 0.5f).SetEase(EaseType::Linear);
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition3D().z, -4.0f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 0.0f);
}

} // namespace

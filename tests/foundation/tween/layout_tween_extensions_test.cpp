// Tweens of layout sizes.
#include "foundation/tween/layout_tween_extensions.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/layout_element.hpp"
#include "tween_test_support.hpp"

namespace {

namespace LayoutTweenExtensions = veltrane::extensions::tween::LayoutTweenExtensions;

// Checks that one tween drives both preferred dimensions of a layout element, stepping a real
// engine to the tween's midpoint.
class LayoutTweenTest : public tween_test::EngineTest {};

TEST_F(LayoutTweenTest, PreferredWidthAndHeightMoveTogether) {
    auto* element = engine.Scenes().ActiveScene().CreateRoot("Entry").AddComponent<engine::ui::LayoutElement>();
    element->PreferredWidth = 100.0f;
    element->PreferredHeight = 0.0f;
    LayoutTweenExtensions::TweenPreferredSize(*element, {200.0f, 40.0f}, 0.5f).SetEase(engine::tween::EaseType::Linear);
    RunFor(0.25f);
    EXPECT_NEAR(element->PreferredWidth, 150.0f, 0.1f);
    EXPECT_NEAR(element->PreferredHeight, 20.0f, 0.1f);
    // A count of 1 shows that both axes share a single tween registered under the element; it is
    // still alive because only 15 of its 30 frames have run.
    EXPECT_EQ(engine.Tweens().KillByTarget(*element), 1);
}

} // namespace

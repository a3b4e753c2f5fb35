// The sliced-image multiplier along each axis.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/texture.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "game/ui/image_pixels_per_unit_setter.hpp"

namespace {

using Axis = project::ui::ImagePixelsPerUnitSetter::Axis;

// Puts a sliced image on a panel of known size and reads the multiplier the setter writes for each
// axis. MultiplierWith adds a setter, runs a frame, reads the value and removes the setter again,
// so the cases do not disturb one another. The last test keeps its setter attached to watch it
// answer resizes between frames.
class ImagePixelsPerUnitSetterTest : public ui_test::UiFixture {
protected:
    ImagePixelsPerUnitSetterTest() {
        sprite->Rect = {0.0f, 0.0f, 64.0f, 32.0f};
        sprite->PixelsPerUnit = 100.0f;
        rect = &ui_test::AddRect(canvas->GetSceneObject(), "Panel", {200.0f, 100.0f});
        image = rect->GetSceneObject().AddComponent<engine::ui::Image>();
        image->SetSprite(sprite.get());
        image->Type = engine::ui::ImageType::Sliced;
    }

    float MultiplierWith(Axis axis) {
        auto* setter = rect->GetSceneObject().AddComponent<project::ui::ImagePixelsPerUnitSetter>();
        setter->LockAxis = axis;
        RunFrames();
        const float multiplier = image->PixelsPerUnitMultiplier;
        engine::DestroyImmediate(setter);
        // Without this, the case with no axis would read the value left by the case before it
        // instead of 1.
        image->PixelsPerUnitMultiplier = 1.0f;
        return multiplier;
    }

    std::unique_ptr<engine::Sprite> sprite = std::make_unique<engine::Sprite>();
    RectTransform* rect = nullptr;
    engine::ui::Image* image = nullptr;
};

TEST_F(ImagePixelsPerUnitSetterTest, SetsTheMultiplierFromTheLockedAxis) {
    // Sprite 64 x 32 pixels at 1 pixel per unit, rectangle 200 x 100.
    EXPECT_FLOAT_EQ(MultiplierWith(Axis::Horizontal), 64.0f / 200.0f);
    EXPECT_FLOAT_EQ(MultiplierWith(Axis::Vertical), 32.0f / 100.0f);
    EXPECT_FLOAT_EQ(MultiplierWith(Axis::None), 1.0f);
    // The first sprite gives 0.32 on both axes and could not tell them apart. This one gives 60 /
    // 200 = 0.3 and 40 / 100 = 0.4.
    sprite->Rect = {0.0f, 0.0f, 60.0f, 40.0f};
    EXPECT_FLOAT_EQ(MultiplierWith(Axis::All), 40.0f / 100.0f) << "wider than high: the vertical ratio";
    rect->SetSizeDelta({100.0f, 200.0f});
    EXPECT_FLOAT_EQ(MultiplierWith(Axis::All), 60.0f / 100.0f) << "higher than wide: the horizontal ratio";
}

TEST_F(ImagePixelsPerUnitSetterTest, FollowsTheRectangleAndSkipsOneOfNoSize) {
    auto* setter = rect->GetSceneObject().AddComponent<project::ui::ImagePixelsPerUnitSetter>();
    setter->LockAxis = Axis::Horizontal;
    RunFrames();
    rect->SetSizeDelta({400.0f, 100.0f});
    EXPECT_FLOAT_EQ(image->PixelsPerUnitMultiplier, 64.0f / 400.0f) << "at once when resized";
    // A width of 0 would mean dividing by zero, so the last good value has to stay.
    rect->SetSizeDelta({0.0f, 100.0f});
    EXPECT_FLOAT_EQ(image->PixelsPerUnitMultiplier, 64.0f / 400.0f) << "no width: left as it was";
}

} // namespace

// RotationToUvRectOffset: the texture region follows the heading, only when
// the transform reports a change.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/raw_image.hpp"
#include "foundation/smoothing/rotation_to_uv_rect_offset.hpp"

namespace {

using veltrane::RotationToUvRectOffset;

// Checks a component that writes its transform's heading into a raw image's texture region as a
// share of a full turn. When a frame finds the transform's changed flag set and an image assigned,
// x becomes heading plus offset over 360, wrapped below 1, and the flag is cleared. The component
// sits on a child of Boat so that local and world headings can differ.
class RotationToUvRectOffsetTest : public ::testing::Test {
protected:
    RotationToUvRectOffsetTest() {
        engine::Scene& scene = engine.Scenes().CreateScene("reef");
        image = scene.CreateRoot("Panorama").AddComponent<engine::ui::RawImage>();
        parent = &scene.CreateRoot("Boat");
        turner = parent->CreateChild("Lookout").AddComponent<RotationToUvRectOffset>();
        turner->UvImage = image;
    }

    engine::Engine engine;
    engine::ui::RawImage* image = nullptr;
    engine::SceneObject* parent = nullptr;
    RotationToUvRectOffset* turner = nullptr;
};

TEST_F(RotationToUvRectOffsetTest, RegionStartsAtTheHeadingPlusOffsetAsAShareOfATurn) {
    struct Case {
        float heading, offset, x;
    };
    // Worked out: 450/360 = 1.25 wraps to 0.25, 90/360 = 0.25, a full turn of 360 wraps to 0, and
    // 90/360 again from two equal parts.
    for (const Case c : {Case{270.0f, 180.0f, 0.25f}, Case{90.0f, 0.0f, 0.25f}, Case{0.0f, 360.0f, 0.0f}, Case{45.0f, 45.0f, 0.25f}}) {
        turner->Offset = c.offset;
        turner->GetTransform().SetEulerAngles({0.0f, c.heading, 0.0f});
        engine.RunFrame();
        EXPECT_NEAR(image->TextureRegion.x, c.x, 1e-5f) << "heading " << c.heading << ", offset " << c.offset;
        EXPECT_EQ(image->TextureRegion.y, 0.0f);
        EXPECT_EQ(image->TextureRegion.width, 1.0f);
        EXPECT_EQ(image->TextureRegion.height, 1.0f);
        EXPECT_FALSE(turner->GetTransform().HasChanged()) << "the flag is cleared once applied";
    }
}

TEST_F(RotationToUvRectOffsetTest, LocalOrWorldHeading) {
    parent->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    // Under a parent turned by 90 this makes a world heading of 270, and 270/360 = 0.75.
    turner->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    engine.RunFrame();
    EXPECT_NEAR(image->TextureRegion.x, 0.75f, 1e-5f) << "world heading 270";

    turner->UseLocalRotation = true;
    // Switching to the local heading does not touch the transform, so the flag is set by hand;
    // otherwise the region would stay at 0.75.
    turner->GetTransform().SetHasChanged(true);
    engine.RunFrame();
    EXPECT_NEAR(image->TextureRegion.x, 0.5f, 1e-5f) << "local heading 180";
}

TEST_F(RotationToUvRectOffsetTest, AnUnchangedTransformLeavesTheRegionAlone) {
    // Uses up a change left over from the setup, so that the next frame has no reason to overwrite
    // the region.
    engine.RunFrame();
    image->TextureRegion = {0.3f, 0.1f, 0.5f, 0.5f};
    engine.RunFrame();
    EXPECT_EQ(image->TextureRegion, (engine::ui::Rect{0.3f, 0.1f, 0.5f, 0.5f}));
}

TEST_F(RotationToUvRectOffsetTest, WithoutAnImageTheChangeWaitsForOne) {
    turner->UvImage = nullptr;
    turner->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    engine.RunFrame();
    // The flag must survive a frame without an image. If it were cleared here, the turn to 90
    // would be lost when the image arrives.
    EXPECT_TRUE(turner->GetTransform().HasChanged());
    turner->UvImage = image;
    engine.RunFrame();
    EXPECT_NEAR(image->TextureRegion.x, 0.25f, 1e-5f);
}

} // namespace

// Image components: sprite units and borders, preserved proportions, the
// world-space mesh, and what the draw list hands the renderer.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/texture.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/draw_list.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_query.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::ui::Axis;
using engine::ui::Image;
using engine::ui::ImageType;

// Gives the tests a 40 by 20 sprite cut from a 64 by 32 texture. The fixture owns both, while the
// sprite and the images are handed plain pointers to them.
class ImageTest : public ui_test::UiFixture {
protected:
    ImageTest() {
        texture = std::make_unique<engine::Texture>();
        // Four bytes per pixel, all 255: opaque white.
        texture->SetPixels(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255));
        sprite = std::make_unique<engine::Sprite>();
        sprite->SourceTexture = texture.get();
        // In texture coordinates this spans 16/64 to 56/64 across and 0 to 20/32 down, the numbers
        // the simple image test expects.
        sprite->Rect = {16, 0, 40, 20}; // from the texture's top-left
        sprite->Border = {10, 5, 10, 5};
    }
    // The position counts from the middle of the canvas, so an image left at the default sits
    // around screen point (960, 540).
    Image& MakeImage(glm::vec2 size, glm::vec2 position = {0, 0}) {
        RectTransform& rect = ui_test::AddRect(canvasRect->GetSceneObject(), "Image", size, position);
        Image& image = *rect.GetSceneObject().AddComponent<Image>();
        image.SetSprite(sprite.get());
        return image;
    }
    std::unique_ptr<engine::Texture> texture;
    std::unique_ptr<engine::Sprite> sprite;
};

TEST_F(ImageTest, SimpleImageInScreenPixelsWithTheSpritesTextureCoordinates) {
    Image& image = MakeImage({200, 100}, {100, 0});
    const auto& v = image.Mesh().Vertices();
    ASSERT_EQ(v.size(), 4u);
    // Screen middle plus the offset of 100, minus half the width of 200.
    EXPECT_FLOAT_EQ(v[0].position.x, 960 + 100 - 100); // lower-left, screen pixels
    EXPECT_FLOAT_EQ(v[0].position.y, 540 - 50);
    EXPECT_FLOAT_EQ(v[0].uv.x, 16.0f / 64.0f);
    EXPECT_FLOAT_EQ(v[0].uv.y, 20.0f / 32.0f) << "the sprite's bottom row";
    EXPECT_FLOAT_EQ(v[2].uv.x, 56.0f / 64.0f);
    EXPECT_FLOAT_EQ(v[2].uv.y, 0.0f);
    EXPECT_EQ(image.Mesh().Pieces().front().texture.texture.AsTexture(), texture.get());

    // The mesh is asked for again after every change below, because asking is what brings the
    // rebuilt vertices.
    image.SetColor({1, 0, 0, 1});
    EXPECT_FLOAT_EQ(image.Mesh().Vertices()[0].color.g, 0.0f) << "rebuilt after the colour changed";
    image.GetTransform().SetLocalPosition({0, 0, 0});
    EXPECT_FLOAT_EQ(image.Mesh().Vertices()[0].position.x, 960 - 100) << "and after it moved";
}

TEST_F(ImageTest, SlicedBordersFollowUnitsAndTheMultiplierAndShrinkToFit) {
    Image& image = MakeImage({200, 100});
    image.Type = ImageType::Sliced;
    const float left = 960 - 100;
    // Vertex 2 is the inner corner of the lower-left quad, so its distance from the left edge is
    // the left border as drawn.
    EXPECT_FLOAT_EQ(image.Mesh().Vertices()[2].position.x, left + 10) << "1 sprite pixel per unit";
    image.PixelsPerUnitMultiplier = 2.0f;
    // The multiplier divides: 10 sprite pixels at 2 pixels per unit take 5 units.
    EXPECT_FLOAT_EQ(image.Mesh().Vertices()[2].position.x, left + 5);
    canvas->SetReferencePixelsPerUnit(200.0f); // a sprite pixel is now 2 units
    image.PixelsPerUnitMultiplier = 1.0f;
    EXPECT_FLOAT_EQ(image.Mesh().Vertices()[2].position.x, left + 20);
    // The 40 pixel wide sprite at 2 units per pixel. The minimum below is the two side borders
    // alone, (10 + 10) * 2.
    EXPECT_FLOAT_EQ(image.PreferredSize(Axis::Horizontal), 80.0f);
    EXPECT_FLOAT_EQ(image.MinSize(Axis::Horizontal), 40.0f) << "a sliced image cannot be narrower than its borders";

    canvas->SetReferencePixelsPerUnit(100.0f);
    engine::ui::RectOf(image.GetSceneObject())->SetSizeDelta({15, 100});
    // Borders of 10 + 10 do not fit into 15, so both shrink to 7.5 and meet in the middle. The
    // left edge is at 960 - 7.5, which puts the inner corner at 960.
    EXPECT_FLOAT_EQ(image.Mesh().Vertices()[2].position.x, 960 - 7.5f + 7.5f) << "borders halved to fit 15 wide";
}

TEST_F(ImageTest, PreservedProportionsSitByThePivot) {
    Image& image = MakeImage({200, 200});
    image.PreserveAspect = true;
    auto& rect = *engine::ui::RectOf(image.GetSceneObject());
    const auto& v = image.Mesh().Vertices();
    // The sprite is twice as wide as high, so the width of 200 is the limit and the height becomes
    // 100. The spare 100 is split evenly while the pivot is in the middle.
    EXPECT_FLOAT_EQ(v[1].position.y - v[0].position.y, 100.0f) << "40 by 20 fitted into 200 by 200";
    EXPECT_FLOAT_EQ(v[0].position.y, 540 - 50) << "centred";
    rect.SetPivot({0.5f, 0.0f});
    // With the pivot on the bottom edge the rectangle's position lies on that edge, and all the
    // spare height goes above the image.
    EXPECT_FLOAT_EQ(image.Mesh().Vertices()[0].position.y, rect.Position().y) << "at the bottom";
}

TEST_F(ImageTest, DrawListInHierarchyOrderWithGroupOpacity) {
    Image& back = MakeImage({300, 300});
    back.SetSprite(nullptr);
    // Front is a child of the first image, so it is drawn after it and falls under the group added
    // below.
    RectTransform& childRect = ui_test::AddRect(back.GetSceneObject(), "Front", {100, 100});
    Image& front = *childRect.GetSceneObject().AddComponent<Image>();
    auto* group = back.GetSceneObject().AddComponent<engine::ui::CanvasGroup>();
    group->Alpha = 0.5f;
    // A duration of zero applies the alpha at once, so no frame has to run before the list is
    // built.
    front.CrossFadeAlpha(0.5f, 0.0f, true);

    engine::ui::UiDrawList list;
    engine::ui::BuildDrawList(ui, list);
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].canvas, canvas);
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].graphic, &back);
    EXPECT_EQ(list.items[1].graphic, &front);
    EXPECT_FALSE(list.items[0].texture.texture) << "no sprite: a plain colour";
    EXPECT_FLOAT_EQ(list.items[0].tint.a, 0.5f);
    // 0.5 from the cross-fade times 0.5 from the group on the parent.
    EXPECT_FLOAT_EQ(list.items[1].tint.a, 0.25f) << "cross-fade alpha times the group's";
    EXPECT_EQ(list.items[1].vertexCount, 4u);

    front.SetEnabled(false);
    engine::ui::BuildDrawList(ui, list);
    // One item rather than three: building replaces what the list held and skips the disabled
    // image.
    EXPECT_EQ(list.items.size(), 1u);
}

TEST_F(ImageTest, CrossFadesRunOnTheirOwnClockAndANewOneTakesOver) {
    Image& image = MakeImage({10, 10});
    RunFrames(1);
    engine.GetTime().SetTimeScale(0.0f);
    // The third argument picks the clock: false follows game time, which the scale of zero has
    // stopped, and true follows unscaled time.
    image.CrossFadeColor({0, 0, 0, 1}, 0.5f, false, true);
    RunFrames(6);
    EXPECT_FLOAT_EQ(image.CrossFadeColorNow().r, 1.0f) << "on game time, which stands still";
    image.CrossFadeColor({0, 0, 0, 1}, 0.5f, true, true);
    RunFrames(15); // a quarter of a second of unscaled time
    // Red goes from 1 to 0 in half a second, so a quarter of a second brings it to 0.5.
    EXPECT_NEAR(image.CrossFadeColorNow().r, 0.5f, 0.01f);
    image.CrossFadeAlpha(0.0f, 0.0f, true);
    EXPECT_FLOAT_EQ(image.CrossFadeColorNow().a, 0.0f);
    EXPECT_FLOAT_EQ(image.GetColor().a, 1.0f) << "the own colour is untouched";
    RunFrames(30);
    // Had the colour fade still been running, these 30 frames would have carried red on to 0.
    EXPECT_NEAR(image.CrossFadeColorNow().r, 0.5f, 0.01f) << "the instant fade replaced the running one";
}

} // namespace

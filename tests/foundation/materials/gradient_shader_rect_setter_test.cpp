// The gradient rectangle setter: the element's position in its canvas's
// space and its size reach the two vector modifiers as temporary values, at
// first activation and again when the element moves; the canvas is the one
// around the element; a world-space canvas is seen through the main camera.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "foundation/materials/gradient_shader_rect_setter.hpp"

namespace {

using engine::ui::RectTransform;
using veltrane::materialmodifier::MaterialModifierVector;
using veltrane::uigradient::GradientShaderRectSetter;

// Fixture for one canvas and the elements put on it. The constructor makes the root canvas, and
// AddElement then builds an element whose two modifiers stay reachable through position and
// sizeModifier, where the tests read what the setter wrote. Each AddElement call repoints both
// pointers, so after a second call they no longer show the first element's values.
class GradientShaderRectSetterTest : public ::testing::Test {
protected:
    GradientShaderRectSetterTest() {
        engine::SceneObject& root = scene.CreateRoot("Canvas");
        root.ReplaceTransform<RectTransform>();
        canvas = root.AddComponent<engine::ui::Canvas>();
    }

    // An element under `parent` with a graphic, the two modifiers and the setter.
    GradientShaderRectSetter& AddElement(engine::SceneObject& parent, glm::vec2 at, glm::vec2 size = {300, 100}) {
        // The image is added before the modifiers because a modifier looks for its target when it
        // is created. Added later, the image would not be there to be found.
        engine::SceneObject& o = parent.CreateChild("Gradient");
        auto& rect = o.ReplaceTransform<RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        o.AddComponent<engine::ui::Image>();
        position = o.AddComponent<MaterialModifierVector>();
        position->SetPropertyName("RectPosition");
        sizeModifier = o.AddComponent<MaterialModifierVector>();
        sizeModifier->SetPropertyName("RectSize");
        auto* setter = o.AddComponent<GradientShaderRectSetter>();
        setter->Position = position;
        setter->Size = sizeModifier;
        return *setter;
    }
    // Dereferences the looked-up transform without a check, so it is meant for elements that carry
    // a RectTransform, as those from AddElement do.
    static RectTransform& RectOf(const GradientShaderRectSetter& s) { return *engine::ui::RectOf(s.GetSceneObject()); }
    // The canvas as a scene file would set it.
    static void AuthorCanvas(GradientShaderRectSetter& setter, engine::ui::Canvas* given) {
        // The field is reached by its name through the type information, so the cast below must
        // match its declared type exactly. A failed ASSERT_NE leaves this helper but not the test
        // that called it.
        const engine::TypeInfo& type = engine::TypeOf<GradientShaderRectSetter>();
        const engine::FieldInfo* field = type.FindField("canvas");
        ASSERT_NE(field, nullptr);
        *static_cast<engine::Ref<engine::ui::Canvas>*>(field->address(type.FromObject(&setter))) = given;
    }

    // The order of these members matters: ui and scene are initialised from engine, so it must be
    // declared before them, and it is then destroyed after them.
    engine::Engine engine;
    engine::ui::UiSystem ui{engine};
    engine::Scene& scene = engine.Scenes().CreateScene("gradients");
    engine::ui::Canvas* canvas = nullptr;
    MaterialModifierVector* position = nullptr;
    MaterialModifierVector* sizeModifier = nullptr;
};

TEST_F(GradientShaderRectSetterTest, PositionAndSizeAreSetAtFirstActivationAndWhenTheElementMoves) {
    GradientShaderRectSetter& setter = AddElement(canvas->GetSceneObject(), {200, -50});
    // With a factor of 2, a result left in screen pixels would come out scaled and miss the
    // expected (200, -50).
    canvas->SetScaleFactor(2.0f); // screen pixels are not canvas units
    engine.RunFrame();
    EXPECT_EQ(setter.GetCanvas(), canvas);
    EXPECT_EQ(position->GetValueTemporary(), glm::vec4(200, -50, 0, 0)) << "the pivot in the canvas's space";
    EXPECT_EQ(sizeModifier->GetValueTemporary(), glm::vec4(300, 100, 0, 0));
    EXPECT_EQ(position->Value, glm::vec4(0.0f)) << "temporary: the stored value stays as authored";

    // Unmoved, nothing is written again.
    setter.GetTransform().SetHasChanged(false);
    // The marker (9, 9) differs from the element's real position (200, -50), so a needless write
    // during the next frame would replace it and be noticed.
    position->SetValue2Temporary({9, 9});
    engine.RunFrame();
    EXPECT_EQ(position->GetValueTemporary(), glm::vec4(9, 9, 0, 0));

    // Position and size change before the same frame, and both modifiers have to follow within it.
    RectOf(setter).SetAnchoredPosition({-100, 30});
    RectOf(setter).SetSizeDelta({120, 40});
    engine.RunFrame();
    EXPECT_EQ(position->GetValueTemporary(), glm::vec4(-100, 30, 0, 0));
    EXPECT_EQ(sizeModifier->GetValueTemporary(), glm::vec4(120, 40, 0, 0));
}

TEST_F(GradientShaderRectSetterTest, TheCanvasIsTheOneAroundTheElement) {
    engine::SceneObject& inner = canvas->GetSceneObject().CreateChild("Inner");
    // The offset of 50 tells the two canvases apart: measured in the outer canvas the element
    // would be at (60, 20), in the nested one it is at (10, 20).
    inner.ReplaceTransform<RectTransform>().SetAnchoredPosition({50, 0});
    auto* nested = inner.AddComponent<engine::ui::Canvas>();
    GradientShaderRectSetter& setter = AddElement(inner, {10, 20});
    setter.Set();
    EXPECT_EQ(setter.GetCanvas(), nested) << "the nearest canvas above";
    EXPECT_EQ(position->GetValueTemporary(), glm::vec4(10, 20, 0, 0));

    // A canvas elsewhere is not kept.
    engine::SceneObject& other = scene.CreateRoot("Other");
    other.ReplaceTransform<RectTransform>();
    auto* elsewhere = other.AddComponent<engine::ui::Canvas>();
    GradientShaderRectSetter& second = AddElement(canvas->GetSceneObject(), {0, 0});
    // The wrong canvas must be in place before Set runs, since Set is what replaces it with the
    // canvas found above the element.
    AuthorCanvas(second, elsewhere);
    second.Set();
    EXPECT_EQ(second.GetCanvas(), canvas);
}

TEST_F(GradientShaderRectSetterTest, AWorldCanvasIsSeenThroughTheMainCamera) {
    canvas->Space = engine::ui::CanvasSpace::World;
    canvas->GetTransform().SetPosition({0, 0, 10});
    // At this scale 100 canvas units are one world unit, so the element at (100, 50) lies at (1,
    // 0.5, 10) in the world.
    canvas->GetTransform().SetLocalScale(glm::vec3(0.01f));
    AddElement(canvas->GetSceneObject(), {100, 50}).Set();
    EXPECT_EQ(position->GetValueTemporary(), glm::vec4(0.0f)) << "no camera: the position is left alone";
    EXPECT_EQ(sizeModifier->GetValueTemporary(), glm::vec4(300, 100, 0, 0)) << "the size needs none";

    engine::RenderSystem renderer(engine); // the screen the camera sees
    engine::SceneObject& eye = scene.CreateRoot("Eye");
    eye.SetTag("MainCamera");
    // The camera stands off the canvas's axis on purpose. If its offset leaked into the result,
    // the element would seem to be at (70, 70) instead of (100, 50).
    eye.GetTransform().SetPosition({0.3f, -0.2f, 0});
    eye.AddComponent<engine::Camera>();
    // Set is not called by hand here: this is the element's first frame, and its first activation
    // writes the position that the earlier call left at zero.
    engine.RunFrame();
    const glm::vec4 seen = position->GetValueTemporary();
    // The tolerance allows for rounding in the conversion through the camera.
    EXPECT_NEAR(seen.x, 100.0f, 0.01f);
    EXPECT_NEAR(seen.y, 50.0f, 0.01f);
}

} // namespace

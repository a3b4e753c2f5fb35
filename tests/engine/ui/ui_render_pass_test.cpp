// The interface pass without pixels: what it hands the renderer, read from
// a recording device. Overlay canvases in their order over the scene,
// world canvases inside the camera passes, tints with canvas-group
// opacity, texture rows, glyphs on whole pixels, glyph pages handed over
// with only what changed, graphics with their own material, and the pass's
// life with its renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/shader.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/ui_render_pass.hpp"
#include "engine/ui/world_canvas_draws.hpp"

#include "engine/render/recording_device.hpp" // the tests' recording device
#include "ui_fixture.hpp"

namespace {

using engine::Color;
using engine::OverlayVertex;
using render_test::OverlayCall;
using render_test::Recorded;
using render_test::Recording;

// Runs frames against a recording device and reads back the overlay calls and camera passes that
// the interface pass produced. The tests build canvases with the Add helpers, run a frame, then
// look into recorded directly or pick one kind of call through CallsOf. The record describes the
// latest frame, so a value needed for comparison across frames has to be copied out first. The
// last test makes its own engine and renderer, because it is about how long the pass lives. This
// helper compares all four channels, alpha included, to within 0.0001.
bool SameColor(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f && std::abs(a.a - b.a) < 1e-4f;
}

class UiRenderPassTest : public ui_test::UiFixture {
protected:
    // The base class and the members are complete before this body runs, so the renderer already
    // exists although it is declared at the end of the class.
    UiRenderPassTest() { engine::ui::InstallUiRenderPass(renderer); }

    engine::ui::Image& AddImage(engine::SceneObject& parent, const char* name, Color color, glm::vec2 size = {100, 100},
                                glm::vec2 at = {0, 0}) {
        auto& rect = ui_test::AddRect(parent, name, size, at);
        auto* image = rect.GetSceneObject().AddComponent<engine::ui::Image>();
        image->SetColor(color);
        return *image;
    }
    engine::ui::Label& AddLabel(const std::string& text, glm::vec2 at) {
        auto& rect = ui_test::AddRect(canvasRect->GetSceneObject(), "Label", {600, 100}, at);
        auto* label = rect.GetSceneObject().AddComponent<engine::ui::Label>();
        label->Text = text;
        label->FontSize = 40;
        return *label;
    }
    // Another root canvas over the screen.
    SceneObject& AddCanvas(const char* name, int sortOrder, engine::ui::CanvasSpace space = engine::ui::CanvasSpace::ScreenOverlay) {
        SceneObject& root = engine.Scenes().ActiveScene().CreateRoot(name);
        root.ReplaceTransform<RectTransform>().SetSizeDelta({400, 300});
        auto* c = root.AddComponent<engine::ui::Canvas>();
        c->Space = space;
        c->SortOrder = sortOrder;
        return root;
    }
    // The pointers lead into recorded.overlay and keep their order of drawing. The next frame
    // replaces those entries, so call this again after running one.
    std::vector<const OverlayCall*> CallsOf(OverlayCall::Kind kind) const {
        std::vector<const OverlayCall*> calls;
        for (const OverlayCall& c : recorded.overlay)
            if (c.kind == kind) calls.push_back(&c);
        return calls;
    }

    // Declared before the renderer, whose device writes into it, so that it is built first and
    // destroyed last.
    Recorded recorded;
    engine::RenderSystem renderer{engine, Recording(recorded)};
};

TEST_F(UiRenderPassTest, OverlaysDrawInCanvasOrderAndWorldCanvasesWithTheCameras) {
    const Color red(1, 0, 0), orange(1, 0.5f, 0), blue(0, 0, 1), green(0, 1, 0);
    AddImage(canvasRect->GetSceneObject(), "Red", red);          // the fixture's canvas, order 0
    AddImage(canvasRect->GetSceneObject(), "Orange", orange, {100, 100}, {200, 0});
    AddImage(AddCanvas("Under", -1), "Blue", blue);
    SceneObject& world = AddCanvas("Sign", 5, engine::ui::CanvasSpace::World);
    world.GetTransform().SetPosition({0, 0, 10});
    // At this scale the canvas's 400 x 300 units become 4 x 3 in the world.
    world.GetTransform().SetLocalScale(glm::vec3(0.01f));
    AddImage(world, "Green", green);
    SceneObject& eye = engine.Scenes().ActiveScene().CreateRoot("Eye");
    eye.AddComponent<engine::Camera>();
    engine.RunFrame();

    ASSERT_EQ(recorded.overlay.size(), 1u) << "neighbouring plain images share one draw, across canvases too";
    const std::vector<OverlayVertex>& quads = recorded.overlay[0].vertices;
    // Three overlay images of four vertices make 12; the world canvas's image would have made it
    // 16. Vertices 0, 4 and 8 therefore each begin one image.
    ASSERT_EQ(quads.size(), 12u) << "the world canvas is not an overlay";
    EXPECT_TRUE(SameColor(quads[0].color, blue)) << "the lower sort order draws first";
    EXPECT_TRUE(SameColor(quads[4].color, red));
    EXPECT_TRUE(SameColor(quads[8].color, orange)) << "hierarchy order within a canvas";
    // Both images have the same size, so the distance between matching corners is just the offset
    // of 200 between them.
    EXPECT_FLOAT_EQ(quads[8].position.x - quads[4].position.x, 200.0f) << "in screen pixels";

    ASSERT_EQ(recorded.passes.size(), 1u);
    ASSERT_EQ(recorded.passes[0].draws.size(), 1u) << "the world canvas, in the camera's pass only";
    const engine::DrawItem& sign = recorded.passes[0].draws[0];
    EXPECT_EQ(sign.material, &engine::ui::WorldInterfaceMaterial());
    ASSERT_EQ(sign.mesh->VertexCount(), 4u);
    EXPECT_EQ(sign.mesh->Data().colors[0], glm::vec4(0, 1, 0, 1));
    EXPECT_NEAR(sign.mesh->Data().positions[2].z, 10.0f, 1e-4f) << "vertices in world space";

    world.SetLayer(4);
    // Clears bit 4 alone, so the camera still sees the other layers. Its pass is recorded as
    // before, only with no draws in it.
    eye.GetComponent<engine::Camera>()->CullingMask = ~(1 << 4);
    engine.RunFrame();
    ASSERT_EQ(recorded.passes.size(), 1u);
    EXPECT_TRUE(recorded.passes[0].draws.empty()) << "a camera that does not see the canvas's layer leaves it out";
}

TEST_F(UiRenderPassTest, CanvasGroupOpacityAndTheGraphicsColourReachTheVertices) {
    SceneObject& panel = ui_test::AddRect(canvasRect->GetSceneObject(), "Panel", {300, 300}).GetSceneObject();
    auto* group = panel.AddComponent<engine::ui::CanvasGroup>();
    group->Alpha = 0.5f;
    engine::ui::Image& image = AddImage(panel, "Fill", Color(1, 0.5f, 0.25f, 0.8f));
    engine.RunFrame();
    ASSERT_EQ(recorded.overlay.size(), 1u);
    // The image's alpha of 0.8 times the group's 0.5 is 0.4; red, green and blue are not
    // multiplied.
    for (const OverlayVertex& v : recorded.overlay[0].vertices) EXPECT_TRUE(SameColor(v.color, Color(1, 0.5f, 0.25f, 0.4f)));

    // A duration of zero makes the fade complete by the next frame. The factors then multiply to
    // 0.8 * 0.5 * 0.5 = 0.2.
    image.CrossFadeAlpha(0.5f, 0.0f, true);
    engine.RunFrame();
    ASSERT_EQ(recorded.overlay.size(), 1u);
    EXPECT_NEAR(recorded.overlay[0].vertices[0].color.a, 0.2f, 1e-4f) << "the cross-fade multiplies in too";

    group->Alpha = 0.0f;
    engine.RunFrame();
    // At zero the call is left out altogether, not sent with transparent vertices.
    EXPECT_TRUE(recorded.overlay.empty()) << "a faded-out group draws nothing";
}

TEST_F(UiRenderPassTest, PicturesAreSampledBottomRowFirstAndRenderTexturesAsThemselves) {
    engine::Texture picture;
    // Four pixels of four bytes, all 255.
    picture.SetPixels(2, 2, std::vector<std::uint8_t>(16, 255));
    engine::RenderTexture target(engine::RenderTextureDesc{64, 32});
    auto* shown = ui_test::AddRect(canvasRect->GetSceneObject(), "Picture", {100, 100}).GetSceneObject().AddComponent<engine::ui::RawImage>();
    shown->SetTexture(&picture);
    auto* camera = ui_test::AddRect(canvasRect->GetSceneObject(), "Feed", {100, 100}, {300, 0}).GetSceneObject().AddComponent<engine::ui::RawImage>();
    camera->SetTexture(&target);
    engine.RunFrame();
    ASSERT_EQ(recorded.overlay.size(), 2u) << "one draw per texture";
    const OverlayCall& first = recorded.overlay[0];
    EXPECT_EQ(first.texture.AsTexture(), &picture);
    // Lower-left then upper-left: the picture's top row is its last row up there.
    EXPECT_EQ(first.vertices[0].uv, glm::vec2(0, 0));
    EXPECT_EQ(first.vertices[1].uv, glm::vec2(0, 1));
    EXPECT_EQ(first.vertices[2].uv, glm::vec2(1, 1));
    EXPECT_EQ(recorded.overlay[1].texture.AsRenderTexture(), &target);
    // Vertex 1 is the upper-left corner, and a render texture gets the same coordinates there as a
    // picture does.
    EXPECT_EQ(recorded.overlay[1].vertices[1].uv, glm::vec2(0, 1));
}

TEST_F(UiRenderPassTest, GlyphPagesAreHandedOverWithOnlyWhatChangedAndGlyphsLandOnWholePixels) {
    // The fractions are deliberate: whole vertex positions can then come only from rounding in the
    // pass, not from the layout.
    engine::ui::Label& label = AddLabel("Reef", {10.3f, -20.6f});
    engine.RunFrame();
    auto coverage = CallsOf(OverlayCall::Kind::Coverage);
    ASSERT_EQ(coverage.size(), 1u);
    // Copied and not referenced, because its version is compared again after two more frames have
    // replaced the record.
    const engine::CoverageImage first = coverage[0]->coverage;
    EXPECT_GT(first.version, 0u);
    EXPECT_EQ(first.dirtySince, 0u) << "nothing of the page has been handed over before";
    EXPECT_EQ(coverage[0]->vertices.size(), 16u) << "four glyphs";
    for (const OverlayVertex& v : coverage[0]->vertices) {
        EXPECT_EQ(v.position.x, std::round(v.position.x));
        EXPECT_EQ(v.position.y, std::round(v.position.y));
    }
    // Vertex 1 lies above vertex 0 yet has the smaller v, the reverse of how pictures are sampled
    // in the test above.
    EXPECT_LT(coverage[0]->vertices[1].uv.y, coverage[0]->vertices[0].uv.y) << "coverage keeps v from the page's top row";

    engine.RunFrame();
    coverage = CallsOf(OverlayCall::Kind::Coverage);
    ASSERT_EQ(coverage.size(), 1u);
    EXPECT_EQ(coverage[0]->coverage.version, first.version);
    // dirtySince names the version the receiver must already hold for the dirty rectangle to be
    // enough. It equals the current version here, and the rectangle, with its width in z and
    // height in w, has no area.
    EXPECT_EQ(coverage[0]->coverage.dirtySince, first.version) << "unchanged: the device's copy is current";
    EXPECT_EQ(coverage[0]->coverage.dirty.z * coverage[0]->coverage.dirty.w, 0);

    // The letters of the first text are on the page already and the space leaves no ink, so W and
    // q alone are new.
    label.Text = "Reef Wq";
    engine.RunFrame();
    coverage = CallsOf(OverlayCall::Kind::Coverage);
    ASSERT_EQ(coverage.size(), 1u);
    const engine::CoverageImage& grown = coverage[0]->coverage;
    EXPECT_GT(grown.version, first.version);
    EXPECT_EQ(grown.dirtySince, first.version);
    EXPECT_GT(grown.dirty.z * grown.dirty.w, 0);
    // The changed area has to stay under one hundredth of the page, which a full upload would
    // fail.
    EXPECT_LT(grown.dirty.z * grown.dirty.w, grown.width * grown.height / 100) << "only the two new glyphs, not the page";
}

TEST_F(UiRenderPassTest, AGraphicWithItsOwnMaterialDrawsWithItAndItsPicture) {
    engine::Material tinted(*engine::Shader::Find("Standard/Unlit"));
    engine::Texture picture;
    picture.SetPixels(1, 1, {255, 255, 255, 255});
    engine::Sprite sprite;
    sprite.SourceTexture = &picture;
    engine::ui::Image& image = AddImage(canvasRect->GetSceneObject(), "Gradient", Color::White());
    image.SetSprite(&sprite);
    image.SetMaterial(&tinted);
    // Added after the image on the same canvas, so its draw comes second.
    engine::ui::Label& label = AddLabel("Hi", {0, 200});
    label.SetMaterial(&tinted);
    engine.RunFrame();

    const auto drawn = CallsOf(OverlayCall::Kind::Material);
    // The material is shared, but the textures differ, so the two graphics cannot join into one
    // draw.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->material, &tinted);
    EXPECT_EQ(drawn[0]->texture.AsTexture(), &picture) << "the graphic's picture goes to BaseMap";
    const engine::Texture* page = drawn[1]->texture.AsTexture();
    ASSERT_NE(page, nullptr) << "text with a material samples its glyph page as a picture";
    const engine::AtlasPage& coverage = ui.Atlas().Pages()[0];
    // Checked before the loop, which assumes that pixel i is the same place in both pages.
    ASSERT_EQ(page->Width(), coverage.width);
    std::size_t inked = 0;
    for (std::size_t i = 0; i < coverage.pixels.size(); ++i) {
        // The picture holds four bytes per pixel and the coverage one, so the alpha of pixel i is
        // byte i * 4 + 3.
        ASSERT_EQ(page->Pixels()[i * 4 + 3], coverage.pixels[i]) << "alpha is the coverage";
        inked += coverage.pixels[i] > 0;
    }
    // Without this, two pages of zeros would pass the loop.
    EXPECT_GT(inked, 0u);
    EXPECT_LT(drawn[1]->vertices[0].uv.y, drawn[1]->vertices[1].uv.y) << "a picture is sampled bottom row first";
    EXPECT_TRUE(CallsOf(OverlayCall::Kind::Coverage).empty());
}

TEST(UiRenderPassLifeTest, OnePassPerRendererThatGoesWithItAndDrawsOnlyWithAnInterface) {
    Recorded recorded;
    engine::Engine engine;
    // An optional lets the test end the renderer's life early and build another in the same
    // storage, while the engine carries on.
    std::optional<engine::RenderSystem> renderer;
    renderer.emplace(engine, Recording(recorded));
    engine::ui::UiRenderPass& pass = engine::ui::InstallUiRenderPass(*renderer);
    // Installing twice must return the existing pass; a second one would draw the interface twice.
    EXPECT_EQ(&engine::ui::InstallUiRenderPass(*renderer), &pass);
    EXPECT_EQ(engine::ui::FindUiRenderPass(*renderer), &pass);
    engine.RunFrame();
    EXPECT_TRUE(recorded.overlay.empty()) << "no interface system yet: nothing to draw";

    {
        // The system ends with this block while the canvas and its image stay in the scene. The
        // empty frame afterwards is thus due to the missing system, not to missing graphics.
        engine::ui::UiSystem ui(engine);
        engine::SceneObject& root = engine.Scenes().ActiveScene().CreateRoot("Canvas");
        root.ReplaceTransform<engine::ui::RectTransform>();
        root.AddComponent<engine::ui::Canvas>();
        root.CreateChild("Dot").ReplaceTransform<engine::ui::RectTransform>().GetSceneObject().AddComponent<engine::ui::Image>();
        engine.RunFrame();
        EXPECT_EQ(recorded.overlay.size(), 1u) << "found once it exists";
    }
    engine.RunFrame();
    EXPECT_TRUE(recorded.overlay.empty()) << "and let go when it is gone";

    renderer.reset();
    // The new renderer has the old one's address, so a pass still filed under that address would
    // be found here by mistake.
    renderer.emplace(engine, Recording(recorded)); // in the same place as the one that went
    EXPECT_EQ(engine::ui::FindUiRenderPass(*renderer), nullptr) << "the pass went with its renderer";
}

} // namespace

// The interface through the real OpenGL device, in a hidden window on a
// private Xvfb: a sliced panel with a label and a filled bar, a raw image
// showing a camera's render texture, an image with a material of its own,
// and a world-space canvas in front of the camera, over a clear colour.
// The screenshot is checked loosely: colours where the layout puts them,
// the label's bright text inside its rectangle, the bar filled to about
// its amount. Skipped, with the reason, where no virtual display can start.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <unistd.h>

#include "engine/assets/texture.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/render/shader.hpp"
#include "engine/window/hidden_window.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_render_pass.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

using engine::Color;
using engine::ui::RectTransform;

// Renders one composed scene through the real device and probes single pixels, which shows what
// recorded calls cannot. The test builds everything first, writes a PNG, loads it back into a Shot
// and checks points whose places ScreenRect takes from the layout itself. Shot turns coordinates
// counted from the bottom into image rows counted from the top, and Near and Bright judge the
// colours with some slack. At the end the label's text changes and a second Shot is taken straight
// from the renderer, to be compared with the first.
constexpr int kWidth = 960; // half the reference 1920 x 1080: the canvas scale is 0.5
constexpr int kHeight = 540;

// The colours must stay further apart than the tolerance of Near, or a probe could accept the
// wrong one. The closest pair is kFill and kTrack: blue differs by 0x5A - 0x3C = 30 of 255, about
// 0.118, against 0.06.
const Color kClear(0.02f, 0.05f, 0.1f);
const Color kFill = Color::FromBytes(0x0B, 0x2A, 0x3C);
const Color kEdge = Color::FromBytes(0x3F, 0xA7, 0xB5);
const Color kTitle = Color::FromBytes(0xFF, 0x7A, 0x59);
const Color kTrack = Color::FromBytes(0x16, 0x47, 0x5A);
const Color kSand = Color::FromBytes(0xFF, 0xC8, 0x57);
const Color kText = Color::FromBytes(0xF4, 0xF1, 0xE8);

::testing::AssertionResult Near(const Color& actual, const Color& expected, float tolerance = 0.06f) {
    // The largest difference in one channel decides, so an error cannot be averaged away by two
    // good channels. Alpha is not compared.
    const float d = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g), std::abs(actual.b - expected.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
                                         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

// Of the colours used here only kText passes 0.8 in all three channels, so counting bright pixels
// counts text. Another pale colour in the scene would upset those counts.
bool Bright(const Color& c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; }

// 32 x 32, borders of 10: the top band coral, the other edges teal, the middle deep water.
void PaintPanel(engine::Texture& texture) {
    std::vector<std::uint8_t> rgba(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool edge = x < 10 || x >= 22 || y >= 22;
            // The top band is tested first and so takes the upper corners too: (5, 5) gets kTitle
            // although it also counts as edge.
            const Color c = y < 10 ? kTitle : edge ? kEdge : kFill;
            std::uint8_t* p = &rgba[static_cast<std::size_t>(y * 32 + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::lround(c.r * 255));
            p[1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
            p[2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
            p[3] = 255;
        }
    texture.SetPixels(32, 32, std::move(rgba));
}

RectTransform& AddRect(engine::SceneObject& parent, const char* name, glm::vec2 size, glm::vec2 at) {
    auto& rect = parent.CreateChild(name).ReplaceTransform<RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return rect;
}

// The screen rectangle (x, y from the bottom-left, width, height) of an element.
glm::vec4 ScreenRect(const RectTransform& rect) {
    // Two opposite corners describe the rectangle fully only while it is not turned, which holds
    // for the elements measured here.
    const auto corners = rect.WorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

struct Shot {
    engine::CapturedImage image;
    // (x, y) from the bottom-left, as the interface counts.
    [[nodiscard]] Color At(float x, float y) const {
        // With 540 rows, y 0 reads row 539 and y 539 reads row 0. The flip uses kHeight, so the
        // image must have the window's height.
        return image.PixelAt(static_cast<int>(x), kHeight - 1 - static_cast<int>(y));
    }
    [[nodiscard]] int BrightIn(const glm::vec4& r) const {
        int count = 0;
        // r.z is the width and r.w the height. The upper bounds are left out, so the whole window
        // can be passed without reading past its last row or column.
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.w); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.z); ++x) count += Bright(At(static_cast<float>(x), static_cast<float>(y)));
        return count;
    }
    [[nodiscard]] int BrightEverywhere() const { return BrightIn({0, 0, kWidth, kHeight}); }
};

TEST(UiRenderPassWindowedTest, PanelLabelBarPicturesAndWorldCanvasLookRight) {
    auto window = render_test::OpenHiddenWindow(kWidth, kHeight);
    // Without a display there is no backend, and the test counts as skipped, not failed.
    if (!window.backend) GTEST_SKIP() << window.skipReason;
    engine::EngineOptions options;
    // The window hands its backend over to the engine, so window.backend is not to be used after
    // this.
    options.backend = std::move(window.backend);
    engine::Engine engine(std::move(options));
    engine::RenderSystem renderer(engine);
    engine::ui::UiSystem ui(engine);
    engine::Display& screen = renderer.GetDisplay();
    // The layout has to follow the real window's size. The lambda keeps a reference to the
    // renderer's display; ui is declared after the renderer and so goes first.
    ui.SetScreenSource([&screen] { return engine::ui::ScreenInfo{screen.Width(), screen.Height(), screen.Dpi()}; });
    engine::ui::InstallUiRenderPass(renderer);
    // Stops early, since the positions probed below depend on this size.
    ASSERT_EQ(screen.Width(), kWidth);

    engine::Scene& scene = engine.Scenes().CreateScene("interface");
    engine::SceneObject& eye = scene.CreateRoot("Eye");
    auto* camera = eye.AddComponent<engine::Camera>();
    camera->BackgroundColor = kClear;
    camera->FieldOfView = 60.0f;

    // A second camera paints a render texture green; a raw image shows it.
    engine::RenderTexture feed(engine::RenderTextureDesc{32, 32});
    engine::SceneObject& painter = scene.CreateRoot("Painter");
    // Placed far from the sign, so that the texture shows nothing but the background colour.
    painter.GetTransform().SetPosition({0.0f, 100.0f, 0.0f});
    auto* painterCamera = painter.AddComponent<engine::Camera>();
    painterCamera->TargetTexture = &feed;
    painterCamera->BackgroundColor = Color(0.2f, 0.9f, 0.3f);
    painterCamera->Depth = -1.0f;

    engine::SceneObject& root = scene.CreateRoot("Canvas");
    root.ReplaceTransform<RectTransform>();
    root.AddComponent<engine::ui::Canvas>();
    auto* scaler = root.AddComponent<engine::ui::CanvasScaler>();
    // 960 / 1920 and 540 / 1080 are both 0.5, so it makes no difference which axis the scale is
    // taken from.
    scaler->Mode = engine::ui::ScaleMode::ScaleWithScreenSize;
    scaler->ReferenceResolution = {1920, 1080};

    engine::Texture panelPicture;
    PaintPanel(panelPicture);
    engine::Sprite panelSprite;
    panelSprite.SourceTexture = &panelPicture;
    panelSprite.Border = glm::vec4(10.0f);
    // In pixels this covers x 230 to 730 and y 195 to 445, which leaves the lower corners and the
    // upper left free for the other elements.
    RectTransform& panelRect = AddRect(root, "Panel", {1000, 500}, {0, 100});
    auto* panel = panelRect.GetSceneObject().AddComponent<engine::ui::Image>();
    panel->SetSprite(&panelSprite);
    panel->Type = engine::ui::ImageType::Sliced;

    RectTransform& labelRect = AddRect(panelRect.GetSceneObject(), "Title", {800, 120}, {0, 120});
    auto* label = labelRect.GetSceneObject().AddComponent<engine::ui::Label>();
    label->Text = "Reef";
    label->FontSize = 80;
    label->Bold = true;
    label->Alignment = engine::ui::BoxAlignment::MiddleCenter;
    label->SetColor(kText);

    RectTransform& trackRect = AddRect(panelRect.GetSceneObject(), "Health", {800, 60}, {0, -120});
    trackRect.GetSceneObject().AddComponent<engine::ui::Image>()->SetColor(kTrack);
    // A child of the track with the same size, so it is drawn over it and hides it wherever it is
    // filled.
    RectTransform& fillRect = AddRect(trackRect.GetSceneObject(), "Fill", {800, 60}, {0, 0});
    auto* fill = fillRect.GetSceneObject().AddComponent<engine::ui::Image>();
    fill->SetColor(kSand);
    fill->Type = engine::ui::ImageType::Filled;
    fill->FillMethod = engine::ui::ImageFillMethod::Horizontal;
    fill->FillOrigin = 0;
    // The bar is 400 pixels wide on screen, so 0.6 fills 240 of them.
    fill->FillAmount = 0.6f;

    RectTransform& feedRect = AddRect(root, "Feed", {200, 200}, {-760, -400});
    feedRect.GetSceneObject().AddComponent<engine::ui::RawImage>()->SetTexture(&feed);

    engine::Material magenta(*engine::Shader::Find("Standard/Unlit"));
    magenta.SetColor("BaseColor", Color(1.0f, 0.0f, 1.0f));
    RectTransform& ownRect = AddRect(root, "Own", {200, 200}, {760, -400});
    ownRect.GetSceneObject().AddComponent<engine::ui::Image>()->SetMaterial(&magenta);

    engine::SceneObject& sign = scene.CreateRoot("Sign");
    sign.ReplaceTransform<RectTransform>().SetSizeDelta({100, 100});
    sign.AddComponent<engine::ui::Canvas>()->Space = engine::ui::CanvasSpace::World;
    // The view's half height at depth 5 is 5 * tan(30°), about 2.89, so 2.2 is still inside. The
    // board, one world unit wide, lands to the left of the panel.
    sign.GetTransform().SetPosition({-4.0f, 2.2f, 5.0f});
    sign.GetTransform().SetLocalScale(glm::vec3(0.01f));
    const Color orange(1.0f, 0.5f, 0.0f);
    AddRect(sign, "Board", {100, 100}, {0, 0}).GetSceneObject().AddComponent<engine::ui::Image>()->SetColor(orange);

    // The process id keeps test runs at the same time from writing to one file.
    const auto file = std::filesystem::temp_directory_path() / ("coralind-ui-" + std::to_string(::getpid()) + ".png");
    const engine::ScreenshotOutcome outcome = engine::RenderFramesToPng(engine, renderer, 3, file);
    ASSERT_TRUE(outcome.written) << outcome.message;
    engine::Texture png;
    png.LoadFromFile(file.string());
    Shot shot{{png.Width(), png.Height(), png.Pixels()}};
    // The pixels are in memory by now, so removing the file here leaves nothing behind if a later
    // check fails.
    std::filesystem::remove(file);
    ASSERT_EQ(shot.image.width, kWidth);

    // The panel: 500 x 250 pixels centred 50 above the middle, borders of 5.
    const glm::vec4 p = ScreenRect(panelRect);
    ASSERT_NEAR(p.z, 500.0f, 1.0f) << "laid out at half the reference size";
    // The point 20 below the middle lies between the bar, which ends at y 275, and the label,
    // which starts at 350.
    EXPECT_TRUE(Near(shot.At(p.x + p.z / 2, p.y + p.w / 2 - 20), kFill)) << "the middle of the panel";
    // Two pixels in is well within the border of 5, clear of the blended outer edge.
    EXPECT_TRUE(Near(shot.At(p.x + p.z / 2, p.y + p.w - 2), kTitle)) << "the picture's top rows along the top";
    EXPECT_TRUE(Near(shot.At(p.x + p.z / 2, p.y + 2), kEdge)) << "the bottom edge";
    EXPECT_TRUE(Near(shot.At(p.x + 2, p.y + p.w / 2), kEdge)) << "the left edge";
    EXPECT_TRUE(Near(shot.At(p.x - 4, p.y + p.w / 2), kClear)) << "outside the panel, the clear colour";

    // The label: bright text inside its rectangle and hardly anywhere else.
    const glm::vec4 l = ScreenRect(labelRect);
    const int inside = shot.BrightIn(l);
    EXPECT_GT(inside, 150) << "the text's pixels";
    // Subtracting the label's own count leaves the strays; a few are allowed.
    EXPECT_LT(shot.BrightEverywhere() - inside, 10) << "no bright pixels outside the label";

    // The bar: sand gold over about 60 % of the track, from the left.
    const glm::vec4 b = ScreenRect(trackRect);
    int gold = 0, lastGold = -1;
    // One row through the middle of the track is enough, as the fill runs horizontally.
    for (int x = static_cast<int>(b.x); x < static_cast<int>(b.x + b.z); ++x)
        if (Near(shot.At(static_cast<float>(x), b.y + b.w / 2), kSand, 0.1f)) {
            ++gold;
            lastGold = x;
        }
    EXPECT_NEAR(gold / b.z, 0.6f, 0.03f);
    // The count alone would also accept a fill from the right. Its last column being about 240
    // from the track's left side pins down where it starts.
    EXPECT_NEAR(lastGold - b.x, 0.6f * b.z, 3.0f) << "filled from the left";
    EXPECT_TRUE(Near(shot.At(b.x + b.z - 4, b.y + b.w / 2), kTrack)) << "the track shows past the fill";

    const glm::vec4 f = ScreenRect(feedRect);
    EXPECT_TRUE(Near(shot.At(f.x + f.z / 2, f.y + f.w / 2), Color(0.2f, 0.9f, 0.3f))) << "the render texture";
    const glm::vec4 o = ScreenRect(ownRect);
    EXPECT_TRUE(Near(shot.At(o.x + o.z / 2, o.y + o.w / 2), Color(1.0f, 0.0f, 1.0f))) << "drawn with its own material, unfogged";
    // The sign's position is projected by the camera that drew it, so the probe follows the field
    // of view and window size.
    const glm::vec3 board = camera->WorldToScreenPoint({-4.0f, 2.2f, 5.0f});
    EXPECT_TRUE(Near(shot.At(board.x, board.y), orange)) << "the world-space canvas, drawn by the camera";

    // New glyphs reach the page on the device: longer text, more bright pixels, still inside.
    label->Text = "Reef octopus";
    // The new text must pass through a whole frame before the capture can show it.
    ASSERT_TRUE(engine.RunFrame());
    const Shot longer{renderer.CaptureScreen()};
    const int longerInside = longer.BrightIn(l);
    // Eleven letters against four should more than double the bright pixels. The rectangle l still
    // applies, since the label's size was set by hand and does not follow its text.
    EXPECT_GT(longerInside, inside * 2);
    EXPECT_LT(longer.BrightEverywhere() - longerInside, 10);
}

} // namespace

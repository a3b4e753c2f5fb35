// The whole exhibit on screen: the real main scene in a hidden 1920 x 1080
// window on a private Xvfb, with the reset dialog opened the way the
// "Restart" button opens it. The screenshot is checked loosely: the reef
// shows round the dialog (blue-green water above, not a flat colour), the
// dialog's panel is drawn where its layout puts it, and its title and
// message are written inside their own rectangles. Skipped, with the
// reason, where no virtual display or OpenGL window can start.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/render_system.hpp"
#include "engine/window/virtual_display.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/exhibit.hpp"
#include "game/rules/game_loop.hpp"
#include "game/ui/popup_dialog.hpp"
#include "moved_preferences.hpp"
#include "engine/log/scoped_test_files.hpp"

namespace {

using engine::Color;
using engine::ui::RectTransform;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

const Color kPanelFill = Color::FromBytes(0x0B, 0x2A, 0x3C);
const Color kTitle = Color::FromBytes(0xFF, 0x7A, 0x59);

bool Near(const Color& a, const Color& b, float tolerance) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) <= tolerance;
}

bool Bright(const Color& c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.75f; }

// A rectangle in screen pixels, from the top-left as the captured image counts.
struct PixelRect {
    int left, top, right, bottom;
    [[nodiscard]] int Area() const { return (right - left) * (bottom - top); }
};

PixelRect OnScreen(const RectTransform& rect) {
    const auto corners = rect.WorldCorners(); // from the bottom-left
    return {static_cast<int>(corners[0].x), kHeight - static_cast<int>(corners[2].y), static_cast<int>(corners[2].x),
            kHeight - static_cast<int>(corners[0].y)};
}

template <class Test>
int CountIn(const engine::CapturedImage& image, const PixelRect& r, Test test) {
    int count = 0;
    for (int y = std::max(0, r.top); y < std::min(kHeight, r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(kWidth, r.right); ++x) count += test(image.PixelAt(x, y));
    return count;
}

struct Region {
    Color mean;
    float spread = 0.0f; // standard deviation of the brightness
};

Region Measure(const engine::CapturedImage& image, const PixelRect& r) {
    double red = 0, green = 0, blue = 0, sum = 0, squares = 0;
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const Color c = image.PixelAt(x, y);
            red += c.r, green += c.g, blue += c.b;
            const double l = (c.r + c.g + c.b) / 3.0;
            sum += l, squares += l * l;
            ++n;
        }
    const double mean = sum / n;
    return {Color(static_cast<float>(red / n), static_cast<float>(green / n), static_cast<float>(blue / n)),
            static_cast<float>(std::sqrt(std::max(0.0, squares / n - mean * mean)))};
}

const RectTransform& RectOf(const engine::SceneObject& root, const char* path) {
    const engine::SceneObject* found = root.Find(path);
    if (!found) throw std::runtime_error(std::string("the dialog has no ") + path);
    const auto* rect = dynamic_cast<const RectTransform*>(&found->GetTransform());
    if (!rect) throw std::runtime_error(std::string(path) + " is not laid out by a RectTransform");
    return *rect;
}

TEST(ExhibitWindowedTest, TheResetDialogShowsOverTheReefWithItsPanelAndTextInPlace) {
    std::string why;
    auto display = engine::VirtualDisplay::Start(kWidth, kHeight, why);
    if (!display) GTEST_SKIP() << "No virtual display, so nothing can be drawn: " << why;

    // A visitor who has seen the guide, so the only dialog is the one opened here.
    engine::test::TemporaryFolder home;
    const game_test::MovedPreferences preferences(home / "preferences.json");
    project::GameLoop::SetHasSeenGameplayGuide(true);

    project::ExhibitOptions options;
    options.content = CORALIND_CONTENT_DIR;
    options.headless = false;
    options.hiddenWindow = true;
    options.terminalConsole = false;
    options.seed = 7;
    options.audioDriver = "dummy"; // the music plays, to no speaker
    project::Exhibit exhibit(options);
    if (exhibit.IsHeadless()) GTEST_SKIP() << "The virtual display " << display->Name() << " gave no OpenGL 3.3 window";

    exhibit.Run(10);
    auto* loop = exhibit.GetEngine().Scenes().FindFirstObjectByType<project::GameLoop>(true);
    ASSERT_NE(loop, nullptr);
    project::ui::PopupDialog* dialog = loop->ResetGameDialog.Get();
    ASSERT_NE(dialog, nullptr) << "the main scene gives the game loop its reset dialog";
    loop->ResetGamePrompt();

    // The dialog fades in on the real clock; then one more frame draws it whole.
    const engine::SceneObject& root = dialog->GetSceneObject();
    const engine::SceneObject* fading = root.Find("Dialog");
    ASSERT_NE(fading, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (engine::ui::CanvasGroup::EffectiveAlpha(*fading) < 1.0f && std::chrono::steady_clock::now() < deadline)
        exhibit.Run(1);
    ASSERT_TRUE(dialog->IsOpen());
    ASSERT_FLOAT_EQ(engine::ui::CanvasGroup::EffectiveAlpha(*fading), 1.0f) << "the dialog never finished fading in";
    exhibit.Run(1);

    const engine::CapturedImage shot = exhibit.Renderer().CaptureScreen();
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);

    const PixelRect panel = OnScreen(RectOf(root, "Dialog/Panel"));
    const PixelRect title = OnScreen(RectOf(root, "Dialog/Panel/Title"));
    const PixelRect message = OnScreen(RectOf(root, "Dialog/Panel/Message"));
    ASSERT_GT(panel.Area(), 0);
    ASSERT_GT(title.Area(), 0);
    EXPECT_LT(panel.left, kWidth / 2);
    EXPECT_GT(panel.right, kWidth / 2) << "the dialog is centred";

    // The reef above the panel, dimmed by the dialog's backdrop: water
    // that is blue-green and not one flat colour.
    const Region water = Measure(shot, {0, 0, kWidth, std::max(40, panel.top - 40)});
    EXPECT_GT(water.mean.b, water.mean.r);
    EXPECT_GT(water.mean.g, water.mean.r);
    EXPECT_GT(water.spread, 0.01f) << "the reef is drawn behind the dialog";

    // The panel's own dark fill fills most of a strip inside its left edge.
    const PixelRect margin{panel.left + 8, title.top, std::min(panel.left + 24, title.left), message.bottom};
    ASSERT_GT(margin.Area(), 0);
    const int fill = CountIn(shot, margin, [](const Color& c) { return Near(c, kPanelFill, 0.08f); });
    EXPECT_GT(fill, margin.Area() * 8 / 10);

    // The title's coral letters and the message's light letters, each in its own rectangle.
    const auto coral = [](const Color& c) { return Near(c, kTitle, 0.12f); };
    EXPECT_GT(CountIn(shot, title, coral), title.Area() / 50);
    EXPECT_GT(CountIn(shot, message, Bright), message.Area() / 100);
    EXPECT_EQ(CountIn(shot, message, coral), 0) << "the message is not written in the title's colour";
}

} // namespace

// The touch cursors on the real OpenGL renderer in a hidden window: a ring
// is drawn where each finger is, over everything, and goes when the finger
// lifts or the visualiser's object is switched off. Skipped, with the
// reason, where no virtual display or OpenGL window can start.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/assets/texture.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input_event.hpp"
#include "engine/input/touch_cursor_visualizer.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/window/hidden_window.hpp"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;

bool Near(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) < 0.08f && std::abs(a.g - b.g) < 0.08f && std::abs(a.b - b.b) < 0.08f;
}

TEST(TouchCursorWindowedTest, ARingShowsUnderEveryFingerWhileEnabled) {
    auto window = render_test::OpenHiddenWindow(kWidth, kHeight);
    if (!window.backend) GTEST_SKIP() << window.skipReason;
    engine::EngineOptions options;
    options.backend = std::move(window.backend);
    engine::Engine engine(std::move(options));
    engine::RenderSystem renderer(engine);
    engine::Scene& scene = engine.Scenes().ActiveScene();
    const engine::Color water(0.1f, 0.3f, 0.4f);
    scene.CreateRoot("Camera").AddComponent<engine::Camera>()->BackgroundColor = water;

    // A ring picture: opaque white edge, clear middle.
    engine::Texture ring;
    constexpr int kSize = 32;
    std::vector<std::uint8_t> pixels(kSize * kSize * 4, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float r = std::hypot(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f);
            const bool edge = r > kSize / 2.0f - 5.0f && r < kSize / 2.0f;
            for (int c = 0; c < 4; ++c) pixels[(y * kSize + x) * 4 + c] = edge ? 255 : 0;
        }
    ring.SetPixels(kSize, kSize, pixels);
    engine::Sprite sprite;
    sprite.SourceTexture = &ring;

    engine::SceneObject& object = scene.CreateRoot("TouchCursors");
    auto* cursors = object.AddComponent<engine::TouchCursorVisualizer>();
    cursors->Cursor = &sprite;
    cursors->Size = 160.0f; // 40 pixels on this 270 pixel high screen
    cursors->Tint = engine::Color(1.0f, 0.5f, 0.0f, 1.0f);

    engine::InputQueue& input = renderer.Input();
    const glm::vec2 finger(120.0f, 100.0f); // from the bottom-left
    input.Push(engine::InputEvent::Pointer(engine::InputEventType::PointerDown, input.ClaimFingerId(), finger));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(engine.RunFrame());
    const auto at = [&](glm::vec2 p) {
        const engine::CapturedImage image = renderer.CaptureScreen();
        return image.PixelAt(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
    };
    EXPECT_TRUE(Near(at(finger + glm::vec2(18.0f, 0.0f)), cursors->Tint)) << "the ring's edge, in its tint";
    EXPECT_TRUE(Near(at(finger), water)) << "the ring is open in the middle";
    EXPECT_TRUE(Near(at({400.0f, 200.0f}), water)) << "nothing where no finger is";

    object.SetActive(false);
    ASSERT_TRUE(engine.RunFrame());
    EXPECT_TRUE(Near(at(finger + glm::vec2(18.0f, 0.0f)), water)) << "switched off";
    object.SetActive(true);
    input.Push(engine::InputEvent::Pointer(engine::InputEventType::PointerUp, 0, finger));
    ASSERT_TRUE(engine.RunFrame());
    EXPECT_TRUE(Near(at(finger + glm::vec2(18.0f, 0.0f)), water)) << "the finger lifted";
}

} // namespace

// Where the window really is in each screen mode, on a private Xvfb without
// a window manager (as on a kiosk's bare X server, where nobody answers a
// full-screen or maximise request): asked of the X server, not of SDL.
// Skipped, with the reason, where no virtual display or OpenGL window can
// start, or the X libraries were not linked.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/window/virtual_display.hpp"
#include "engine/window/window_backend.hpp"

#ifdef CORALIND_HAVE_XTEST
#include "engine/window/x_server_window.hpp"
#endif

namespace {

constexpr int kDisplayWidth = 1280;
constexpr int kDisplayHeight = 720;

TEST(WindowPlacementWindowedTest, EveryModeCoversItsPartOfTheDisplayWithoutAWindowManager) {
#ifndef CORALIND_HAVE_XTEST
    GTEST_SKIP() << "Built without the X libraries that ask the X server where the window is";
#else
    std::string why;
    auto display = engine::VirtualDisplay::Start(kDisplayWidth, kDisplayHeight, why);
    if (!display) GTEST_SKIP() << "No virtual display: " << why;
    engine::WindowDef def = engine::DefaultWindowDef();
    def.title = "Placement";
    def.width = 640;
    def.height = 480;
    def.position = glm::ivec2(100, 50);
    def.vSyncCount = 0;
    engine::EngineOptions options;
    try {
        options.backend = engine::CreateWindowBackend(def);
    } catch (const engine::NotSupportedError& e) {
        GTEST_SKIP() << "No OpenGL window on " << display->Name() << ": " << e.what();
    }
    auto* window = dynamic_cast<engine::WindowBackend*>(options.backend.get());
    engine::Engine engine(std::move(options));
    const render_test::XConnection x;
    ASSERT_NE(x.Get(), nullptr);

    using Mode = engine::FullScreenMode;
    struct Case {
        Mode mode;
        render_test::ServerWindow expected;
        glm::ivec2 resolution{0}; // set through SetResolution in that mode; none: SetFullScreenMode
    };
    const render_test::ServerWindow whole{0, 0, kDisplayWidth, kDisplayHeight};
    const render_test::ServerWindow windowed{100, 50, 640, 480};
    const Case cases[] = {
        {Mode::Windowed, windowed},    {Mode::FullScreenWindow, whole}, {Mode::Windowed, windowed},
        {Mode::MaximizedWindow, whole}, {Mode::Windowed, windowed},      {Mode::ExclusiveFullScreen, whole},
        {Mode::FullScreenWindow, whole}, {Mode::Windowed, windowed},
        // A new size while full screen is the size the window takes when windowed again.
        {Mode::FullScreenWindow, whole, {800, 600}}, {Mode::Windowed, {100, 50, 800, 600}},
    };
    for (const Case& c : cases) {
        const std::string mode(engine::EnumName(c.mode));
        if (c.resolution.x > 0)
            window->SetResolution(c.resolution.x, c.resolution.y, c.mode, 0.0);
        else
            window->SetFullScreenMode(c.mode);
        // The server applies the requests in its own time: wait for it, a while at most.
        std::optional<render_test::ServerWindow> seen;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        do {
            engine.RunFrame();
            XSync(x.Get(), False);
            seen = render_test::FindServerWindow(x.Get(), "Placement");
            if (seen && seen->x == c.expected.x && seen->y == c.expected.y && seen->width == c.expected.width &&
                seen->height == c.expected.height)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        ASSERT_TRUE(seen) << mode << ": the window is not on the X server";
        EXPECT_EQ(seen->x, c.expected.x) << mode;
        EXPECT_EQ(seen->y, c.expected.y) << mode;
        EXPECT_EQ(seen->width, c.expected.width) << mode;
        EXPECT_EQ(seen->height, c.expected.height) << mode;
        EXPECT_EQ(window->Width(), c.expected.width) << mode << ": the renderer draws another size than the window has";
        EXPECT_EQ(window->Height(), c.expected.height) << mode;
    }
#endif
}

} // namespace

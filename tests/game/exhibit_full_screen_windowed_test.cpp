// The exhibit in full screen on a bare X server, the way kiosks often run:
// a private Xvfb of 1920 x 1080 with no window manager, so nobody answers a
// full-screen request but the program itself. The window must cover the
// display, and input at a button's place on the glass must press that
// button: a mouse click sent through the X server (XTest), and a touch as a
// touch screen over the display reports it (a fraction of the window).
// Skipped, with the reason, where no virtual display, OpenGL window or
// XTest library is at hand.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <SDL.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/window/virtual_display.hpp"
#include "game/exhibit.hpp"
#include "game/rules/game_loop.hpp"
#include "game/ui/popup_dialog.hpp"
#include "moved_preferences.hpp"

// Last: Xlib's macros (None, Bool, Status ...) would break the headers above.
#ifdef CORALIND_HAVE_XTEST
#include "engine/window/x_server_window.hpp"

#include <X11/extensions/XTest.h>
#endif

namespace {

constexpr int kDisplayWidth = 1920;
constexpr int kDisplayHeight = 1080;

#ifdef CORALIND_HAVE_XTEST

// Runs frames until `done` holds or 20 seconds of real time have passed.
bool RunUntil(project::Exhibit& exhibit, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) exhibit.Run(1);
    return done();
}

// Answers the dialog and lets it fade out, so it can open again.
void Close(project::Exhibit& exhibit, project::ui::PopupDialog& dialog) {
    dialog.Cancel();
    ASSERT_TRUE(RunUntil(exhibit, [&dialog] { return !dialog.IsOpen(); }));
}

#endif

TEST(ExhibitFullScreenWindowedTest, FillsADisplayWithoutAWindowManagerAndTakesInputWhereTheInterfaceIsDrawn) {
#ifndef CORALIND_HAVE_XTEST
    GTEST_SKIP() << "Built without the XTest library (libxtst-dev), which sends the clicks";
#else
    std::string why;
    auto display = engine::VirtualDisplay::Start(kDisplayWidth, kDisplayHeight, why);
    if (!display) GTEST_SKIP() << "No virtual display, so nothing can be drawn: " << why;

    engine::test::TemporaryFolder home;
    const game_test::MovedPreferences preferences(home / "preferences.json");
    project::GameLoop::SetHasSeenGameplayGuide(true);

    project::ExhibitOptions options;
    options.content = CORALIND_CONTENT_DIR;
    options.headless = false;
    options.exhibitMode = true;
    options.terminalConsole = false;
    options.seed = 11;
    project::Exhibit exhibit(options);
    if (exhibit.IsHeadless()) GTEST_SKIP() << "The virtual display " << display->Name() << " gave no OpenGL 3.3 window";
    exhibit.Run(5);

    const render_test::XConnection connection;
    ::Display* x = connection.Get();
    ASSERT_NE(x, nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(x, &event, &error, &major, &minor)) GTEST_SKIP() << "The X server has no XTest extension";

    // The window covers the display, and the renderer draws the same size.
    const std::optional<render_test::ServerWindow> window = render_test::FindServerWindow(x, "Coralind");
    ASSERT_TRUE(window) << "the exhibit's window is not on the X server";
    EXPECT_EQ(window->x, 0);
    EXPECT_EQ(window->y, 0);
    EXPECT_EQ(window->width, kDisplayWidth);
    EXPECT_EQ(window->height, kDisplayHeight);
    const engine::Display& screen = exhibit.Renderer().GetDisplay();
    EXPECT_EQ(screen.Width(), window->width);
    EXPECT_EQ(screen.Height(), window->height);

    auto* loop = exhibit.GetEngine().Scenes().FindFirstObjectByType<project::GameLoop>(true);
    ASSERT_NE(loop, nullptr);
    project::ui::PopupDialog* dialog = loop->ResetGameDialog.Get();
    ASSERT_NE(dialog, nullptr);
    const engine::SceneObject* restart = exhibit.GetEngine().Scenes().ActiveScene().Find("Hud/StaffButtons/Restart");
    ASSERT_NE(restart, nullptr) << "the main scene has its Restart button";
    const auto* rect = dynamic_cast<const engine::ui::RectTransform*>(&restart->GetTransform());
    ASSERT_NE(rect, nullptr);
    // The button's centre on the glass, from the display's top-left.
    const auto corners = rect->WorldCorners(); // canvas pixels from the bottom-left
    const int centreX = static_cast<int>((corners[0].x + corners[2].x) * 0.5f);
    const int centreY = kDisplayHeight - static_cast<int>((corners[0].y + corners[2].y) * 0.5f);
    ASSERT_FALSE(dialog->IsOpen());

    // A click through the X server at that place.
    XTestFakeMotionEvent(x, -1, centreX, centreY, CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XFlush(x);
    exhibit.Run(3);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XFlush(x);
    EXPECT_TRUE(RunUntil(exhibit, [dialog] { return dialog->IsOpen(); }))
        << "a click at the Restart button's centre (" << centreX << ", " << centreY << ") did not press it";
    if (dialog->IsOpen()) Close(exhibit, *dialog);

    // A touch at the same place, as a fraction of the window the way touch
    // screens report it.
    SDL_Event touch{};
    touch.tfinger.fingerId = 1;
    touch.tfinger.x = static_cast<float>(centreX - window->x) / static_cast<float>(window->width);
    touch.tfinger.y = static_cast<float>(centreY - window->y) / static_cast<float>(window->height);
    touch.tfinger.pressure = 1.0f;
    touch.type = SDL_FINGERDOWN;
    SDL_PushEvent(&touch);
    exhibit.Run(3);
    touch.type = SDL_FINGERUP;
    SDL_PushEvent(&touch);
    EXPECT_TRUE(RunUntil(exhibit, [dialog] { return dialog->IsOpen(); }))
        << "a touch at the Restart button's centre did not press it";
#endif
}

} // namespace

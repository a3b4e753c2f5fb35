// A hidden OpenGL 3.3 window on a private Xvfb, for the tests that need
// pixels. Without one the test skips with the reason:
//
//   auto window = render_test::OpenHiddenWindow(kWidth, kHeight);
//   if (!window.backend) GTEST_SKIP() << window.skipReason;
//   engine::EngineOptions options;
//   options.backend = std::move(window.backend);
//
// Keep the HiddenWindow alive while the engine draws: it owns the display.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/backend.hpp"
#include "engine/core/errors.hpp"
#include "engine/window/virtual_display.hpp"
#include "engine/window/window_backend.hpp"

namespace render_test {

struct HiddenWindow {
    std::optional<engine::VirtualDisplay> display;
    std::unique_ptr<engine::Backend> backend;
    std::string skipReason; // why there is no backend
};

// A window of `width` x `height` pixels without vertical sync.
inline HiddenWindow OpenHiddenWindow(int width, int height) {
    std::string why;
    HiddenWindow window{engine::VirtualDisplay::Start(1280, 720, why), nullptr, {}};
    if (!window.display) {
        window.skipReason = "No virtual display, so nothing can be drawn: " + why;
        return window;
    }
    engine::WindowDef def = engine::DefaultWindowDef();
    def.hidden = true;
    def.width = width;
    def.height = height;
    def.vSyncCount = 0;
    try {
        window.backend = engine::CreateWindowBackend(def);
    } catch (const engine::NotSupportedError& e) {
        window.skipReason = "The virtual display " + window.display->Name() + " gave no OpenGL 3.3 window: " + e.what();
    }
    return window;
}

} // namespace render_test

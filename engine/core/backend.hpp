// The platform under the engine: where input comes from and where frames
// go. The headless backend has no window, GPU or sound and is a full mode of
// the engine, not a stand-in; the window backend adds the real ones.
#pragma once

#include <string_view>

namespace engine {

class Engine;

class Backend {
public:
    virtual ~Backend() = default;
    [[nodiscard]] virtual std::string_view Name() const noexcept = 0;
    [[nodiscard]] virtual bool IsHeadless() const noexcept = 0;
    // Start of a frame: read the platform's events and input.
    virtual void BeginFrame(Engine&) {}
    // End of a frame: show it and keep to the frame rate.
    virtual void EndFrame(Engine&) {}
    // The platform asked the application to close (window closed, signal).
    [[nodiscard]] virtual bool QuitRequested() const noexcept { return false; }
};

class HeadlessBackend final : public Backend {
public:
    [[nodiscard]] std::string_view Name() const noexcept override { return "headless"; }
    [[nodiscard]] bool IsHeadless() const noexcept override { return true; }
};

} // namespace engine

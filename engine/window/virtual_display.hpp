// A private X server for runs that need pixels where no display server
// runs (screenshots from the command line, windowed tests): starts Xvfb on
// a display number it picks itself (-displayfd), points DISPLAY at it for
// this process and stops it again when destroyed, restoring DISPLAY.
//
//   std::string why;
//   auto display = engine::VirtualDisplay::Start(1920, 1080, why);
//   if (!display) ... why says what is missing (no Xvfb installed, or it failed)
//   ... open the window backend, draw, take the screenshot ...
//
// It also sets LIBGL_ALWAYS_SOFTWARE, so every machine draws with the same
// software rasteriser. The server stops with this process even when the
// process is killed, or sooner if the thread that started it ends: start it
// from the main thread. One at a time: DISPLAY is process-wide.
#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

namespace engine {

class VirtualDisplay {
public:
    // Starts Xvfb with one screen of the given size (24-bit colour); waits
    // up to 10 seconds for it to accept connections. `error` says why not.
    [[nodiscard]] static std::optional<VirtualDisplay> Start(int width, int height, std::string& error);

    VirtualDisplay(VirtualDisplay&& other) noexcept;
    VirtualDisplay& operator=(VirtualDisplay&&) = delete;
    ~VirtualDisplay();

    // The display's name, as in DISPLAY (":42").
    [[nodiscard]] const std::string& Name() const noexcept { return name_; }

private:
    VirtualDisplay(pid_t pid, std::string name, std::string previous, bool hadPrevious);

    pid_t pid_ = -1;
    std::string name_;
    std::string previousDisplay_;
    bool hadPrevious_ = false;
};

} // namespace engine

// A private X server for the windowed test: starts Xvfb on a display number
// it picks itself (-displayfd), points DISPLAY at it for this process and
// stops it again. Tests that need pixels skip, saying why, when it cannot
// start (no Xvfb installed, or it fails).
#pragma once

#include <optional>
#include <string>

#include <sys/types.h>

namespace coralind::test {

class VirtualDisplay {
public:
    // Starts Xvfb with one screen of the given size; `error` says why not.
    static std::optional<VirtualDisplay> Start(int width, int height, std::string& error);

    VirtualDisplay(VirtualDisplay&& other) noexcept;
    VirtualDisplay& operator=(VirtualDisplay&&) = delete;
    ~VirtualDisplay();

    [[nodiscard]] const std::string& Name() const noexcept { return name_; } // ":42"

private:
    VirtualDisplay(pid_t pid, std::string name, std::string previous, bool hadPrevious);

    pid_t pid_ = -1;
    std::string name_;
    std::string previousDisplay_;
    bool hadPrevious_ = false;
};

} // namespace coralind::test

// The exhibit's own start-up switches (the engine's and the game's are read
// by their own code):
//   --headless        no window, GPU or sound; the virtual clock runs as fast as it can
//   --frames N        stop after N frames
//   --content DIR     the content folder (default: next to the program, or installed)
//   --exhibit         full-screen window without a pointer, as on the exhibit's screen
//   --screenshot FILE render the frames (see --frames, default 60) and write the last to FILE
//   --seed N          every game starts from seed N (a whole number, may be negative)
//   --autoplay        a built-in player presses the buttons; the log goes to standard output
//   --turns N         stop after N turns
//   --capture-guide DIR  record the gameplay guide's clips into DIR (guide_capture.hpp)
// Unknown switches are left for the layers that read them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace coralind {

struct LaunchOptions {
    bool headless = false;
    std::int64_t frames = -1;
    std::optional<std::filesystem::path> content;
    bool exhibit = false;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::int32_t> seed;
    bool autoplay = false;
    std::optional<std::int64_t> turns;
    std::optional<std::filesystem::path> captureGuide;
    std::vector<std::string> problems; // switches given wrongly, one message each
};

[[nodiscard]] LaunchOptions ReadLaunchOptions(const std::vector<std::string>& arguments);

// The content folder: --content, else "content" beside the program (the
// build tree), else the installed share folder beside its bin folder.
[[nodiscard]] std::optional<std::filesystem::path> FindContent(const LaunchOptions& options,
                                                              const std::filesystem::path& executable);

// True when a display server is named in the environment.
[[nodiscard]] bool DisplayAvailable();

} // namespace coralind

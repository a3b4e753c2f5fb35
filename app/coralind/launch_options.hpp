// The exhibit's own start-up switches, all of the form "--name" (the table
// kSwitches below, which --help lists), and the single-dash switches that the
// engine and game layers read for themselves ("-Exec", "-ExecConfig",
// "-screen-..."), which this reader leaves alone but lists too.
//
// An unknown "--" switch, a missing or malformed value: each is a problem
// with a message naming the switch; main reports them and starts nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace coralind {

enum class SwitchId { Help, Version, Headless, Frames, Content, Exhibit, Screenshot, Seed, Autoplay, Turns, CaptureGuide };

// One switch as --help lists it: its name, the value it takes ("" for
// none) and what it does.
struct SwitchInfo {
    std::string_view name;
    std::string_view value;
    std::string_view description;
};

struct ExhibitSwitch {
    SwitchId id;
    SwitchInfo info;
};

inline constexpr ExhibitSwitch kSwitches[] = {
    {SwitchId::Help, {"--help", "", "lists the switches and exits"}},
    {SwitchId::Version, {"--version", "", "shows the version and exits"}},
    {SwitchId::Headless, {"--headless", "", "no window, GPU or sound; the virtual clock runs as fast as it can"}},
    {SwitchId::Frames, {"--frames", "N", "stops after N frames"}},
    {SwitchId::Turns, {"--turns", "N", "stops after N turns of the game"}},
    {SwitchId::Content, {"--content", "DIR", "the content folder (default: beside the program, or installed)"}},
    {SwitchId::Exhibit, {"--exhibit", "", "a full-screen window without a pointer, as on the exhibit's screen"}},
    {SwitchId::Screenshot,
     {"--screenshot", "FILE", "renders the frames of --frames (default 60) and writes the last to FILE"}},
    {SwitchId::Seed, {"--seed", "N", "every game starts from seed N, a whole number that may be negative"}},
    {SwitchId::Autoplay, {"--autoplay", "", "a built-in player presses the buttons; the log goes to standard output"}},
    {SwitchId::CaptureGuide, {"--capture-guide", "DIR", "records the gameplay guide's clips from the game into DIR"}},
};

struct LaunchOptions {
    bool help = false;
    bool version = false;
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

// `arguments` as main receives them, the program first.
[[nodiscard]] LaunchOptions ReadLaunchOptions(const std::vector<std::string>& arguments);

// The single-dash switches read elsewhere, in the order --help lists them.
[[nodiscard]] std::span<const SwitchInfo> LayerSwitches();

// What --help prints: a usage line, then every switch on a line of its own.
[[nodiscard]] std::string HelpText(std::string_view program);
// What --version prints: "coralind <version>".
[[nodiscard]] std::string VersionText();

// The content folder: --content, else "content" beside the program (the
// build tree), else the installed share folder beside its bin folder.
[[nodiscard]] std::optional<std::filesystem::path> FindContent(const LaunchOptions& options,
                                                              const std::filesystem::path& executable);

// True when a display server is named in the environment.
[[nodiscard]] bool DisplayAvailable();

} // namespace coralind

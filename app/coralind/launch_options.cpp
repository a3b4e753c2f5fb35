#include "launch_options.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

#include <fmt/format.h>

#include "foundation/commandline/display_extensions.hpp"
#include "foundation/console/config_commands.hpp"

namespace coralind {

namespace fs = std::filesystem;

namespace {

using veltrane::extensions::console::ConfigCommands;
namespace display = veltrane::extensions::DisplayExtensions;

// The whole number in `text`, or nullopt when it is not one of T's range.
template <class T>
std::optional<T> WholeNumber(const std::string& text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the second test is what turns down
    // trailing text: "12x" parses as 12 but leaves `end` one short. Empty text and numbers outside
    // T's range are reported through `ec`.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

const ExhibitSwitch* FindSwitch(std::string_view name) {
    const auto it = std::find_if(std::begin(kSwitches), std::end(kSwitches),
                                 [name](const ExhibitSwitch& s) { return s.info.name == name; });
    return it == std::end(kSwitches) ? nullptr : &*it;
}

// Puts the value of `id` into `options`, or a problem naming the switch.
void Apply(SwitchId id, const std::string& value, LaunchOptions& options) {
    switch (id) {
    case SwitchId::Help: options.help = true; return;
    case SwitchId::Version: options.version = true; return;
    case SwitchId::Headless: options.headless = true; return;
    case SwitchId::Exhibit: options.exhibit = true; return;
    case SwitchId::Autoplay: options.autoplay = true; return;
    case SwitchId::Frames:
        if (const auto frames = WholeNumber<std::int64_t>(value); frames && *frames >= 0) options.frames = *frames;
        else options.problems.push_back("--frames expects a whole number of 0 or more, got '" + value + "'");
        return;
    case SwitchId::Turns:
        if (const auto turns = WholeNumber<std::int64_t>(value); turns && *turns >= 0) options.turns = turns;
        else options.problems.push_back("--turns expects a whole number of 0 or more, got '" + value + "'");
        return;
    case SwitchId::Seed:
        options.seed = WholeNumber<std::int32_t>(value);
        if (!options.seed)
            options.problems.push_back("--seed expects a whole number that fits 32 bits, got '" + value + "'");
        return;
    case SwitchId::Content: options.content = fs::path(value); return;
    case SwitchId::Screenshot: options.screenshot = fs::path(value); return;
    case SwitchId::CaptureGuide: options.captureGuide = fs::path(value); return;
    }
}

} // namespace

LaunchOptions ReadLaunchOptions(const std::vector<std::string>& arguments) {
    LaunchOptions options;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // Single-dash switches and their values belong to the layers that read them.
        if (!a.starts_with("--")) continue;
        const ExhibitSwitch* known = FindSwitch(a);
        if (!known) {
            options.problems.push_back(fmt::format("Unknown switch '{}' (coralind --help lists them)", a));
            continue;
        }
        std::string value;
        if (!known->info.value.empty()) {
            // A value never starts with "--": that is the next switch, given too early.
            if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--")) {
                options.problems.push_back(fmt::format("{} needs a value ({})", a, known->info.value));
                continue;
            }
            value = arguments[++i];
        }
        Apply(known->id, value, options);
    }
    return options;
}

std::span<const SwitchInfo> LayerSwitches() {
    static const std::array<SwitchInfo, 6> layers{{
        {ConfigCommands::EXEC_SWITCH_NAME, "LINE...", "runs console lines after the start-up scripts"},
        {ConfigCommands::EXEC_CONFIG_SWITCH_NAME, "FILE", "runs a console script after the autoexec.cfg files"},
        {display::FULLSCREEN_MODE_SWITCH_NAME, "N",
         "0 exclusive full screen, 1 full-screen window, 2 maximised window, 3 windowed"},
        {display::X_POSITION_SWITCH_NAME, "X", "the window's left edge in pixels (windowed only)"},
        {display::Y_POSITION_SWITCH_NAME, "Y", "the window's top edge in pixels (windowed only)"},
        {display::BORDERLESS_MODE_SWITCH_NAME, "0|1", "read on request only, not at start-up"},
    }};
    return layers;
}

std::string HelpText(std::string_view program) {
    const auto line = [](const SwitchInfo& s) {
        const std::string usage = s.value.empty() ? std::string(s.name) : fmt::format("{} {}", s.name, s.value);
        return fmt::format("  {:<28} {}\n", usage, s.description);
    };
    std::string text = fmt::format("Usage: {} [switches]\n\nThe exhibit's switches:\n", program);
    for (const ExhibitSwitch& s : kSwitches) text += line(s.info);
    text += "\nStart-up switches of the game and its console:\n";
    for (const SwitchInfo& s : LayerSwitches()) text += line(s);
    return text;
}

std::string VersionText() { return fmt::format("coralind {}", CORALIND_VERSION); }

std::optional<fs::path> FindContent(const LaunchOptions& options, const fs::path& executable) {
    std::error_code ec;
    if (options.content) {
        // A folder named by hand is final: if it is not a directory, the places below are not
        // tried.
        if (fs::is_directory(*options.content, ec)) return fs::absolute(*options.content, ec);
        return std::nullopt;
    }
    const fs::path folder = executable.parent_path();
    // For a program at /opt/x/bin/coralind this tries /opt/x/bin/content, then
    // /opt/x/share/coralind/content. A candidate counts only if it holds a "scenes" folder, so an
    // unrelated folder called "content" is passed over.
    for (const fs::path& candidate : {folder / "content", folder.parent_path() / "share" / "coralind" / "content"})
        if (fs::is_directory(candidate / "scenes", ec)) return fs::weakly_canonical(candidate, ec);
    return std::nullopt;
}

bool DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as not set.
        if (value && *value) return true;
    }
    return false;
}

} // namespace coralind

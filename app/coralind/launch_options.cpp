#include "launch_options.hpp"

#include <charconv>
#include <cstdlib>

namespace coralind {

namespace fs = std::filesystem;

namespace {

// The whole number in `text`, or nullopt when it is not one of T's range.
template <class T>
std::optional<T> WholeNumber(const std::string& text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

LaunchOptions ReadLaunchOptions(const std::vector<std::string>& arguments) {
    LaunchOptions options;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--frames") {
            if (!hasValue) {
                options.problems.push_back("--frames needs a number of frames");
                continue;
            }
            const std::string& text = arguments[++i];
            std::int64_t frames = -1;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), frames);
            if (ec != std::errc{} || end != text.data() + text.size() || frames < 0)
                options.problems.push_back("--frames expects a whole number of 0 or more, got '" + text + "'");
            else
                options.frames = frames;
        } else if (a == "--seed") {
            if (!hasValue) {
                options.problems.push_back("--seed needs a number");
                continue;
            }
            const std::string& text = arguments[++i];
            options.seed = WholeNumber<std::int32_t>(text);
            if (!options.seed) options.problems.push_back("--seed expects a whole number that fits 32 bits, got '" + text + "'");
        } else if (a == "--turns") {
            if (!hasValue) {
                options.problems.push_back("--turns needs a number of turns");
                continue;
            }
            const std::string& text = arguments[++i];
            options.turns = WholeNumber<std::int64_t>(text);
            if (!options.turns || *options.turns < 0) {
                options.turns.reset();
                options.problems.push_back("--turns expects a whole number of 0 or more, got '" + text + "'");
            }
        } else if (a == "--autoplay") {
            options.autoplay = true;
        } else if (a == "--exhibit") {
            options.exhibit = true;
        } else if (a == "--screenshot") {
            if (!hasValue) {
                options.problems.push_back("--screenshot needs a file name");
                continue;
            }
            options.screenshot = fs::path(arguments[++i]);
        } else if (a == "--capture-guide") {
            if (!hasValue) {
                options.problems.push_back("--capture-guide needs a folder");
                continue;
            }
            options.captureGuide = fs::path(arguments[++i]);
        } else if (a == "--content") {
            if (!hasValue) {
                options.problems.push_back("--content needs a folder");
                continue;
            }
            options.content = fs::path(arguments[++i]);
        }
    }
    return options;
}

std::optional<fs::path> FindContent(const LaunchOptions& options, const fs::path& executable) {
    std::error_code ec;
    if (options.content) {
        if (fs::is_directory(*options.content, ec)) return fs::absolute(*options.content, ec);
        return std::nullopt;
    }
    const fs::path folder = executable.parent_path();
    for (const fs::path& candidate : {folder / "content", folder.parent_path() / "share" / "coralind" / "content"})
        if (fs::is_directory(candidate / "scenes", ec)) return fs::weakly_canonical(candidate, ec);
    return std::nullopt;
}

bool DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

} // namespace coralind

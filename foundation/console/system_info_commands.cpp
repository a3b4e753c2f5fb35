/*
 * Answers questions about the machine by reading small system files, calling uname and
 * gethostname, or asking the current renderer. The helpers at the top report a missing file or an
 * unreadable number as nullopt, which lets a property try its sources in order of preference and
 * end in a fixed fallback. The device identifier and the graphics properties have no such fallback
 * and throw instead. Nothing is cached here, so a call reads its sources again.
 */
#include "foundation/console/system_info_commands.hpp"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <sys/utsname.h>
#include <unistd.h>

#include "engine/assets/asset_library.hpp"
#include "foundation/console/setting_command_support.hpp"
#include "foundation/errors.hpp"

namespace veltrane::extensions::console {

namespace fs = std::filesystem;

namespace {

// Text of nothing but white space gives an empty string. Once the first search has found a
// character the second must find one too, so only the first needs a check.
std::string Trim(std::string text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The first line of a small system file, trimmed; nullopt when unreadable or blank.
std::optional<std::string> FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    // An empty file opens but fails in getline, so it counts as unreadable too.
    if (!in || !std::getline(in, line)) return std::nullopt;
    line = Trim(std::move(line));
    if (line.empty()) return std::nullopt;
    return line;
}

// The value of the first "key : value" line of /proc/cpuinfo with that key.
std::optional<std::string> CpuInfo(std::string_view key) {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);) {
        const std::size_t colon = line.find(':');
        // The key is trimmed before the comparison because /proc/cpuinfo pads it with tabs. The
        // split is at the first colon, so a value may contain colons of its own.
        if (colon == std::string::npos || Trim(line.substr(0, colon)) != key) continue;
        std::string value = Trim(line.substr(colon + 1));
        // A matching line with a blank value is passed over and the search goes on, usually to the
        // next CPU's entry.
        if (!value.empty()) return value;
    }
    return std::nullopt;
}

std::optional<std::string> OsReleaseName() {
    std::ifstream in("/etc/os-release");
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("PRETTY_NAME=")) continue;
        // 12 is the length of "PRETTY_NAME=". A value that starts with a quote loses its first and
        // last character; an unquoted one is kept as it stands.
        std::string value = line.substr(12);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

// Reads the leading whole number and ignores what follows, so "2400.125" gives 2400. Leading white
// space is not skipped, which is why callers pass trimmed text.
std::optional<long long> ReadNumber(std::string_view text) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end == text.data()) return std::nullopt;
    return value;
}

// Throws InvalidOperationError when no engine is running or it has no renderer.
const engine::GraphicsApiInfo& Api() { return SettingCommandSupport::CurrentRenderer().ApiInfo(); }

} // namespace

std::string SystemInfoCommands::DeviceModel() {
    const auto vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    const auto product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    // A vendor without a product is not enough for an answer; the lookup then goes on to the
    // device tree, where boards without DMI, such as many ARM ones, keep their model.
    if (vendor && product) return *vendor + " " + *product;
    if (product) return *product;
    if (auto model = FirstLine("/sys/firmware/devicetree/base/model")) return *model;
    return "Unknown";
}

std::string SystemInfoCommands::DeviceName() {
    char name[256] = {};
    // gethostname may leave a cut-off name without a terminator. The buffer starts zeroed and its
    // last byte is withheld from the call, so the result always ends in a zero.
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "Unknown";
    return name;
}

std::string SystemInfoCommands::OperatingSystem() {
    utsname uts{};
    // Built before the distribution's name is looked up, because it serves both as the part in
    // parentheses and as the whole answer when there is no such name.
    const std::string kernel = ::uname(&uts) == 0 ? std::string(uts.sysname) + " " + uts.release + " " + uts.machine
                                                  : std::string("Linux");
    if (auto name = OsReleaseName()) return *name + " (" + kernel + ")";
    return kernel;
}

std::string SystemInfoCommands::ProcessorType() {
    if (auto model = CpuInfo("model name")) return *model;
    // Some ARM kernels list "Hardware" and no "model name"; when both are absent the machine
    // architecture from uname stands in.
    if (auto hardware = CpuInfo("Hardware")) return *hardware;
    utsname uts{};
    return ::uname(&uts) == 0 ? std::string(uts.machine) : std::string("Unknown");
}

std::string SystemInfoCommands::DeviceUniqueIdentifier() {
    // The machine id is a secret of the machine; only a value derived from it leaves.
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
        if (auto id = FirstLine(file)) return engine::AssetLibrary::DeriveGuid("coralind device " + *id);
    throw NotSupportedError("SystemInfo.DeviceUniqueIdentifier: this machine has no machine id");
}

// These three need a running engine with a renderer and pass on the errors of Api().
std::string SystemInfoCommands::GraphicsDeviceName() { return Api().renderer; }
std::string SystemInfoCommands::GraphicsDeviceVendor() { return Api().vendor; }
std::string SystemInfoCommands::GraphicsDeviceVersion() { return Api().version; }

float SystemInfoCommands::BatteryLevel() {
    std::error_code ec;
    // With the error code, a machine without this folder gives an empty loop and so -1, not an
    // exception.
    for (const auto& entry : fs::directory_iterator("/sys/class/power_supply", ec)) {
        // An entry whose type cannot be read compares as nullopt, which is unequal to "Battery",
        // and is skipped.
        if (FirstLine(entry.path() / "type") != "Battery") continue;
        // The file holds a percentage, so 87 becomes 0.87. A battery without a readable capacity
        // does not end the search; the next entry is tried.
        if (auto capacity = FirstLine(entry.path() / "capacity"))
            if (auto percent = ReadNumber(*capacity)) return static_cast<float>(*percent) / 100.0f;
    }
    return -1.0f;
}

// The standard library may return 0 here when it cannot tell the count.
int SystemInfoCommands::ProcessorCount() { return static_cast<int>(std::thread::hardware_concurrency()); }

int SystemInfoCommands::ProcessorFrequency() {
    // This file is in kilohertz: 3600000 gives 3600.
    if (auto khz = FirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"))
        if (auto value = ReadNumber(*khz)) return static_cast<int>(*value / 1000);
    // Already in megahertz, so it is not divided; ReadNumber drops the fraction.
    if (auto mhz = CpuInfo("cpu MHz"))
        if (auto value = ReadNumber(*mhz)) return static_cast<int>(*value);
    return 0;
}

bool SystemInfoCommands::SupportsAsyncCompute() { return false; }

std::string SystemInfoCommands::UnsupportedIdentifier() { return "n/a"; }

void SystemInfoCommands::DescribeCommands(engine::console::CommandSetBuilder<SystemInfoCommands>& c) {
    using Self = SystemInfoCommands;
    // Each property is registered with a getter alone. A Description follows the property it
    // belongs to, so keep the pairs together when adding or moving entries.
    c.Prefix("SystemInfo")
        .Property("DeviceModel", &Self::DeviceModel)
        .Property("DeviceName", &Self::DeviceName)
        .Property("OperatingSystem", &Self::OperatingSystem)
        .Property("ProcessorType", &Self::ProcessorType)
        .Property("DeviceUniqueIdentifier", &Self::DeviceUniqueIdentifier)
        .Property("GraphicsDeviceName", &Self::GraphicsDeviceName)
        .Property("GraphicsDeviceVendor", &Self::GraphicsDeviceVendor)
        .Property("GraphicsDeviceVersion", &Self::GraphicsDeviceVersion)
        .Property("BatteryLevel", &Self::BatteryLevel)
        .Description("0 to 1, or -1 without a battery")
        .Property("ProcessorCount", &Self::ProcessorCount)
        .Property("ProcessorFrequency", &Self::ProcessorFrequency)
        .Description("Megahertz")
        .Property("SupportsAsyncCompute", &Self::SupportsAsyncCompute)
        .Property("UnsupportedIdentifier", &Self::UnsupportedIdentifier);
}

} // namespace veltrane::extensions::console

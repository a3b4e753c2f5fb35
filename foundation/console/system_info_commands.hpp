// What the machine is, read from the operating system (Linux /proc, /sys,
// /etc) and the renderer:
//   DeviceModel            the board's vendor and product name (DMI), "Unknown" without
//   DeviceName             the host name
//   OperatingSystem        the distribution's name and the kernel's release and machine
//   ProcessorType          the first CPU's model name
//   DeviceUniqueIdentifier a stable identifier derived from the machine id (never
//                          the id itself); not supported without one
//   GraphicsDeviceName / GraphicsDeviceVendor / GraphicsDeviceVersion
//                          the renderer's graphics API description ("Null Device" headless)
//   BatteryLevel           0..1 of the first battery, -1 when there is none
//   ProcessorCount         hardware threads
//   ProcessorFrequency     the first CPU's highest frequency in MHz, 0 when unknown
//   SupportsAsyncCompute   false: the renderer is OpenGL 3.3, which has no compute queues
//   UnsupportedIdentifier  always "n/a"
#pragma once

#include <string>

#include "engine/console/command_set.hpp"

namespace veltrane::extensions::console {

class SystemInfoCommands {
public:
    static constexpr std::string_view TypeName = "SystemInfoCommands";

    [[nodiscard]] static std::string DeviceModel();
    [[nodiscard]] static std::string DeviceName();
    [[nodiscard]] static std::string OperatingSystem();
    [[nodiscard]] static std::string ProcessorType();
    [[nodiscard]] static std::string DeviceUniqueIdentifier();
    [[nodiscard]] static std::string GraphicsDeviceName();
    [[nodiscard]] static std::string GraphicsDeviceVendor();
    [[nodiscard]] static std::string GraphicsDeviceVersion();
    [[nodiscard]] static float BatteryLevel();
    [[nodiscard]] static int ProcessorCount();
    [[nodiscard]] static int ProcessorFrequency();
    [[nodiscard]] static bool SupportsAsyncCompute();
    [[nodiscard]] static std::string UnsupportedIdentifier();

    static void DescribeCommands(engine::console::CommandSetBuilder<SystemInfoCommands>& c);
};

} // namespace veltrane::extensions::console

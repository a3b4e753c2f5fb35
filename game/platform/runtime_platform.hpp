// Which platform this run is, in the engine's platform identifiers (the
// numbers PlatformFlags takes its bits from). The exhibit's own player runs
// as LinuxPlayer; every other run (a window on a workstation, a headless or
// autoplay run, a test) is a development run and counts as LinuxEditor, the
// editor-like platform. The composition root says which at start-up.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/value_type.hpp"

namespace project {

enum class RuntimePlatform : std::int32_t {
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
    LinuxEditor = 16,
    WebGLPlayer = 17,
};

// LinuxEditor until SetCurrentRuntimePlatform says otherwise.
[[nodiscard]] RuntimePlatform CurrentRuntimePlatform() noexcept;
void SetCurrentRuntimePlatform(RuntimePlatform platform) noexcept;

} // namespace project

template <>
struct engine::EnumTraits<project::RuntimePlatform> {
    using E = project::RuntimePlatform;
    static constexpr std::array Entries{
        EnumEntry<E>{"OSXEditor", E::OSXEditor},     EnumEntry<E>{"OSXPlayer", E::OSXPlayer},
        EnumEntry<E>{"WindowsPlayer", E::WindowsPlayer}, EnumEntry<E>{"WindowsEditor", E::WindowsEditor},
        EnumEntry<E>{"IPhonePlayer", E::IPhonePlayer}, EnumEntry<E>{"Android", E::Android},
        EnumEntry<E>{"LinuxPlayer", E::LinuxPlayer}, EnumEntry<E>{"LinuxEditor", E::LinuxEditor},
        EnumEntry<E>{"WebGLPlayer", E::WebGLPlayer},
    };
};

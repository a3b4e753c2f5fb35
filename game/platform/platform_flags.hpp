// PlatformFlags: a set of platforms, one bit per platform identifier of
// the engine (bit n stands for RuntimePlatform n), for components that act
// on some platforms only (PlatformConfig).
//
// In scene files a set is a name ("LinuxPlayer", "EditorPlatforms"), a list
// of names (["LinuxPlayer", "Android"]), a number (the bits), or a list
// mixing them; the console takes a name or a number.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/value_type.hpp"
#include "game/platform/runtime_platform.hpp"

namespace project {

enum class PlatformFlags : std::int64_t {
    None = 0,
    OSXEditor = std::int64_t{1} << 0,
    OSXPlayer = std::int64_t{1} << 1,
    WindowsPlayer = std::int64_t{1} << 2,
    WindowsEditor = std::int64_t{1} << 7,
    IPhonePlayer = std::int64_t{1} << 8,
    Android = std::int64_t{1} << 11,
    LinuxPlayer = std::int64_t{1} << 13,
    LinuxEditor = std::int64_t{1} << 16,
    WebGLPlayer = std::int64_t{1} << 17,
    EditorPlatforms = OSXEditor | WindowsEditor | LinuxEditor,
    MobilePlatforms = IPhonePlayer | Android | (std::int64_t{1} << 21),
    BuildPlatforms = ~EditorPlatforms,
    AllPlatforms = -1,
};

[[nodiscard]] constexpr PlatformFlags operator|(PlatformFlags a, PlatformFlags b) noexcept {
    return static_cast<PlatformFlags>(static_cast<std::int64_t>(a) | static_cast<std::int64_t>(b));
}
[[nodiscard]] constexpr PlatformFlags operator&(PlatformFlags a, PlatformFlags b) noexcept {
    return static_cast<PlatformFlags>(static_cast<std::int64_t>(a) & static_cast<std::int64_t>(b));
}
// The single bit of one platform identifier (none for an identifier outside 0..63).
[[nodiscard]] constexpr PlatformFlags ToPlatformFlags(RuntimePlatform platform) noexcept {
    const auto bit = static_cast<std::int32_t>(platform);
    return bit >= 0 && bit < 64 ? static_cast<PlatformFlags>(std::int64_t{1} << bit) : PlatformFlags::None;
}

} // namespace project

template <>
struct engine::EnumTraits<project::PlatformFlags> {
    using E = project::PlatformFlags;
    static constexpr std::array Entries{
        EnumEntry<E>{"None", E::None},
        EnumEntry<E>{"OSXEditor", E::OSXEditor},
        EnumEntry<E>{"OSXPlayer", E::OSXPlayer},
        EnumEntry<E>{"WindowsPlayer", E::WindowsPlayer},
        EnumEntry<E>{"WindowsEditor", E::WindowsEditor},
        EnumEntry<E>{"IPhonePlayer", E::IPhonePlayer},
        EnumEntry<E>{"Android", E::Android},
        EnumEntry<E>{"LinuxPlayer", E::LinuxPlayer},
        EnumEntry<E>{"LinuxEditor", E::LinuxEditor},
        EnumEntry<E>{"WebGLPlayer", E::WebGLPlayer},
        EnumEntry<E>{"EditorPlatforms", E::EditorPlatforms},
        EnumEntry<E>{"MobilePlatforms", E::MobilePlatforms},
        EnumEntry<E>{"BuildPlatforms", E::BuildPlatforms},
        EnumEntry<E>{"AllPlatforms", E::AllPlatforms},
    };
};

template <>
struct engine::FieldTraits<project::PlatformFlags> {
    static std::string Name() { return "platform flags"; }
    static void Read(project::PlatformFlags& v, const Json& j, ReadContext& ctx);
    static Json Write(project::PlatformFlags v);
};

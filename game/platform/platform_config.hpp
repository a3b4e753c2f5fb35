// PlatformConfig: switches parts of the scene on or off, or hands them a
// flag, by the platform the game runs on: the exhibit's own player
// (LinuxPlayer) or a development run (LinuxEditor), see runtime_platform.hpp.
//
//   {"type": "PlatformConfig", "fields": {"Platform": "LinuxPlayer",
//    "IfPlatformDynamic": [{"target": "DevTools", "method": "SetActive", "argument": false}]}}
//
// At first activation, in this order: IfPlatformDynamic gets whether the
// active platform matches, ElsePlatformDynamic the opposite, then IfPlatform
// or ElsePlatform is raised. A match is Platform sharing a flag with the
// active platform, turned round by Invert. The active platform is the
// running one unless the console's PreviewPlatform (".PreviewPlatform
// Android", shared by every PlatformConfig of the process) names another;
// a preview affects components activated for the first time after it.
#pragma once

#include <cstdint>

#include "engine/console/command_set.hpp"
#include "engine/core/component.hpp"
#include "foundation/events/events.hpp"
#include "game/platform/platform_flags.hpp"

namespace project {

class PlatformConfig final : public engine::Component {
    ENGINE_OBJECT(PlatformConfig, engine::Component)

public:
    // The stored form of Platform; files may give it under this name too.
    std::int64_t PlatformLong = 0;
    PlatformFlags Platform = PlatformFlags::None;
    bool Invert = false;
    static inline PlatformFlags PreviewPlatform = PlatformFlags::None;
    veltrane::events::BooleanEvent IfPlatformDynamic;
    veltrane::events::BooleanEvent ElsePlatformDynamic;
    veltrane::events::Event<> IfPlatform;
    veltrane::events::Event<> ElsePlatform;

    // PreviewPlatform when set, else the running platform's flag.
    [[nodiscard]] static PlatformFlags ActivePlatform() noexcept;
    [[nodiscard]] bool InvokeValue(PlatformFlags platform) const noexcept;
    [[nodiscard]] bool PreviewIfPlatform() const noexcept { return InvokeValue(PreviewPlatform); }
    [[nodiscard]] bool PreviewIfNotPlatform() const noexcept { return !PreviewIfPlatform(); }

    void OnAfterLoad() override;
    void OnStart() override;

    static void Describe(engine::TypeBuilder<PlatformConfig>& t);
    static void DescribeCommands(engine::console::CommandSetBuilder<PlatformConfig>& c);
};

} // namespace project

#include "game/platform/platform_config.hpp"

namespace project {

void PlatformConfig::Describe(engine::TypeBuilder<PlatformConfig>& t) {
    t.Field("Platform", &PlatformConfig::Platform, {"PlatformLong"})
        .Field("Invert", &PlatformConfig::Invert)
        .Field("IfPlatformDynamic", &PlatformConfig::IfPlatformDynamic)
        .Field("ElsePlatformDynamic", &PlatformConfig::ElsePlatformDynamic)
        .Field("IfPlatform", &PlatformConfig::IfPlatform)
        .Field("ElsePlatform", &PlatformConfig::ElsePlatform);
}

void PlatformConfig::DescribeCommands(engine::console::CommandSetBuilder<PlatformConfig>& c) {
    c.Prefix("")
        .Field("PreviewPlatform", &PlatformConfig::PreviewPlatform)
        .Description("Acts as if running on this platform (None: the real one) for components activated from now on");
}

PlatformFlags PlatformConfig::ActivePlatform() noexcept {
    return PreviewPlatform != PlatformFlags::None ? PreviewPlatform : ToPlatformFlags(CurrentRuntimePlatform());
}

bool PlatformConfig::InvokeValue(PlatformFlags platform) const noexcept {
    return ((Platform & platform) != PlatformFlags::None) != Invert;
}

void PlatformConfig::OnAfterLoad() { PlatformLong = static_cast<std::int64_t>(Platform); }

void PlatformConfig::OnStart() {
    const PlatformFlags active = ActivePlatform();
    IfPlatformDynamic.Invoke(InvokeValue(active));
    ElsePlatformDynamic.Invoke(!InvokeValue(active));
    if (InvokeValue(active))
        IfPlatform.Invoke();
    else
        ElsePlatform.Invoke();
}

} // namespace project

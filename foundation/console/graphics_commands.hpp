// Graphics quality settings: "Graphics.*" with the nested sets
// "Graphics.Rendering.*", "Graphics.Shadows.*" and
// "Graphics.TextureStreaming.*".
//
// Real on this engine: "Graphics.Vsync" (true when the sync count is above
// 0; writing true sets the count to 1, false to 0), "Graphics.VsyncCount"
// and "Graphics.Rendering.AntiAliasing" (the scene buffer's multisampling:
// 1, 2, 4 or 8). The renderer has no level-of-detail, particle collision,
// queued-frame, vegetation, per-pixel light, texture quality, anisotropy,
// soft-particle, reflection-probe, billboard, shadow or texture-streaming
// settings: those commands exist so that scripts written for them fail
// clearly, each with "<command> is not supported by this engine".
#pragma once

#include "engine/console/command_set.hpp"

namespace veltrane::extensions::console {

class GraphicsCommands {
public:
    static constexpr std::string_view TypeName = "GraphicsCommands";

    [[nodiscard]] static bool Vsync();
    static void SetVsync(bool value);
    [[nodiscard]] static int VsyncCount();
    static void SetVsyncCount(int value);

    class RenderingCommands {
    public:
        static constexpr std::string_view TypeName = "RenderingCommands";
        [[nodiscard]] static int AntiAliasing();
        static void SetAntiAliasing(int value);
        static void DescribeCommands(engine::console::CommandSetBuilder<RenderingCommands>& c);
    };

    class ShadowCommands {
    public:
        static constexpr std::string_view TypeName = "ShadowCommands";
        static void DescribeCommands(engine::console::CommandSetBuilder<ShadowCommands>& c);
    };

    class TextureStreamingCommands {
    public:
        static constexpr std::string_view TypeName = "TextureStreamingCommands";
        static void DescribeCommands(engine::console::CommandSetBuilder<TextureStreamingCommands>& c);
    };

    static void DescribeCommands(engine::console::CommandSetBuilder<GraphicsCommands>& c);
};

} // namespace veltrane::extensions::console

// Which graphics API draws the frames, and the driver's own description.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

enum class GraphicsApi : std::int32_t {
    Null = 0,       // headless: nothing is drawn
    OpenGLCore = 1, // OpenGL 3.3 core profile or later
};

struct GraphicsApiInfo {
    GraphicsApi api = GraphicsApi::Null;
    // "OpenGL 3.3 core (driver: 4.5 (Core Profile) Mesa 22.3.6)", or "Null" headless.
    std::string version = "Null";
    std::string renderer = "Null Device"; // GL_RENDERER
    std::string vendor = "None";          // GL_VENDOR
    std::string shadingLanguage;          // GL_SHADING_LANGUAGE_VERSION
    bool timerQueries = false;            // GPU frame times can be measured
    // The most samples a multisampled screen buffer can have (1: none).
    // Headless nothing is drawn, so nothing is refused.
    int maxSamples = 8;
    // The widest or tallest texture or render target the GPU makes, in
    // pixels; 0 headless, where there is no such limit.
    int maxTextureSize = 0;
};

} // namespace engine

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
    // The longest side of a texture or render target the GPU takes (the
    // smaller of GL_MAX_TEXTURE_SIZE and GL_MAX_RENDERBUFFER_SIZE); 0 headless.
    int maxTextureSize = 0;
};

} // namespace engine

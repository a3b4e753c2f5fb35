// The icon tool's studio: one hidden window with its renderer, in which a
// subject (a template's object tree) is placed in a scene of its own and
// photographed.
//
// A creature is shot as a cut-out: a studio camera frames it from the side
// its kind reads best from, under a soft underwater key light, and the frame
// is drawn over black and over white so its own alpha can be recovered
// (icon_image.hpp). A scene that brings its own camera (the event pictures)
// is shot through that camera as it is. Frames are drawn at `supersample`
// times the size and shrunk, for clean edges.
//
// Needs a display server (a virtual one will do); the constructor throws
// NotSupportedError without one.
#pragma once

#include <memory>

#include "engine/render/render_device.hpp"

namespace engine {
class Engine;
class RenderSystem;
class SceneObject;
} // namespace engine

namespace coralind::icons {

class IconStudio {
public:
    IconStudio(int size, int supersample);
    ~IconStudio();
    IconStudio(const IconStudio&) = delete;
    IconStudio& operator=(const IconStudio&) = delete;

    // A creature alone on a transparent background, with a soft shadow.
    [[nodiscard]] engine::CapturedImage CutOut(const engine::SceneObject& subject);
    // A scene with its own camera, light and water, in a rounded frame.
    [[nodiscard]] engine::CapturedImage Picture(const engine::SceneObject& scene);

private:
    struct Shot;
    [[nodiscard]] std::unique_ptr<Shot> Place(const engine::SceneObject& subject);

    int size_;
    int supersample_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::RenderSystem> renderer_;
};

} // namespace coralind::icons

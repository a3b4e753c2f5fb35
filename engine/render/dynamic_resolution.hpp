// Dynamic resolution: the scene is drawn into buffers scaled down by a
// width and a height factor and stretched over the target, so a slower GPU
// draws fewer pixels while the interface stays sharp (it is drawn after, at
// full size). A controller sets the factors from the frame timings; the
// renderer applies them from the next frame on.
//
// Factors are kept within [kMinimumScale, 1]. A scaled size is rounded up
// (a factor of 0.5 on 1081 pixels gives 541) and is never below 1 pixel.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class DynamicResolution {
public:
    static constexpr float kMinimumScale = 0.1f;

    // Scales every dynamically scalable buffer. Values are clamped into
    // range; a value that is not a number throws ArgumentOutOfRangeError
    // naming "widthScale" or "heightScale", and nothing changes.
    void ResizeBuffers(float widthScale, float heightScale);

    [[nodiscard]] float WidthScaleFactor() const noexcept { return width_; }
    [[nodiscard]] float HeightScaleFactor() const noexcept { return height_; }
    [[nodiscard]] bool IsScaled() const noexcept { return width_ < 1.0f || height_ < 1.0f; }

    // A full size in pixels at the current factors.
    [[nodiscard]] glm::ivec2 ScaledSize(glm::ivec2 size) const noexcept;
    // A rectangle (x, y, width, height) in pixels at the current factors: its
    // corners scaled and rounded outwards, so neighbouring viewports still meet.
    [[nodiscard]] glm::ivec4 ScaledRect(const glm::ivec4& rect) const noexcept;

private:
    float width_ = 1.0f;
    float height_ = 1.0f;
};

} // namespace engine

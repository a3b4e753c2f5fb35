/*
 * Holds the two render scale factors and converts full-size pixel sizes and rectangles with them.
 * ResizeBuffers checks both inputs before storing either one, so a throw leaves the old pair in
 * place. The Scaled methods then read whatever pair was stored last.
 */
#include "engine/render/dynamic_resolution.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/errors.hpp"

namespace engine {

namespace {
int ScaleUp(int pixels, float factor) noexcept {
    // A tiny tolerance keeps 0.5 x 1080 at 540 despite 0.5f * 1080 rounding a hair above.
    return static_cast<int>(std::ceil(static_cast<double>(pixels) * factor - 1e-4));
}
} // namespace

void DynamicResolution::ResizeBuffers(float widthScale, float heightScale) {
    if (std::isnan(widthScale)) throw ArgumentOutOfRangeError("widthScale", "NaN");
    if (std::isnan(heightScale)) throw ArgumentOutOfRangeError("heightScale", "NaN");
    width_ = std::clamp(widthScale, kMinimumScale, 1.0f);
    height_ = std::clamp(heightScale, kMinimumScale, 1.0f);
}

glm::ivec2 DynamicResolution::ScaledSize(glm::ivec2 size) const noexcept {
    return {std::max(1, ScaleUp(size.x, width_)), std::max(1, ScaleUp(size.y, height_))};
}

// At 0.5, a rectangle spanning 0 to 101 ends at 51 and its neighbour starting at 101 begins at 50,
// overlapping instead of leaving a gap.
glm::ivec4 DynamicResolution::ScaledRect(const glm::ivec4& rect) const noexcept {
    const int x0 = static_cast<int>(std::floor(static_cast<double>(rect.x) * width_));
    const int y0 = static_cast<int>(std::floor(static_cast<double>(rect.y) * height_));
    const int x1 = ScaleUp(rect.x + rect.z, width_);
    const int y1 = ScaleUp(rect.y + rect.w, height_);
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

} // namespace engine

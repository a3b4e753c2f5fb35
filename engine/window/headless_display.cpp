#include "engine/window/headless_display.hpp"

#include <string>

#include "engine/core/errors.hpp"

namespace engine {

void CheckVSyncCount(int count) {
    if (count < 0 || count > 4) throw ArgumentOutOfRangeError("count", std::to_string(count), "Vertical sync counts 0 to 4 frames.");
}

HeadlessDisplay::HeadlessDisplay()
    : resolutions_{{1280, 720, 60.0}, {1920, 1080, 60.0}} {}

void HeadlessDisplay::SetSize(int width, int height) {
    if (width < 0) throw ArgumentOutOfRangeError("width", std::to_string(width));
    if (height < 0) throw ArgumentOutOfRangeError("height", std::to_string(height));
    width_ = width;
    height_ = height;
}

void HeadlessDisplay::SetOrientation(ScreenOrientation orientation) noexcept {
    if (orientation == ScreenOrientation::Unknown)
        orientation_.reset();
    else
        orientation_ = orientation;
}

ScreenOrientation HeadlessDisplay::Orientation() const {
    if (orientation_) return *orientation_;
    return width_ >= height_ ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

void HeadlessDisplay::SetResolutions(std::vector<Resolution> resolutions) { resolutions_ = std::move(resolutions); }

glm::vec4 HeadlessDisplay::SafeArea() const {
    return safeArea_ ? *safeArea_ : glm::vec4(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_));
}

void HeadlessDisplay::SetResolution(int width, int height, FullScreenMode mode, double refreshRate) {
    if (width < 1) throw ArgumentOutOfRangeError("width", std::to_string(width));
    if (height < 1) throw ArgumentOutOfRangeError("height", std::to_string(height));
    width_ = width;
    height_ = height;
    mode_ = mode;
    if (refreshRate > 0.0) refreshRate_ = refreshRate;
}

void HeadlessDisplay::SetWindowPosition(int x, int y, int width, int height) {
    position_ = {x, y};
    if (width > 0) width_ = width;
    if (height > 0) height_ = height;
}

void HeadlessDisplay::SetVSyncCount(int count) {
    CheckVSyncCount(count);
    vSyncCount_ = count;
}

} // namespace engine

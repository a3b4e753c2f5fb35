#include "engine/render/camera.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
Camera* currentCamera = nullptr;
} // namespace

Camera::~Camera() {
    if (listed_) std::erase(Enabled(), this);
    if (currentCamera == this) currentCamera = nullptr;
}

// A target texture is asked first, so a camera that has one works without an engine or
// RenderSystem.
glm::ivec2 Camera::TargetSize() const {
    if (const RenderTexture* target = TargetTexture.Get()) return {target->Width, target->Height};
    const Engine* engine = GetEngine();
    const RenderSystem* renderer = engine ? RenderSystem::Of(*engine) : nullptr;
    if (!renderer)
        throw InvalidOperationError("Camera '" + GetName() + "' draws to the screen, but its engine has no RenderSystem to tell the screen's size.");
    return {renderer->GetDisplay().Width(), renderer->GetDisplay().Height()};
}

// Rounds the edges, not the width, so that neighbouring views meet without a gap or overlap. On a
// target 101 pixels wide, halves split at 0.5 share the edge 50.5, rounded to 51, and come out 51
// and 50 wide. Parts outside the target are cut off.
glm::ivec4 Camera::PixelRect() const {
    const glm::vec2 size(TargetSize());
    const float x0 = std::clamp(Rect.x, 0.0f, 1.0f);
    const float y0 = std::clamp(Rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(Rect.x + Rect.z, 0.0f, 1.0f);
    const float y1 = std::clamp(Rect.y + Rect.w, 0.0f, 1.0f);
    const int px0 = static_cast<int>(std::lround(x0 * size.x));
    const int py0 = static_cast<int>(std::lround(y0 * size.y));
    const int px1 = static_cast<int>(std::lround(x1 * size.x));
    const int py1 = static_cast<int>(std::lround(y1 * size.y));
    return {px0, py0, std::max(0, px1 - px0), std::max(0, py1 - py0)};
}

float Camera::Aspect() const {
    const glm::ivec4 r = PixelRect();
    // An empty rectangle counts as square, which avoids dividing by zero.
    return r.w > 0 && r.z > 0 ? static_cast<float>(r.z) / static_cast<float>(r.w) : 1.0f;
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Keeps the planes above zero and apart, as the projection divides by their distance: near 0
    // and far 0 become 0.0001 and 0.0011.
    const float nearPlane = std::max(NearClipPlane, 1e-4f);
    const float farPlane = std::max(FarClipPlane, nearPlane + 1e-3f);
    if (Orthographic) {
        const float h = OrthographicSize;
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    }
    const float fov = glm::radians(std::clamp(FieldOfView, 1e-2f, 179.0f));
    return glm::perspectiveLH_NO(fov, aspect, nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 view = WorldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(Aspect()) * view;
    const glm::ivec4 rect = PixelRect();
    // A point behind a perspective camera still gets a screen position (mirrored,
    // as the projection gives it) and a negative depth, so callers can tell.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // The depth is the camera-space z, not the projected one, so the result can go straight into
    // ScreenToWorldPoint.
    return {rect.x + (ndc.x * 0.5f + 0.5f) * rect.z, rect.y + (ndc.y * 0.5f + 0.5f) * rect.w, view.z};
}

// Undoes the projection by hand, with z as a distance in world units.
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::ivec4 rect = PixelRect();
    const float aspect = Aspect();
    // Pixel to -1..1 across the rectangle: x = 300 in one starting at 100 and 800 wide gives 0.25
    // * 2 - 1 = -0.5. An empty rectangle yields the centre.
    const glm::vec2 ndc(rect.z > 0 ? (screen.x - rect.x) / rect.z * 2.0f - 1.0f : 0.0f,
                        rect.w > 0 ? (screen.y - rect.y) / rect.w * 2.0f - 1.0f : 0.0f);
    glm::vec3 view;
    if (Orthographic) {
        view = {ndc.x * OrthographicSize * aspect, ndc.y * OrthographicSize, screen.z};
    } else {
        const float halfHeight = std::tan(glm::radians(std::clamp(FieldOfView, 1e-2f, 179.0f)) * 0.5f);
        // The view widens with distance: at 60 degrees and z = 10, half its height is tan(30) *
        // 10, about 5.77. The angle is clamped as in ProjectionMatrix, so both directions agree.
        view = {ndc.x * halfHeight * aspect * screen.z, ndc.y * halfHeight * screen.z, screen.z};
    }
    return glm::vec3(glm::inverse(WorldToCameraMatrix()) * glm::vec4(view, 1.0f));
}

// Two points under the same pixel, one unit of depth apart, give the direction for perspective and
// orthographic views alike. Away from the centre of a perspective view they lie more than one unit
// apart, hence the normalize.
Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    const float nearPlane = std::max(NearClipPlane, 1e-4f);
    const glm::vec3 origin = ScreenToWorldPoint({screen, nearPlane});
    const glm::vec3 further = ScreenToWorldPoint({screen, nearPlane + 1.0f});
    return {origin, glm::normalize(further - origin)};
}

Camera* Camera::Main() noexcept {
    for (Camera* c : Enabled())
        if (c->GetSceneObject().Tag() == "MainCamera") return c;
    return nullptr;
}

Camera* Camera::Current() noexcept { return currentCamera; }

void Camera::SetCurrent(Camera* camera) noexcept { currentCamera = camera; }

// The span looks into the live list: enabling or disabling a camera while walking it can
// invalidate it.
std::span<Camera* const> Camera::AllEnabled() noexcept { return Enabled(); }

// The flag keeps a repeated call from listing the camera twice.
void Camera::OnEnable() {
    if (!listed_) Enabled().push_back(this);
    listed_ = true;
}

void Camera::OnDisable() {
    if (listed_) std::erase(Enabled(), this);
    listed_ = false;
}

// listed_ is left out because it is run-time state belonging to OnEnable and OnDisable.
void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("FieldOfView", &Camera::FieldOfView)
        .Field("NearClipPlane", &Camera::NearClipPlane)
        .Field("FarClipPlane", &Camera::FarClipPlane)
        .Field("Orthographic", &Camera::Orthographic)
        .Field("OrthographicSize", &Camera::OrthographicSize)
        .Field("ClearFlags", &Camera::ClearFlags)
        .Field("BackgroundColor", &Camera::BackgroundColor)
        .Field("Depth", &Camera::Depth)
        .Field("TargetTexture", &Camera::TargetTexture)
        .Field("Rect", &Camera::Rect)
        .Field("CullingMask", &Camera::CullingMask)
        .Field("AllowDynamicResolution", &Camera::AllowDynamicResolution);
}

} // namespace engine

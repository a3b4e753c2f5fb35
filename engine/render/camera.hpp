// Cameras: what part of the scene is drawn, from where, and into what.
//
// A camera looks along its object's forward axis (+z) with its up (+y);
// axes are left-handed as everywhere. It draws into its TargetTexture, or
// into the screen when it has none; Rect is the part of the target it
// covers, in fractions of the target from its bottom-left corner. Cameras
// draw in ascending Depth; one clearing DepthOnly or Nothing draws over what
// the cameras before it drew into the same target.
//
// Screen points are pixels of the target from its bottom-left corner, y up
// (the space of input events), with z the distance in front of the camera in
// world units. Questions about the screen need the engine's RenderSystem
// (InvalidOperationError without one).
#pragma once

#include <array>
#include <span>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/render/render_texture.hpp"

namespace engine {

enum class CameraClear : std::int32_t {
    SolidColor = 0, // colour and depth
    DepthOnly = 1,
    Nothing = 2,
};

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length
    [[nodiscard]] glm::vec3 GetPoint(float distance) const noexcept { return origin + direction * distance; }
};

class Camera final : public Component {
    ENGINE_OBJECT(Camera, Component)

public:
    ~Camera() override;

    float FieldOfView = 60.0f; // vertical, degrees
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;
    bool Orthographic = false;
    float OrthographicSize = 5.0f; // half the view's height, world units
    CameraClear ClearFlags = CameraClear::SolidColor;
    Color BackgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float Depth = 0.0f;
    Ref<RenderTexture> TargetTexture;
    glm::vec4 Rect{0.0f, 0.0f, 1.0f, 1.0f}; // x, y, width, height as fractions of the target
    std::int32_t CullingMask = -1;           // bit n draws objects on layer n
    // Whether the renderer's resolution scale applies when drawing into a
    // target texture that has UseDynamicScale. Screen cameras always follow
    // the scale: they share one scene buffer.
    bool AllowDynamicResolution = true;

    // The target's size in pixels: the texture's, or the screen's.
    [[nodiscard]] glm::ivec2 TargetSize() const;
    // The covered part in target pixels: x, y from the bottom-left, width, height.
    [[nodiscard]] glm::ivec4 PixelRect() const;
    [[nodiscard]] float Aspect() const;

    // World to camera space (x right, y up, z forward), scale ignored.
    [[nodiscard]] glm::mat4 WorldToCameraMatrix() const;
    // Camera space to OpenGL clip space for `aspect` (width / height).
    [[nodiscard]] glm::mat4 ProjectionMatrix(float aspect) const;

    [[nodiscard]] glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    [[nodiscard]] glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // The ray from the camera through a screen point, starting on the near plane.
    [[nodiscard]] Ray ScreenPointToRay(glm::vec2 screen) const;

    // The first enabled camera tagged "MainCamera", or null.
    [[nodiscard]] static Camera* Main() noexcept;
    // The camera drawing right now (during the render phase), or null.
    [[nodiscard]] static Camera* Current() noexcept;
    // Every enabled camera in a live scene, of every engine.
    [[nodiscard]] static std::span<Camera* const> AllEnabled() noexcept;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<Camera>& t);

private:
    friend class RenderSystem;
    static void SetCurrent(Camera* camera) noexcept;

    bool listed_ = false;
};

} // namespace engine

template <>
struct engine::EnumTraits<engine::CameraClear> {
    static constexpr std::array Entries{EnumEntry<CameraClear>{"SolidColor", CameraClear::SolidColor},
                                        EnumEntry<CameraClear>{"DepthOnly", CameraClear::DepthOnly},
                                        EnumEntry<CameraClear>{"Nothing", CameraClear::Nothing}};
};

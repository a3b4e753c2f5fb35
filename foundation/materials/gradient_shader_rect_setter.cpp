/*
 * Measures an interface element against its canvas and passes the results to two vector modifiers
 * as temporary values. Set first settles which canvas applies, then finds the pivot in that
 * canvas's space, directly for a screen overlay or through a camera otherwise. Position and size
 * are handled independently, so a missing modifier, canvas or camera does not stop the size from
 * being sent.
 */
#include "foundation/materials/gradient_shader_rect_setter.hpp"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"

namespace veltrane::uigradient {

namespace {

// Walks up the parent chain starting at the element itself, so an object counts as inside itself.
bool IsInside(const engine::SceneObject& element, const engine::SceneObject& ancestor) noexcept {
    for (const engine::SceneObject* o = &element; o; o = o->Parent())
        if (o == &ancestor) return true;
    return false;
}

// Where the line of sight through `world` meets the canvas's plane, in the
// canvas's own space; false when the camera looks along the plane.
bool SeenOnCanvas(const engine::Camera& camera, const glm::vec3& world, const engine::Transform& canvas, glm::vec2& local) {
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    const engine::Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
    const glm::vec3 origin = canvas.InverseTransformPoint(ray.origin);
    // Transforming two points and subtracting gives the ray's direction with the canvas's rotation
    // and scale applied, and its translation cancelled.
    const glm::vec3 along = canvas.InverseTransformPoint(ray.origin + ray.direction) - origin;
    if (std::abs(along.z) < 1e-6f) return false;
    // In canvas space the plane is z = 0. With origin.z = -10 and along.z = 2 the factor is 5,
    // which brings z to 0. The check above keeps the divisor away from zero.
    const glm::vec3 hit = origin + along * (-origin.z / along.z);
    local = glm::vec2(hit);
    return true;
}

} // namespace

void GradientShaderRectSetter::Describe(engine::TypeBuilder<GradientShaderRectSetter>& t) {
    t.Field("Position", &GradientShaderRectSetter::Position)
        .Field("Size", &GradientShaderRectSetter::Size)
        .Field("canvas", &GradientShaderRectSetter::canvas)
        .Method("Set", &GradientShaderRectSetter::Set);
}

void GradientShaderRectSetter::OnStart() { Set(); }

void GradientShaderRectSetter::OnUpdate() {
    if (GetTransform().HasChanged()) Set();
}

void GradientShaderRectSetter::Set() {
    const engine::ui::RectTransform* rect = engine::ui::RectOf(GetSceneObject());
    if (!rect) return;
    // The canvas found is kept in the field, so the search is repeated only when the element has
    // left it or none is set.
    if (!canvas || !IsInside(GetSceneObject(), canvas->GetSceneObject()))
        canvas = GetSceneObject().GetComponentInParent<engine::ui::Canvas>(true);

    if (materialmodifier::MaterialModifierVector* position = Position.Get(); position && canvas) {
        const engine::Transform& canvasTransform = canvas->GetTransform();
        const glm::vec3 world = rect->Position();
        glm::vec2 local(0.0f);
        bool found = false;
        // The root canvas decides the mode, even when the element sits in a nested canvas, while
        // the coordinates are still those of the nested one.
        if (canvas->RootCanvas().Space == engine::ui::CanvasSpace::ScreenOverlay) {
            // The screen point is the world point: the canvas lies in the screen's plane.
            const glm::vec3 onCanvas = canvasTransform.InverseTransformPoint(glm::vec3(world.x, world.y, canvasTransform.Position().z));
            local = glm::vec2(onCanvas);
            found = true;
        } else if (const engine::Camera* camera = engine::Camera::Current() ? engine::Camera::Current() : engine::Camera::Main()) {
            found = SeenOnCanvas(*camera, world, canvasTransform, local);
        }
        // Without a usable point the modifier keeps its last value instead of jumping to (0, 0).
        if (found) position->SetValue2Temporary(local);
    }
    if (materialmodifier::MaterialModifierVector* size = Size.Get()) size->SetValue2Temporary(rect->Size());
}

} // namespace veltrane::uigradient

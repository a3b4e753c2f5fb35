/*
 * Keeps a root overlay canvas matched to the screen and answers where a canvas stands in its tree.
 * Enabling registers it with the UiSystem and fits it; FitToScreen then runs again on every late
 * update and whenever the scale factor changes. Nested and world-space canvases leave FitToScreen
 * at its first check.
 */
#include "engine/ui/canvas.hpp"

#include <cmath>
#include <string>

#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("Space", &Canvas::Space)
        .Field("SortOrder", &Canvas::SortOrder)
        .Field("OwnSortOrder", &Canvas::OwnSortOrder)
        .Field("TargetDisplay", &Canvas::TargetDisplay)
        .Field("ScaleFactor", &Canvas::scaleFactor_)
        .Field("ReferencePixelsPerUnit", &Canvas::referencePixelsPerUnit_);
}

void Canvas::SetScaleFactor(float value) {
    // The negated comparison also rejects NaN.
    if (!(value > 0.0f) || !std::isfinite(value)) throw ArgumentOutOfRangeError("value", std::to_string(value));
    if (value == scaleFactor_) return;
    scaleFactor_ = value;
    FitToScreen();
}

// The search starts at the parent, since from its own object the canvas would find itself.
bool Canvas::IsRootCanvas() const {
    const SceneObject* parent = GetSceneObject().Parent();
    return !parent || !parent->GetComponentInParent<Canvas>(true);
}

// Walks to the very top without stopping at the first canvas, so the last one found is the
// outermost.
const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (const SceneObject* o = GetSceneObject().Parent(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return *root;
}

bool Canvas::SortsOnItsOwn() const { return OwnSortOrder || IsRootCanvas(); }

float Canvas::EffectiveScaleFactor() const {
    const Canvas& root = RootCanvas();
    return root.Space == CanvasSpace::ScreenOverlay ? root.scaleFactor_ : 1.0f;
}

void Canvas::FitToScreen() {
    if (Space != CanvasSpace::ScreenOverlay || !IsRootCanvas()) return;
    RectTransform* rect = RectOf(GetSceneObject());
    if (!rect) return;
    const UiSystem* system = UiSystem::Of(*this);
    const ScreenInfo screen = system ? system->Screen() : ScreenInfo{};
    const glm::vec2 pixels(static_cast<float>(screen.width), static_cast<float>(screen.height));
    // The local scale multiplies this back up: 1920 by 1080 pixels at factor 2 make a 960 by 540
    // rectangle, scaled by 2 to fill the screen.
    const glm::vec2 size = pixels / scaleFactor_;
    // Each value is written only when it differs, so a frame in which nothing changed sets nothing
    // on the rectangle.
    if (rect->AnchorMin() != glm::vec2(0.0f)) rect->SetAnchorMin(glm::vec2(0.0f));
    if (rect->AnchorMax() != glm::vec2(0.0f)) rect->SetAnchorMax(glm::vec2(0.0f));
    if (rect->Pivot() != glm::vec2(0.5f)) rect->SetPivot(glm::vec2(0.5f));
    if (rect->SizeDelta() != size) rect->SetSizeDelta(size);
    const glm::vec3 scale(scaleFactor_, scaleFactor_, 1.0f);
    if (rect->LocalScale() != scale) rect->SetLocalScale(scale);
    if (rect->LocalRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) rect->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // With both anchors at the corner and the pivot in the middle, half the screen centres the
    // rectangle: (960, 540) for 1920 by 1080.
    const glm::vec3 position(pixels * 0.5f, 0.0f);
    if (rect->AnchoredPosition3D() != position) rect->SetAnchoredPosition3D(position);
}

void Canvas::OnEnable() {
    if (UiSystem* system = UiSystem::Of(*this)) system->AddCanvas(*this);
    FitToScreen();
}

void Canvas::OnDisable() {
    if (UiSystem* system = UiSystem::Of(*this)) system->RemoveCanvas(*this);
}

void Canvas::OnLateUpdate() { FitToScreen(); }

} // namespace engine::ui

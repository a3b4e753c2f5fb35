/*
 * Turns a graphic's rectangle, colour and material into what gets drawn, and tests pointer hits
 * against the rectangle. Mesh() compares the present state with a snapshot of the last build and
 * calls the virtual BuildMesh only when something differs. Cross-fades run beside that: StartFade
 * records a fade, AdvanceCrossFade moves fadeColor_ and DrawTint reads it, so a fade is not among
 * the reasons for a rebuild here.
 */
#include "engine/ui/graphic.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("Color", &Graphic::color_)
        .Field("RaycastTarget", &Graphic::RaycastTarget)
        .Field("Material", &Graphic::material_)
        .Method("SetColor", &Graphic::SetColor)
        .Method("CrossFadeAlpha", &Graphic::CrossFadeAlpha);
}

void Graphic::SetMaterial(Material* material) {
    material_ = material;
    materialDirty_ = true;
}

RectTransform* Graphic::GetRectTransform() const noexcept { return dynamic_cast<RectTransform*>(&GetTransform()); }

Canvas* Graphic::GetCanvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::HitsLocalPoint(glm::vec2 localPoint) const {
    const RectTransform* rect = GetRectTransform();
    return rect && rect->GetRect().Contains(localPoint);
}

void Graphic::CrossFadeColor(const engine::Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    if (!useRGB && !useAlpha) return;
    // Channels left out of the fade get their present value as target, so they hold still. If an
    // earlier fade was moving them, they stop where they are.
    engine::Color to = target;
    if (!useRGB) {
        to.r = fadeColor_.r;
        to.g = fadeColor_.g;
        to.b = fadeColor_.b;
    }
    if (!useAlpha) to.a = fadeColor_.a;
    StartFade(to, duration, ignoreTimeScale);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    engine::Color to = fadeColor_;
    to.a = alpha;
    StartFade(to, duration, ignoreTimeScale);
}

void Graphic::StartFade(const engine::Color& target, float duration, bool ignoreTimeScale) {
    UiSystem* system = UiSystem::Of(*this);
    // The negated test also sends a NaN duration down this path. Below it the duration is above
    // zero, which AdvanceCrossFade needs for its division.
    if (!(duration > 0.0f) || !system) {
        fade_.active = false;
        fadeColor_ = target;
        return;
    }
    fade_ = {fadeColor_, target, 0.0f, duration, ignoreTimeScale, true};
    system->AddCrossFade(*this);
}

void Graphic::AdvanceCrossFade(float deltaTime, float unscaledDeltaTime) {
    if (!fade_.active) return;
    fade_.elapsed += fade_.ignoreTimeScale ? unscaledDeltaTime : deltaTime;
    // With a duration of 0.2 and 0.05 elapsed, t is 0.25, so an alpha going from 1 to 0 stands at
    // 0.75.
    const float t = std::clamp(fade_.elapsed / fade_.duration, 0.0f, 1.0f);
    fadeColor_ = engine::Color::LerpUnclamped(fade_.from, fade_.to, t);
    if (t >= 1.0f) fade_.active = false;
}

engine::Color Graphic::DrawTint() const {
    engine::Color tint = fadeColor_;
    tint.a *= CanvasGroup::EffectiveAlpha(GetSceneObject());
    return tint;
}

const UiMesh& Graphic::Mesh() {
    RectTransform* rect = GetRectTransform();
    const std::uint64_t version = rect ? rect->Version() : 0;
    // Called ahead of the test rather than inside it: if || skipped the call, the subclass would
    // keep its old snapshot and cause a second rebuild next time.
    const bool inputsChanged = RefreshMeshInputs();
    if (geometryDirty_ || inputsChanged || version != meshRectVersion_ || !(color_ == meshColor_)) {
        geometryDirty_ = false;
        meshRectVersion_ = version;
        meshColor_ = color_;
        mesh_.Clear();
        if (rect) {
            BuildMesh(mesh_, rect->GetRect());
            const glm::mat4& toWorld = rect->LocalToWorldMatrix();
            for (UiVertex& v : mesh_.Vertices()) v.position = glm::vec3(toWorld * glm::vec4(v.position, 1.0f));
        }
    }
    return mesh_;
}

void Graphic::BuildMesh(UiMesh&, const Rect&) {}

Material* Graphic::MaterialForDrawing() {
    if (materialDirty_) {
        // Cleared before the modifiers run, so a MarkMaterialDirty made during the loop still
        // counts at the next call. Each enabled modifier receives the result of the one before it.
        materialDirty_ = false;
        Material* material = material_.Get();
        for (const auto& component : GetSceneObject().Components())
            if (auto* modifier = dynamic_cast<GraphicMaterialModifier*>(component.get());
                modifier && component->IsActiveAndEnabled())
                material = modifier->ModifyMaterial(material);
        drawMaterial_ = material;
    }
    return drawMaterial_.Get();
}

} // namespace engine::ui

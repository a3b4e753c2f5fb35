// Graphic: the base of every interface element that draws (images, raw
// images, labels) or only catches pointer hits.
//
// Colour: a graphic's own colour (GetColor/SetColor) is baked into its
// vertices. On top of it sits the cross-fade colour, which state
// transitions (button tints) and CrossFadeColor/CrossFadeAlpha animate
// without touching the own colour; the renderer multiplies each vertex by
// DrawTint(): the cross-fade colour with its alpha times the opacity of the
// canvas groups above (CanvasGroup::EffectiveAlpha).
//
// Cross-fades are advanced by the engine's UiSystem every frame, on the
// unscaled clock when asked to ignore the time scale; without a UiSystem
// they jump to their end at once. A new fade starts from the current
// cross-fade colour and replaces the one running.
//
// Geometry: Mesh() returns world-space vertices, rebuilt only when the
// rectangle, the placement, the colour or the subclass's own inputs changed.
// Subclasses build in local space (BuildMesh) and say when their inputs
// changed (RefreshMeshInputs); MarkGeometryDirty forces a rebuild for inputs
// no snapshot covers.
//
// Material: none means the renderer's default interface material. Material
// modifier components on the same object (GraphicMaterialModifier) may swap
// it for a modified one; MarkMaterialDirty asks them again.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace engine::ui {

class Canvas;
class RectTransform;

// A component that changes the material a graphic on its object draws with.
class GraphicMaterialModifier {
public:
    // The material to draw with instead of `base` (which may be null: the
    // default material); return `base` to leave it.
    [[nodiscard]] virtual Material* ModifyMaterial(Material* base) = 0;

protected:
    ~GraphicMaterialModifier() = default;
};

class Graphic : public Component {
    ENGINE_OBJECT(Graphic, Component)

public:
    // Catch pointer hits inside the rectangle.
    bool RaycastTarget = true;

    [[nodiscard]] const engine::Color& GetColor() const noexcept { return color_; }
    void SetColor(const engine::Color& color) noexcept { color_ = color; }

    [[nodiscard]] Material* GetMaterial() const noexcept { return material_.Get(); }
    void SetMaterial(Material* material);

    // --- cross-fades --------------------------------------------------------
    // Fades the cross-fade colour to `target` over `duration` seconds. With
    // `useAlpha` false the alpha stays, with `useRGB` false the colour
    // channels stay; with both false nothing happens.
    virtual void CrossFadeColor(const engine::Color& target, float duration, bool ignoreTimeScale, bool useAlpha,
                                bool useRGB = true);
    // Fades only the cross-fade alpha.
    virtual void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    [[nodiscard]] const engine::Color& CrossFadeColorNow() const noexcept { return fadeColor_; }
    [[nodiscard]] bool IsCrossFading() const noexcept { return fade_.active; }
    // Moves a running cross-fade on; UiSystem calls it every frame.
    void AdvanceCrossFade(float deltaTime, float unscaledDeltaTime);

    // --- drawing --------------------------------------------------------------
    [[nodiscard]] const UiMesh& Mesh();
    // The colour each vertex is multiplied by (see the note at the top).
    [[nodiscard]] engine::Color DrawTint() const;
    // The material to draw with after the modifiers; null for the default.
    [[nodiscard]] Material* MaterialForDrawing();
    void MarkGeometryDirty() noexcept { geometryDirty_ = true; }
    void MarkMaterialDirty() noexcept { materialDirty_ = true; }

    // --- placement and hits -------------------------------------------------
    [[nodiscard]] RectTransform* GetRectTransform() const noexcept;
    // The nearest canvas above (or on) this object, or null.
    [[nodiscard]] Canvas* GetCanvas() const;
    // Whether a pointer at `localPoint` (in the rectangle's own space) hits
    // this graphic, before canvas groups are asked. The base tests the rectangle.
    [[nodiscard]] virtual bool HitsLocalPoint(glm::vec2 localPoint) const;

    static void Describe(TypeBuilder<Graphic>& t);

protected:
    // Adds this graphic's quads for `rect` (local space) to `mesh`; the base
    // draws nothing.
    virtual void BuildMesh(UiMesh& mesh, const Rect& rect);
    // Compares the subclass's own mesh inputs with the ones the mesh was
    // last built from, remembers the new ones, and answers whether they differ.
    [[nodiscard]] virtual bool RefreshMeshInputs() { return false; }

private:
    struct Fade {
        engine::Color from, to;
        float elapsed = 0.0f;
        float duration = 0.0f;
        bool ignoreTimeScale = false;
        bool active = false;
    };

    void StartFade(const engine::Color& target, float duration, bool ignoreTimeScale);

    engine::Color color_ = engine::Color::White();
    Ref<Material> material_;
    engine::Color fadeColor_ = engine::Color::White();
    Fade fade_;
    UiMesh mesh_;
    std::uint64_t meshRectVersion_ = 0;
    engine::Color meshColor_;
    bool geometryDirty_ = true;
    bool materialDirty_ = true;
    Ref<Material> drawMaterial_;
};

} // namespace engine::ui

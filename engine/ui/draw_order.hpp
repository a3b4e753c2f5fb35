// The order interface elements are drawn in, shared by drawing and pointer
// hits (what is drawn last is hit first).
//
// Canvases that sort on their own (roots, and nested ones with
// OwnSortOrder) are drawn one after another: world-space canvases first,
// then screen overlays; within each, by SortOrder, ties in the order the
// canvases were enabled. Inside a canvas, graphics are drawn in hierarchy
// order: an object's graphics in component order, then its children in
// sibling order. A nested canvas that sorts on its own is left out of its
// parent's walk; a disabled nested canvas hides what is below it.
// UiSystem::CanvasBatchesInDrawOrder lists the canvases in order.
#pragma once

#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"

namespace engine::ui {

namespace detail {
template <class F>
void VisitDrawnGraphics(const SceneObject& object, const Canvas& batch, F& visit) {
    if (!object.ActiveSelf()) return;
    if (const auto* canvas = object.GetComponent<Canvas>(); canvas && canvas != &batch) {
        if (!canvas->IsEnabled() || canvas->SortsOnItsOwn()) return;
    }
    for (const auto& component : object.Components())
        if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->IsEnabled()) visit(*graphic);
    for (const auto& child : object.Children()) VisitDrawnGraphics(*child, batch, visit);
}
} // namespace detail

// Calls `visit(Graphic&)` for every enabled graphic drawn with `batch`, in
// drawing order. `batch` must be active in the hierarchy.
template <class F>
void VisitBatchGraphics(const Canvas& batch, F&& visit) {
    detail::VisitDrawnGraphics(batch.GetSceneObject(), batch, visit);
}

} // namespace engine::ui

/*
 * Redoes the layout of a subtree in four steps: sizes then placement horizontally, then both again
 * vertically, so that a height may depend on a settled width. A request climbs to its layout root,
 * which is then queued on the UiSystem, dropped or rebuilt at once. The system's rebuilding root
 * marks the run in progress, so requests raised inside that subtree meanwhile are not queued
 * again.
 */
#include "engine/ui/layout_rebuild.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

namespace {
bool HasEnabledLayoutGroup(const SceneObject& object) {
    for (const auto& c : object.Components())
        if (dynamic_cast<const LayoutGroup*>(c.get()) && c->IsActiveAndEnabled()) return true;
    return false;
}

bool HasEnabledController(const SceneObject& object) {
    for (const auto& c : object.Components())
        if (dynamic_cast<const LayoutController*>(c.get()) && c->IsActiveAndEnabled()) return true;
    return false;
}

// Sources of one object, children first.
void CalculateInputs(RectTransform& rect, Axis axis) {
    // Children go before the object's own sources, so a group can sum up sizes its children have
    // just computed. A child that is inactive or has no RectTransform is skipped with everything
    // below it.
    SceneObject& object = rect.GetSceneObject();
    for (const auto& child : object.Children())
        if (child->ActiveSelf())
            if (RectTransform* childRect = RectOf(*child)) CalculateInputs(*childRect, axis);
    for (const auto& c : object.Components())
        if (auto* source = dynamic_cast<LayoutSizeSource*>(c.get()); source && c->IsActiveAndEnabled())
            source->ComputeSizes(axis);
}

// Controllers of one object, self-sizing ones first, then its children.
void Arrange(RectTransform& rect, Axis axis) {
    SceneObject& object = rect.GetSceneObject();
    // Self-sizing controllers run in pass 0, so those in pass 1 place content in a rectangle that
    // already has its new size.
    for (int pass = 0; pass < 2; ++pass) {
        const bool selfSizing = pass == 0;
        for (const auto& c : object.Components())
            if (auto* controller = dynamic_cast<LayoutController*>(c.get());
                controller && c->IsActiveAndEnabled() && controller->ArrangesItself() == selfSizing)
                controller->Arrange(axis);
    }
    // By index: a controller may have added children.
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        if (!child.ActiveSelf()) continue;
        if (RectTransform* childRect = RectOf(child)) Arrange(*childRect, axis);
    }
}
} // namespace

void RequestLayoutRebuild(RectTransform& rect) {
    SceneObject& object = rect.GetSceneObject();
    if (!object.IsLive() || object.IsDestroying() || !object.ActiveInHierarchy()) return;
    RectTransform* root = &rect;
    // With groups on A and B in A > B > C, a request for C yields A; if B's group is disabled, the
    // climb stops at once and the root stays C.
    for (SceneObject* parent = object.Parent(); parent && HasEnabledLayoutGroup(*parent); parent = parent->Parent())
        if (RectTransform* parentRect = RectOf(*parent)) root = parentRect;
        else break;
    if (root == &rect && !HasEnabledController(object)) return;
    UiSystem* system = UiSystem::Of(rect);
    if (!system) {
        RebuildLayoutNow(*root);
        return;
    }
    // Already being laid out by the rebuild running now.
    if (RectTransform* running = system->RebuildingRoot(); running && (root == running || root->IsChildOf(*running))) return;
    system->QueueLayoutRebuild(*root);
}

void RebuildLayoutNow(RectTransform& root) {
    UiSystem* system = UiSystem::Of(root);
    // Rebuilds can nest, so the outer root is kept and put back on both the normal and the
    // throwing path. A root left behind would make later requests below it be dropped.
    RectTransform* outer = system ? system->RebuildingRoot() : nullptr;
    if (system) system->SetRebuildingRoot(&root);
    try {
        CalculateInputs(root, Axis::Horizontal);
        Arrange(root, Axis::Horizontal);
        CalculateInputs(root, Axis::Vertical);
        Arrange(root, Axis::Vertical);
    } catch (...) {
        if (system) system->SetRebuildingRoot(outer);
        throw;
    }
    if (system) system->SetRebuildingRoot(outer);
}

} // namespace engine::ui

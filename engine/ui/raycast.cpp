/*
 * Finds graphics under a screen point by walking the canvas batches in draw order, testing the
 * point in each graphic's own plane, and reversing the list at the end. The local point that
 * passed the test is also the source of the hit's world position.
 */
#include "engine/ui/raycast.hpp"

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/draw_order.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

bool ScreenPointToLocal(const Graphic& graphic, glm::vec2 screenPoint, glm::vec2& local) {
    const RectTransform* rect = graphic.GetRectTransform();
    if (!rect) return false;
    const glm::mat4 toLocal = rect->WorldToLocalMatrix();
    // With w = 1 the point takes the matrix's translation; the direction below has w = 0 and does
    // not.
    const glm::vec3 origin(toLocal * glm::vec4(screenPoint, 0.0f, 1.0f));
    const glm::vec3 direction(toLocal * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
    if (std::abs(direction.z) < 1e-8f) return false;
    // Solves origin.z + t * direction.z = 0: 6 and 2 give t = -3. A negative t is fine, as the
    // line runs both ways.
    const float t = -origin.z / direction.z;
    local = glm::vec2(origin + direction * t);
    return true;
}

void RaycastAll(UiSystem& system, glm::vec2 screenPoint, std::vector<RaycastHit>& hits) {
    hits.clear();
    for (Canvas* canvas : system.CanvasBatchesInDrawOrder()) {
        if (canvas->RootCanvas().Space != CanvasSpace::ScreenOverlay) continue;
        VisitBatchGraphics(*canvas, [&](Graphic& graphic) {
            if (!graphic.RaycastTarget || !graphic.IsActiveAndEnabled()) return;
            glm::vec2 local;
            if (!ScreenPointToLocal(graphic, screenPoint, local) || !graphic.HitsLocalPoint(local)) return;
            if (!CanvasGroup::AllowsRaycasts(graphic.GetSceneObject())) return;
            hits.push_back({&graphic, canvas, graphic.GetTransform().TransformPoint(glm::vec3(local, 0.0f))});
        });
    }
    // Drawn last, hit first.
    std::reverse(hits.begin(), hits.end());
}

} // namespace engine::ui

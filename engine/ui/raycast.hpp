// Pointer hits: which graphics of the screen-overlay canvases lie under a
// screen point, topmost first.
//
// A graphic is hit when it is enabled on an active object, RaycastTarget is
// set, every canvas group above lets raycasts through, and the point falls
// inside it (Graphic::HitsLocalPoint; rotated and scaled rectangles are
// tested in their own plane). Graphics drawn later are on top (see
// draw_order.hpp). World-space canvases are not hit-tested.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::ui {

class Canvas;
class Graphic;
class UiSystem;

struct RaycastHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;     // the canvas batch it is drawn in
    glm::vec3 worldPosition{0.0f};
};

// Replaces `hits` with the hits at `screenPoint` (pixels, bottom-left origin).
void RaycastAll(UiSystem& system, glm::vec2 screenPoint, std::vector<RaycastHit>& hits);

// Where `graphic`'s plane is crossed by the line through `screenPoint` at
// right angles to the screen, in the graphic's own space; nothing when its
// plane stands edge-on to the screen.
[[nodiscard]] bool ScreenPointToLocal(const Graphic& graphic, glm::vec2 screenPoint, glm::vec2& local);

} // namespace engine::ui

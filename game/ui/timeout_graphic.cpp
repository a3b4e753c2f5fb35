/*
 * Drives a radial countdown from one progress value, keeping the fill and its end cap in step.
 */
#include "game/ui/timeout_graphic.hpp"

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace project::ui {

void TimeoutGraphic::Describe(engine::TypeBuilder<TimeoutGraphic>& t) {
    t.Field("Progress", &TimeoutGraphic::Progress)
        .Field("FillImage", &TimeoutGraphic::FillImage)
        .Field("FillCap", &TimeoutGraphic::FillCap)
        .Field("OpacityGroup", &TimeoutGraphic::OpacityGroup)
        .Method("SetVisibility", &TimeoutGraphic::SetVisibility)
        .Method("Set", &TimeoutGraphic::Set);
}

// Changes opacity alone, so Set goes on updating the fill and cap while the indicator is hidden.
void TimeoutGraphic::SetVisibility(bool visibility) {
    if (engine::ui::CanvasGroup* group = OpacityGroup.Get()) group->Alpha = visibility ? 1.0f : 0.0f;
}

// The value is used unclamped. A full 1 leaves the cap at 0 degrees, and 0.75 turns it by 90.
void TimeoutGraphic::Set(float value) {
    Progress = value;
    if (engine::ui::Image* fill = FillImage.Get()) fill->FillAmount = value;
    if (engine::ui::RectTransform* cap = FillCap.Get())
        cap->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, (1.0f - Progress) * 360.0f));
}

} // namespace project::ui

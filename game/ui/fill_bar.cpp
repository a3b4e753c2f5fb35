/*
 * Passes an event's number on as an image's fill share.
 */
#include "game/ui/fill_bar.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/image.hpp"

namespace project::ui {

void FillBar::SetFill(float value) {
    engine::ui::Image* image = FillImage.Get();
    if (!image) return;
    // NaN is tested first because std::clamp would hand it back unchanged.
    image->FillAmount = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void FillBar::Describe(engine::TypeBuilder<FillBar>& t) {
    t.Field("FillImage", &FillBar::FillImage).Method("SetFill", &FillBar::SetFill);
}

} // namespace project::ui

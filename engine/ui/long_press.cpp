#include "engine/ui/long_press.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/ui/image.hpp"

namespace engine::ui {

namespace {
// The share of the whole way that `seconds` cover in one frame of `delta`.
float StepOver(float seconds, float delta) noexcept {
    return std::isfinite(seconds) && seconds > 0.0f ? delta / seconds : 1.0f;
}
} // namespace

void LongPress::Describe(TypeBuilder<LongPress>& t) {
    t.Field("HoldSeconds", &LongPress::HoldSeconds)
        .Field("DrainSeconds", &LongPress::DrainSeconds)
        .Field("FillImage", &LongPress::FillImage)
        .Field("OnLongPress", &LongPress::OnLongPress);
}

void LongPress::OnEnable() {
    Selectable::OnEnable();
    ShowProgress();
}

void LongPress::OnDisable() {
    Selectable::OnDisable();
    Cancel();
    progress_ = 0.0f;
    ShowProgress();
}

void LongPress::OnPointerPressed(PointerEvent& pointer) {
    Selectable::OnPointerPressed(pointer);
    if (holdingPointer_ || !IsInteractable()) return;
    holdingPointer_ = pointer.pointerId;
    acted_ = false;
}

void LongPress::OnPointerReleased(PointerEvent& pointer) {
    Selectable::OnPointerReleased(pointer);
    if (holdingPointer_ == pointer.pointerId) Cancel();
}

void LongPress::OnPointerExited(PointerEvent& pointer) {
    Selectable::OnPointerExited(pointer);
    if (holdingPointer_ == pointer.pointerId) Cancel();
}

void LongPress::OnUpdate() {
    if (holdingPointer_ && !IsInteractable()) Cancel();
    const float before = progress_;
    Engine* engine = GetEngine();
    const float delta = engine ? engine->GetTime().UnscaledDeltaTime() : 0.0f;
    if (holdingPointer_) {
        if (!acted_) progress_ = std::min(1.0f, progress_ + StepOver(HoldSeconds, delta));
    } else {
        progress_ = std::max(0.0f, progress_ - StepOver(DrainSeconds, delta));
    }
    if (progress_ != before) ShowProgress();
    if (holdingPointer_ && !acted_ && progress_ >= 1.0f) {
        acted_ = true;
        OnLongPress.Invoke();
    }
}

void LongPress::ShowProgress() {
    if (Image* fill = FillImage.Get()) fill->FillAmount = progress_;
}

} // namespace engine::ui

// TweenerSettings: a tween preset as a shared data asset, authored once in
// content/tween/*.asset.json and referenced by every component whose
// animations it drives.
//
//   {"type": "TweenerSettings", "name": "Popup Fade",
//    "fields": {"Duration": 0.3, "EaseFunction": "OutCubic",
//               "OnComplete": [{"target": {"asset": "Chime"}, "method": "Play"}]}}
//
// Fields not written keep the defaults of TweenerPreset: a linear tween of
// one second, no delay, played once, auto-killed. Ease, loop kind and
// update phase take their member names or stored numbers.
#pragma once

#include "engine/assets/asset.hpp"
#include "engine/core/type_info.hpp"
#include "foundation/tween/tweener_preset.hpp"

namespace veltrane::extensions::tween {

class TweenerSettings final : public engine::Asset, public TweenerPreset {
    ENGINE_OBJECT(TweenerSettings, engine::Asset)

public:
    // Editing aid: PrevEase/NextEase move three values at a time.
    bool nextEaseStepLarge = false;

    // EaseFunction to the previous / next value of EaseType, clamped at the
    // first and last; three steps with nextEaseStepLarge, else one.
    void PrevEase() noexcept { StepEase(-EaseStep()); }
    void NextEase() noexcept { StepEase(EaseStep()); }

    static void Describe(engine::TypeBuilder<TweenerSettings>& t);

private:
    [[nodiscard]] int EaseStep() const noexcept { return nextEaseStepLarge ? 3 : 1; }
};

} // namespace veltrane::extensions::tween

// TweenerPreset: the tween parameters both preset forms hold (the shared
// data asset TweenerSettings and the embeddable record TweenerSettingsV2),
// with the queries and editing steps the preset editor uses.
//
// A preset is plain data, read each time it is applied
// (TweenExtensions::ApplySettings): editing it changes the animations
// started afterwards, never one already running. The hooks are the one
// live link: a running tween raises the preset's event as it stands when
// the moment comes (run-time listeners added meanwhile included). Duration
// is read by the code that creates the tween, not by the application step.
//
// Ease parameters, by family (see engine/tween/ease.hpp for the curves):
//   Elastic  EaseOvershoot is the amplitude, a multiplier of the swing past
//            the end; EasePeriod the length of one oscillation (0 stands for
//            0.3, negative values count as their absolute value).
//   Back     EaseOvershoot is how far the value swings past the end
//            (default 1.70158); EasePeriod is ignored.
//   Flash    EaseOvershoot is the number of flashes, a whole number (even
//            ends on the start value, odd on the end value); EasePeriod the
//            power in time, -1 (strengthening) through 0 to 1 (fading out).
//   others   both ignored.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/type_info.hpp"
#include "engine/tween/ease.hpp"
#include "foundation/events/events.hpp"
#include "foundation/tween/tween_enums.hpp"

namespace veltrane::extensions::tween {

// One key of a preview curve: the eased fraction at a time in seconds.
struct EasingCurveKey {
    float Time = 0.0f;
    float Value = 0.0f;
    friend bool operator==(const EasingCurveKey&, const EasingCurveKey&) = default;
};

class TweenerPreset {
public:
    // What a preset file may hold. An hour is longer than any interface
    // animation; beyond these bounds the ease curves stop meaning anything
    // and a stray digit would freeze or skip an animation for good.
    static constexpr double kMaxSeconds = 3600.0;
    static constexpr double kMaxEaseParameter = 100.0;
    static constexpr std::int32_t kMaxLoops = 1'000'000;
    static constexpr std::int32_t kMaxStopMotionFrameRate = 1000;

    // Seconds to reach the end value; read by the tween's creator.
    float Duration = 1.0f;
    // Seconds to wait before the tween first plays.
    float Delay = 0.0f;
    EaseType EaseFunction = EaseType::Linear;
    float EaseOvershoot = engine::tween::kDefaultOvershoot;
    float EasePeriod = 0.0f;
    // Iterations: -1 loops without end; 0 (like 1) plays once.
    std::int32_t Loops = 0;
    TweenLoopType LoopType = TweenLoopType::Restart;
    // Play the ease in steps of one frame at StopMotionEaseFrameRate.
    bool StopMotionEase = false;
    std::int32_t StopMotionEaseFrameRate = 60;
    TweenUpdateType UpdateType = TweenUpdateType::Normal;
    // Discard the tween on completion (it cannot be replayed then).
    bool AutoKill = true;
    // Raised by the tweens this preset is applied to, when the event has at
    // least one stored listener at that moment (see ApplySettings).
    events::Event<> OnStart;
    events::Event<> OnKill;
    events::Event<> OnPlay;
    events::Event<> OnPause;
    events::Event<> OnRewind;
    events::Event<> OnStepComplete;
    events::Event<> OnComplete;

    void ResetOvershoot() noexcept { EaseOvershoot = engine::tween::kDefaultOvershoot; }
    void SetInfiniteLoopCount() noexcept { Loops = -1; }
    [[nodiscard]] bool HasLoops() const noexcept { return Loops != 0; }
    // The selected ease reads EaseOvershoot (Elastic, Back, Flash) /
    // EasePeriod (Elastic, Flash); the editor hides the other.
    [[nodiscard]] bool ShowOvershoot() const noexcept;
    [[nodiscard]] bool ShowPeriod() const noexcept;
    [[nodiscard]] bool IsFlashEase() const noexcept { return engine::tween::IsFlash(EaseFunction); }
    // A flash ease whose flash count has a fractional part.
    [[nodiscard]] bool IsFlashNotWhole() const noexcept;
    // A flash ease whose count, rounded to the nearest whole number with
    // halves going to the even neighbour, is even / odd. Both false for
    // other eases (and for a count that is not a number).
    [[nodiscard]] bool IsFlashEven() const noexcept;
    [[nodiscard]] bool IsFlashOdd() const noexcept;

    // A preview of `ease` over Duration with this preset's parameters:
    // `timesteps` keys, key i at i / timesteps * Duration (so the last lies
    // one step before the end). Empty when `timesteps` is 0 or less.
    [[nodiscard]] std::vector<EasingCurveKey> CreateNewEasingCurve(EaseType ease, std::int32_t timesteps) const;

    // Tweens that raise this preset's events keep this, so that they skip
    // a preset that has died (an inline record of a destroyed component)
    // instead of calling into freed memory.
    [[nodiscard]] std::weak_ptr<const void> Lifetime() const noexcept { return lifetime_.token; }

protected:
    // A copy is a new preset with a lifetime of its own; its events carry
    // the stored listeners only (as serialisable events always copy).
    TweenerPreset() = default;
    TweenerPreset(const TweenerPreset&) = default;
    TweenerPreset& operator=(const TweenerPreset&) = default;
    ~TweenerPreset() = default;

    // The described fields in their stored order, in two runs so that
    // TweenerSettings can put its editing aid between them.
    template <class T>
    static void DescribeTiming(engine::TypeBuilder<T>& t) {
        t.Field("Duration", &T::Duration).Range(0, kMaxSeconds).Field("Delay", &T::Delay).Range(0, kMaxSeconds);
    }
    template <class T>
    static void DescribeMotionAndHooks(engine::TypeBuilder<T>& t) {
        t.Field("EaseFunction", &T::EaseFunction)
            .Field("EaseOvershoot", &T::EaseOvershoot)
            .Range(-kMaxEaseParameter, kMaxEaseParameter)
            .Field("EasePeriod", &T::EasePeriod)
            .Range(-kMaxEaseParameter, kMaxEaseParameter)
            .Field("Loops", &T::Loops)
            .Range(-1, kMaxLoops)
            .Field("LoopType", &T::LoopType)
            .Field("StopMotionEase", &T::StopMotionEase)
            .Field("StopMotionEaseFrameRate", &T::StopMotionEaseFrameRate)
            .Range(1, kMaxStopMotionFrameRate)
            .Field("UpdateType", &T::UpdateType)
            .Field("AutoKill", &T::AutoKill)
            .Field("OnStart", &T::OnStart)
            .Field("OnKill", &T::OnKill)
            .Field("OnPlay", &T::OnPlay)
            .Field("OnPause", &T::OnPause)
            .Field("OnRewind", &T::OnRewind)
            .Field("OnStepComplete", &T::OnStepComplete)
            .Field("OnComplete", &T::OnComplete);
    }

    // Moves EaseFunction `steps` places along the declaration order of
    // EaseType (backwards when negative), clamped at the first and last.
    void StepEase(int steps) noexcept;

private:
    // Never shared between presets: copying one makes a fresh token, and
    // assigning keeps the token of the preset assigned to.
    struct LifetimeToken {
        std::shared_ptr<const char> token = std::make_shared<const char>('\0');
        LifetimeToken() = default;
        LifetimeToken(const LifetimeToken&) : LifetimeToken() {}
        LifetimeToken& operator=(const LifetimeToken&) noexcept { return *this; }
    };

    LifetimeToken lifetime_;
};

} // namespace veltrane::extensions::tween

// TweenerSettingsV2: a tween preset as a plain value that lives inside the
// component using it, and the two ways of sharing one:
//
//   TweenerSettingsV2                 the record; IConfig yields itself
//   TweenerSettingsV2Asset            a data asset whose "Config" is one record
//   TweenerSettingsV2AssetContainer   refers to such an asset ("Asset") and
//                                     yields its record
//
// A component field of type IConfig<TweenerSettingsV2> thus accepts an inline
// preset or a shared one. Its fields are those of TweenerSettings without
// the editing aid nextEaseStepLarge.
//
// The record also knows the In and Out halves of the In-Out eases, which an
// element that slides in and later out uses to ease each way
// (TweenExtensions::ApplySettingsVariant).
#pragma once

#include <string_view>

#include "engine/core/type_info.hpp"
#include "foundation/assets/configurable_asset.hpp"
#include "foundation/tween/tweener_preset.hpp"

namespace veltrane::extensions::tween {

struct TweenerSettingsV2 : TweenerPreset, configurable::IConfig<TweenerSettingsV2> {
    static constexpr std::string_view TypeName = "TweenerSettingsV2";

    [[nodiscard]] const TweenerSettingsV2& GetConfig() const override { return *this; }

    // EaseFunction one value back / on in the declaration order, clamped.
    void PrevEase() noexcept { StepEase(-1); }
    void NextEase() noexcept { StepEase(1); }

    // True for exactly the In-Out eases, InOutSine through InOutFlash.
    [[nodiscard]] static bool IsEaseBidirectional(EaseType ease) noexcept;
    // For an In-Out ease its In half (`inEase`) or its Out half; any other
    // ease unchanged.
    [[nodiscard]] static EaseType GetEaseVariant(EaseType ease, bool inEase) noexcept;

    static void Describe(engine::TypeBuilder<TweenerSettingsV2>& t);
};

class TweenerSettingsV2Asset final : public configurable::ConfigurableAsset<TweenerSettingsV2> {
    ENGINE_OBJECT(TweenerSettingsV2Asset, configurable::ConfigurableAsset<TweenerSettingsV2>)
};

struct TweenerSettingsV2AssetContainer
    : configurable::ConfigurableAssetContainer<TweenerSettingsV2Asset, TweenerSettingsV2>,
      configurable::IConfig<TweenerSettingsV2> {
    static constexpr std::string_view TypeName = "TweenerSettingsV2AssetContainer";

    // The asset's record; InvalidOperationError when no asset is set or it is gone.
    [[nodiscard]] const TweenerSettingsV2& GetConfig() const override { return ConfigurableAssetContainer::GetConfig(); }
};

} // namespace veltrane::extensions::tween

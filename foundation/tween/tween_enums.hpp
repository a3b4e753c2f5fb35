// The tween library's identifiers as the presets store them: the ease, the
// loop kind and the update phase, under the names the presets use, with the
// member names that preset files may write instead of the numbers.
//
// Files may give either the member name ("OutBack") or the stored number
// (27); both read back the same. Listings write the name.
#pragma once

#include <array>

#include "engine/core/value_type.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween_types.hpp"

namespace veltrane::extensions::tween {

using EaseType = engine::tween::EaseType;
using TweenLoopType = engine::tween::LoopType;
using TweenUpdateType = engine::tween::UpdateType;

} // namespace veltrane::extensions::tween

template <>
struct engine::EnumTraits<engine::tween::EaseType> {
    using E = engine::tween::EaseType;
    static constexpr std::array Entries{
        EnumEntry<E>{"Unset", E::Unset},
        EnumEntry<E>{"Linear", E::Linear},
        EnumEntry<E>{"InSine", E::InSine},
        EnumEntry<E>{"OutSine", E::OutSine},
        EnumEntry<E>{"InOutSine", E::InOutSine},
        EnumEntry<E>{"InQuad", E::InQuad},
        EnumEntry<E>{"OutQuad", E::OutQuad},
        EnumEntry<E>{"InOutQuad", E::InOutQuad},
        EnumEntry<E>{"InCubic", E::InCubic},
        EnumEntry<E>{"OutCubic", E::OutCubic},
        EnumEntry<E>{"InOutCubic", E::InOutCubic},
        EnumEntry<E>{"InQuart", E::InQuart},
        EnumEntry<E>{"OutQuart", E::OutQuart},
        EnumEntry<E>{"InOutQuart", E::InOutQuart},
        EnumEntry<E>{"InQuint", E::InQuint},
        EnumEntry<E>{"OutQuint", E::OutQuint},
        EnumEntry<E>{"InOutQuint", E::InOutQuint},
        EnumEntry<E>{"InExpo", E::InExpo},
        EnumEntry<E>{"OutExpo", E::OutExpo},
        EnumEntry<E>{"InOutExpo", E::InOutExpo},
        EnumEntry<E>{"InCirc", E::InCirc},
        EnumEntry<E>{"OutCirc", E::OutCirc},
        EnumEntry<E>{"InOutCirc", E::InOutCirc},
        EnumEntry<E>{"InElastic", E::InElastic},
        EnumEntry<E>{"OutElastic", E::OutElastic},
        EnumEntry<E>{"InOutElastic", E::InOutElastic},
        EnumEntry<E>{"InBack", E::InBack},
        EnumEntry<E>{"OutBack", E::OutBack},
        EnumEntry<E>{"InOutBack", E::InOutBack},
        EnumEntry<E>{"InBounce", E::InBounce},
        EnumEntry<E>{"OutBounce", E::OutBounce},
        EnumEntry<E>{"InOutBounce", E::InOutBounce},
        EnumEntry<E>{"Flash", E::Flash},
        EnumEntry<E>{"InFlash", E::InFlash},
        EnumEntry<E>{"OutFlash", E::OutFlash},
        EnumEntry<E>{"InOutFlash", E::InOutFlash},
        EnumEntry<E>{"INTERNAL_Zero", E::INTERNAL_Zero},
        EnumEntry<E>{"INTERNAL_Custom", E::INTERNAL_Custom},
    };
};

template <>
struct engine::EnumTraits<engine::tween::LoopType> {
    using E = engine::tween::LoopType;
    static constexpr std::array Entries{EnumEntry<E>{"Restart", E::Restart}, EnumEntry<E>{"Yoyo", E::Yoyo},
                                        EnumEntry<E>{"Incremental", E::Incremental}};
};

template <>
struct engine::EnumTraits<engine::tween::UpdateType> {
    using E = engine::tween::UpdateType;
    static constexpr std::array Entries{EnumEntry<E>{"Normal", E::Normal}, EnumEntry<E>{"Late", E::Late},
                                        EnumEntry<E>{"Fixed", E::Fixed}, EnumEntry<E>{"Manual", E::Manual}};
};

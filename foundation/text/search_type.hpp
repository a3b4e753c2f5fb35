// How a name is matched against a search term (StringExtensions::Filter):
// the asset catalogue's searches and the console's scene searches use it.
// Written in files and logs by member name.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/value_type.hpp"

namespace veltrane {

enum class SearchType : std::int32_t {
    Contains = 0,
    Matches = 1,
    StartsWith = 2,
    EndsWith = 3,
    Regex = 4,
};

} // namespace veltrane

template <>
struct engine::EnumTraits<veltrane::SearchType> {
    static constexpr std::array Entries{
        EnumEntry<veltrane::SearchType>{"Contains", veltrane::SearchType::Contains},
        EnumEntry<veltrane::SearchType>{"Matches", veltrane::SearchType::Matches},
        EnumEntry<veltrane::SearchType>{"StartsWith", veltrane::SearchType::StartsWith},
        EnumEntry<veltrane::SearchType>{"EndsWith", veltrane::SearchType::EndsWith},
        EnumEntry<veltrane::SearchType>{"Regex", veltrane::SearchType::Regex},
    };
};

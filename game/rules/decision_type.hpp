// The player's decision against a creature: the one enum the whole game
// shares (decision buttons, outcome texts, encounter cutscenes, the die).
//
// It lives here, on its own, because the card records need it before the
// game loop component exists; GameLoop exposes it as GameLoop::DecisionType
// with a using-declaration, so both spellings name this one type. Written in
// logs and files by member name ("Eat"); the numbers are fixed (0 to 3) and
// ascending order is the order every walk over the decisions follows.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/value_type.hpp"

namespace project {

enum class DecisionType : std::int32_t {
    Eat = 0,
    Flee = 1,
    Hide = 2,
    Scare = 3,
};

} // namespace project

template <>
struct engine::EnumTraits<project::DecisionType> {
    // In ascending order of value.
    static constexpr std::array Entries{
        EnumEntry<project::DecisionType>{"Eat", project::DecisionType::Eat},
        EnumEntry<project::DecisionType>{"Flee", project::DecisionType::Flee},
        EnumEntry<project::DecisionType>{"Hide", project::DecisionType::Hide},
        EnumEntry<project::DecisionType>{"Scare", project::DecisionType::Scare},
    };
};

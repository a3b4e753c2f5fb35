// The kinds of procedural model, by the name content files give them
// ("Kind": "Rock"). Each kind's builder documents its size, pivot and
// palette; every model faces +z with y up.
//
// Scenery: SeaFloor, Rock, BranchingCoral, FanCoral, MoundCoral, Sponge,
// Anemone, Urchin, Kelp, Weed, SkyDome, LightShafts, SeaSurface, Pebbles.
// Creatures: Octopus and one kind per creature card. Props of the event
// pictures: SpiderCrab, Boat, GhostNet, Sun, OilSlick, Plankton, Tanker.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/value_type.hpp"

namespace project::presentation {

enum class ModelKind : std::int32_t {
    SeaFloor = 0,
    Rock = 1,
    BranchingCoral = 2,
    FanCoral = 3,
    MoundCoral = 4,
    Sponge = 5,
    Anemone = 6,
    Urchin = 7,
    Kelp = 8,
    Weed = 9,
    SkyDome = 10,
    LightShafts = 11,
    SeaSurface = 12,
    Pebbles = 13,
    Octopus = 20,
    ShoreCrab = 21,
    Prawn = 22,
    Mussels = 23,
    VelvetCrab = 24,
    EdibleCrab = 25,
    QueenScallop = 26,
    HermitCrab = 27,
    Shanny = 28,
    Lobster = 29,
    Conger = 30,
    Moray = 31,
    Grouper = 32,
    Dolphin = 33,
    Catshark = 34,
    SpiderCrab = 40,
    Boat = 41,
    GhostNet = 42,
    Sun = 43,
    OilSlick = 44,
    Plankton = 45,
    Tanker = 46,
};


} // namespace project::presentation

template <>
struct engine::EnumTraits<project::presentation::ModelKind> {
    using K = project::presentation::ModelKind;
    static constexpr std::array Entries{
        EnumEntry<K>{"SeaFloor", K::SeaFloor},       EnumEntry<K>{"Rock", K::Rock},
        EnumEntry<K>{"BranchingCoral", K::BranchingCoral}, EnumEntry<K>{"FanCoral", K::FanCoral},
        EnumEntry<K>{"MoundCoral", K::MoundCoral},   EnumEntry<K>{"Sponge", K::Sponge},
        EnumEntry<K>{"Anemone", K::Anemone},         EnumEntry<K>{"Urchin", K::Urchin},
        EnumEntry<K>{"Kelp", K::Kelp},               EnumEntry<K>{"Weed", K::Weed},
        EnumEntry<K>{"SkyDome", K::SkyDome},         EnumEntry<K>{"LightShafts", K::LightShafts},
        EnumEntry<K>{"SeaSurface", K::SeaSurface},   EnumEntry<K>{"Pebbles", K::Pebbles},
        EnumEntry<K>{"Octopus", K::Octopus},
        EnumEntry<K>{"ShoreCrab", K::ShoreCrab},     EnumEntry<K>{"Prawn", K::Prawn},
        EnumEntry<K>{"Mussels", K::Mussels},         EnumEntry<K>{"VelvetCrab", K::VelvetCrab},
        EnumEntry<K>{"EdibleCrab", K::EdibleCrab},   EnumEntry<K>{"QueenScallop", K::QueenScallop},
        EnumEntry<K>{"HermitCrab", K::HermitCrab},   EnumEntry<K>{"Shanny", K::Shanny},
        EnumEntry<K>{"Lobster", K::Lobster},         EnumEntry<K>{"Conger", K::Conger},
        EnumEntry<K>{"Moray", K::Moray},             EnumEntry<K>{"Grouper", K::Grouper},
        EnumEntry<K>{"Dolphin", K::Dolphin},         EnumEntry<K>{"Catshark", K::Catshark},
        EnumEntry<K>{"SpiderCrab", K::SpiderCrab},   EnumEntry<K>{"Boat", K::Boat},
        EnumEntry<K>{"GhostNet", K::GhostNet},       EnumEntry<K>{"Sun", K::Sun},
        EnumEntry<K>{"OilSlick", K::OilSlick},       EnumEntry<K>{"Plankton", K::Plankton},
        EnumEntry<K>{"Tanker", K::Tanker}};
};

// The octopus: a mantle leaning back over the head, two raised eyes with
// bar-shaped pupils, a siphon on its left, and eight tapering arms that
// leave the body downwards, lie out on the floor (or, with ArmTrail, stream
// down below a body rising through the water) and roll up at their tips.
// Its body plan is ModelSettings::octopus, so one builder gives every look
// (see content/scenes/models/octopus_*.template.json).
//
// Size and pivot: about one unit tall from the floor to the top of the
// mantle, facing +z; the pivot is the mantle's base, where the arms meet
// under the head, and the arms rest on a floor 0.2 below it.
// Palette: skin, underside and suckers, blotches, eyes.
// Time: the arms wave and their tips curl and uncurl, the mantle breathes.
#pragma once

#include "game/presentation/models/mesh_builder.hpp"
#include "game/presentation/models/model_settings.hpp"

namespace project::presentation {

// How far below the pivot the octopus's arms rest.
inline constexpr float kOctopusFloorDepth = 0.2f;

void BuildOctopus(MeshBuilder& mesh, const ModelSettings& settings, float time);

} // namespace project::presentation

// Builders of the reef's fixed life: branching and fan corals, mound
// (brain) corals, chimney sponges, snakelocks anemones and sea urchins. All
// stand on their pivot at the middle of their base, a little sunk into the
// ground; sizes are for a reef where the octopus is about one unit tall.
//
//   BranchingCoral about 0.8 tall: a trunk forking three or four times
//                  into rounded tips. Palette: base, tips.
//   FanCoral       a flat fan about 0.9 wide and 0.85 tall in the x-y plane
//                  (its faces look along z), of fine forking branches.
//                  Palette: base, tips.
//   MoundCoral     a low dome about 0.8 across with meandering ridges.
//                  Palette: ridges, grooves.
//   Sponge         count (4) chimneys, 0.3 to 0.55 tall, open at the top.
//                  Palette: outside, inside.
//   Anemone        a short column with count (36) tentacles about 0.25
//                  long, for a swaying material: UV.y is 0 on the column
//                  and rises to 1 at the tentacle tips. Palette: tentacles,
//                  tips, column.
//   Urchin         a spiny ball about 0.45 across including the spines.
//                  Palette: body, spines.
#pragma once

#include "game/presentation/models/mesh_builder.hpp"
#include "game/presentation/models/model_settings.hpp"

namespace project::presentation {

void BuildBranchingCoral(MeshBuilder& mesh, const ModelSettings& settings);
void BuildFanCoral(MeshBuilder& mesh, const ModelSettings& settings);
void BuildMoundCoral(MeshBuilder& mesh, const ModelSettings& settings);
void BuildSponge(MeshBuilder& mesh, const ModelSettings& settings);
void BuildAnemone(MeshBuilder& mesh, const ModelSettings& settings);
void BuildUrchin(MeshBuilder& mesh, const ModelSettings& settings);

} // namespace project::presentation

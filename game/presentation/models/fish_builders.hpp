// Builders of the fish, eels and the dolphin, all from one body plan: a body
// of varying section along z (nose at +z), fins as two-sided sheets that
// follow the body's bend, eyes on its sides and, for the predators, a jaw.
// Time sends a swimming wave down the body (up and down for the dolphin)
// and beats the side fins.
//
//   Shanny    0.65 long, propped on its side fins; pivot on the floor.
//             Palette: back, belly, blotches, fins.
//   Conger    2.5 long, grey, lying in an S on the floor, one dark-edged fin
//             along its back and one along its belly, a row of pale pores
//             down each flank; pivot on the floor. Same palette.
//   Moray     2.2 long, dark with rosettes of pale spots, head raised and
//             mouth open on its teeth; pivot on the floor. Same palette.
//   Grouper   1.6 long, deep-bodied and blotched; pivot at the middle of
//             the body (it hovers). Same palette.
//   Catshark  1.6 long, slender and flat-headed, sandy with many small dark
//             spots, cat's eyes and gill slits, both dorsal fins far back
//             and a long low tail; resting on the floor; pivot on the
//             floor. Same palette.
//   Dolphin   3.1 long, dark cape over grey flanks and a pale belly, a
//             short beak below the melon, a curved dorsal fin and swept
//             flukes, arched as it swims; pivot at the middle of the body.
//             Palette: flanks, belly, cape and mouth line, fins.
#pragma once

#include "game/presentation/models/mesh_builder.hpp"
#include "game/presentation/models/model_settings.hpp"

namespace project::presentation {

void BuildShanny(MeshBuilder& mesh, const ModelSettings& settings, float time);
void BuildConger(MeshBuilder& mesh, const ModelSettings& settings, float time);
void BuildMoray(MeshBuilder& mesh, const ModelSettings& settings, float time);
void BuildGrouper(MeshBuilder& mesh, const ModelSettings& settings, float time);
void BuildCatshark(MeshBuilder& mesh, const ModelSettings& settings, float time);
void BuildDolphin(MeshBuilder& mesh, const ModelSettings& settings, float time);

} // namespace project::presentation

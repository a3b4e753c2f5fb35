// Builders of the fish, eels and the dolphin, all from one body plan: a body
// of varying section along z (nose at +z), fins as two-sided sheets that
// follow the body's bend, eyes on its sides and, for the predators, a jaw.
// Time sends a swimming wave down the body (up and down for the dolphin)
// and beats the side fins.
//
//   Shanny    0.65 long, propped on its side fins; pivot on the floor.
//             Palette: back, belly, blotches, fins.
//   Conger    2.5 long, grey, lying in a gentle S on the floor; pivot on the
//             floor. Same palette.
//   Moray     2.2 long, dark with pale spots, head raised and mouth open;
//             pivot on the floor. Same palette.
//   Grouper   1.6 long, deep-bodied and blotched; pivot at the middle of
//             the body (it hovers). Same palette.
//   Catshark  1.6 long, sandy with small dark spots, resting on the floor;
//             pivot on the floor. Same palette.
//   Dolphin   3.1 long, grey above and pale below, beaked, with flukes;
//             pivot at the middle of the body. Same palette.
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

// Builders of the things the event pictures show. Facing +z, pivot at the
// middle of the base unless said otherwise.
//
//   Boat      a small patrol boat 2 long with a cabin, a mast, a flag and
//             a blue lamp; pivot at the waterline. Palette: hull, stripe,
//             antifouling, cabin.
//   Tanker    an oil tanker 4 long: black slab-sided hull over red
//             antifouling, pipes along a red deck, the bridge and funnel at
//             the stern; pivot at the waterline. Palette: hull, antifouling,
//             deck, superstructure.
//   GhostNet  a lost net draped over a mound of size = (width, height,
//             depth) (default 1.6 x 0.7 x 1.4), torn in places, with floats
//             along one edge. Count: meshes across (14). Palette: netting,
//             floats.
//   Sun       a bright disc 1 across with count (12) rays, facing +z; pivot
//             at its centre. For an unlit material. Palette: centre, rim, rays.
//   OilSlick  count (6) black, glossy, rainbow-edged blobs spread over
//             about 2 x 2 on y = 0. Palette: oil, sheen colours (three).
//   Plankton  count (40) drifting diatoms, chains and copepods in a ball of
//             radius size.x (default 0.6) round the pivot. Palette: diatoms,
//             copepods.
#pragma once

#include "game/presentation/models/mesh_builder.hpp"
#include "game/presentation/models/model_settings.hpp"

namespace project::presentation {

void BuildBoat(MeshBuilder& mesh, const ModelSettings& settings);
void BuildTanker(MeshBuilder& mesh, const ModelSettings& settings);
void BuildGhostNet(MeshBuilder& mesh, const ModelSettings& settings);
void BuildSun(MeshBuilder& mesh, const ModelSettings& settings);
void BuildOilSlick(MeshBuilder& mesh, const ModelSettings& settings);
void BuildPlankton(MeshBuilder& mesh, const ModelSettings& settings);

} // namespace project::presentation

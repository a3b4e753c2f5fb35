// Builders of the crabs, the lobster and the prawn. Every one faces +z,
// stands with its leg tips on the floor at y = 0 and has its pivot under the
// middle of its body. Time moves the legs a little, opens and closes the
// claws and sways the feelers.
//
//   ShoreCrab   green-brown, 0.95 across the legs, claws held high; the
//               five teeth either side of the eyes. Palette: shell, blotches,
//               underside, legs.
//   VelvetCrab  dark and velvety with red eyes, blue-lined legs and its
//               back legs flattened into paddles; 0.9 across. Same palette.
//   EdibleCrab  a broad oval "pie-crust" shell with black-tipped claws;
//               1.0 across. Same palette.
//   SpiderCrab  a spiny pear-shaped shell on long thin legs; 1.3 across.
//               Same palette.
//   HermitCrab  a red hermit crab in a whelk shell, about 0.55 long.
//               Palette: crab, crab bands, shell, shell bands.
//   Lobster     deep blue, about 1.1 long without its feelers: a crusher
//               claw and a cutter claw, a fan tail, long red feelers.
//               Palette: shell, speckles, underside, feelers.
//   Prawn       nearly see-through with fine brown lines, 0.55 long with a
//               fan tail, a toothed beak and feelers longer than itself.
//               Palette: body, lines, spots.
#pragma once

#include "game/presentation/models/mesh_builder.hpp"
#include "game/presentation/models/model_settings.hpp"

namespace project::presentation {

void BuildShoreCrab(MeshBuilder& mesh, const ModelSettings& settings, float time);
void BuildVelvetCrab(MeshBuilder& mesh, const ModelSettings& settings, float time);
void BuildEdibleCrab(MeshBuilder& mesh, const ModelSettings& settings, float time);
void BuildSpiderCrab(MeshBuilder& mesh, const ModelSettings& settings, float time);
void BuildHermitCrab(MeshBuilder& mesh, const ModelSettings& settings, float time);
void BuildLobster(MeshBuilder& mesh, const ModelSettings& settings, float time);
void BuildPrawn(MeshBuilder& mesh, const ModelSettings& settings, float time);

} // namespace project::presentation

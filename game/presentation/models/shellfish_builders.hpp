// Builders of shelled molluscs, and the whelk shell a hermit crab lives in.
// Pivot at the middle of the base, facing +z.
//
//   Mussels       count (5) blue-black mussels standing in a clump on a flat
//                 stone, tied down by their threads; about 0.5 across and
//                 0.3 tall. Palette: shell, sheen, stone.
//   QueenScallop  a ribbed fan shell about 0.45 across, lying a little open
//                 with its row of blue eyes showing; the upper valve claps
//                 slowly with time. Palette: shell, blotches, inside, eyes.
#pragma once

#include <cstdint>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/presentation/models/mesh_builder.hpp"
#include "game/presentation/models/model_settings.hpp"

namespace project::presentation {

void BuildMussels(MeshBuilder& mesh, const ModelSettings& settings);
void BuildQueenScallop(MeshBuilder& mesh, const ModelSettings& settings, float time);

// A whelk's spiral shell with its opening at `aperture`, coiled round
// `axes`' y axis (its spire points along +y of `axes`, `length` long).
// The opening is left open for whoever lives inside.
void AddWhelkShell(MeshBuilder& mesh, const ModelSettings& settings, const glm::vec3& aperture, const glm::mat3& axes, float length,
                   const glm::vec4& shell, const glm::vec4& bands);

} // namespace project::presentation

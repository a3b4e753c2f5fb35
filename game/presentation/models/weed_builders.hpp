// Builders of the seaweeds, made for a swaying material: UV.y is the sway
// weight, 0 where a plant is fixed and rising to 1 at its free ends, and the
// material's vertex shader moves the plant by it (see the "Reef/Swaying"
// shader in content/scenes/models/shaders). Pivot at the middle of the
// clump's base.
//
//   Kelp  count (3) plants over a clump of radius size.x, size.y tall
//         (default 1 x 2.6): a holdfast, a stiff stalk and a long blade
//         split into fingers. Palette: stalk, blade, blade edges.
//   Weed  count (12) fronds over radius size.x, size.y tall (default
//         0.25 x 0.45). Palette: base, tips.
#pragma once

#include "game/presentation/models/mesh_builder.hpp"
#include "game/presentation/models/model_settings.hpp"

namespace project::presentation {

void BuildKelp(MeshBuilder& mesh, const ModelSettings& settings);
void BuildWeed(MeshBuilder& mesh, const ModelSettings& settings);

} // namespace project::presentation

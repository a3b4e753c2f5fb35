// Builders of the reef's scenery: the sand, the rocks, the water around and
// above, and the light falling through it. Each builds into a MeshBuilder
// from ModelSettings; sizes are in world units (metres, with the octopus
// about one unit tall).
//
//   SeaFloor    size = (width, relief, depth), from -0.3 depth to +0.7 depth
//               in z and centred in x. Gentle
//               dunes, flat and low within 3 units of the origin (the resting
//               place of the octopus), rising behind (+z) and to the sides so
//               the floor never shows a horizon. Palette: sand, damp sand,
//               pale crest sand, weedy back slope. UV = (x, z) / 2: the sand
//               texture repeats every two units.
//   Rock        about 1.2 x 0.9 x 1.1, pivot at the middle of its base, a
//               little sunk into the sand. Noise-displaced with ledges.
//               Palette: stone, crevice, pink crust, green weed film.
//   Pebbles     count (40) small stones and shell fragments scattered over
//               a radius of size.x (default 1.5) on y = 0. Palette: stone,
//               dark stone, shell.
//   SkyDome     the water (or sky) all round, seen from inside, of radius
//               size.x; count: the sky's cover of cloud in percent (0,
//               the default: none). Palette: zenith, horizon, below, clouds.
//   LightShafts count (7) soft beams from the surface over an area of
//               size = (width, height, depth), leaning like the sunlight.
//               Palette: the beam's colour (alpha: its strength). UV.y is 0
//               at the surface and 1 at the bottom.
//   SeaSurface  rolling water over size = (width, wave height, depth),
//               moving with time; waves higher than about half a unit break
//               into foam on their crests. Palette: deep, crest, foam.
#pragma once

#include "game/presentation/models/mesh_builder.hpp"
#include "game/presentation/models/model_settings.hpp"

namespace project::presentation {

void BuildSeaFloor(MeshBuilder& mesh, const ModelSettings& settings);
// The height of the floor BuildSeaFloor makes at (x, z) of its own space,
// for setting things down on it.
[[nodiscard]] float SeaFloorHeight(const ModelSettings& settings, float x, float z) noexcept;

void BuildRock(MeshBuilder& mesh, const ModelSettings& settings);
void BuildPebbles(MeshBuilder& mesh, const ModelSettings& settings);
void BuildSkyDome(MeshBuilder& mesh, const ModelSettings& settings);
void BuildLightShafts(MeshBuilder& mesh, const ModelSettings& settings);
void BuildSeaSurface(MeshBuilder& mesh, const ModelSettings& settings, float time);

} // namespace project::presentation

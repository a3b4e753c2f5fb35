// Registers the card types with the engine's type registry, so content files
// may name them ("type": "Animal"), and files them in the asset catalogue, so
// GameState finds every card. Call once at start-up, before the content is
// loaded and before the catalogue is first used; calling it again does
// nothing. The foundation's own asset types (veltrane::RegisterAssetTypes)
// and the engine's (Sprite, for Icon) are registered by their layers.
#pragma once

namespace project {

void RegisterRulesTypes();

} // namespace project

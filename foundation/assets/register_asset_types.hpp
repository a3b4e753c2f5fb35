// Registers the data asset types of foundation/assets with the engine's type
// registry, so content files may name them ("StandaloneAssetDatabaseV2").
// Called once at start-up, before the content is loaded; calling it again
// does nothing.
#pragma once

namespace veltrane {

void RegisterAssetTypes();

} // namespace veltrane

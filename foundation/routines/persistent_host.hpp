// The one way the library's process-wide hosts come to be: a component on
// a scene object of its own in the current engine's persistent scene, so
// it outlives every scene change. A host that has been destroyed (or is
// being destroyed) counts as absent and is made again on the next use.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "foundation/errors.hpp"

namespace veltrane::detail {

template <class Host>
Host& EnsurePersistentHost(engine::Ref<Host>& slot, std::string_view objectName) {
    if (Host* host = slot.Get(); host && !host->GetSceneObject().IsDestroying()) return *host;
    engine::Engine* running = engine::Engine::Current();
    if (!running)
        throw InvalidOperationError(std::string(Host::TypeName) + " needs a running engine to live in.");
    engine::SceneObject& object = running->Scenes().PersistentScene().CreateRoot(std::string(objectName));
    Host* host = object.AddComponent<Host>();
    slot = host;
    return *host;
}

} // namespace veltrane::detail

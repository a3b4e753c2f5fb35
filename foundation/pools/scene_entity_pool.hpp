// A pool of whole scene objects copied from a template object.
#pragma once

#include "foundation/pools/scene_object_pool.hpp"

namespace veltrane::newobjectpool {

class SceneEntityPool final : public SceneObjectPool<engine::SceneObject> {
public:
    static constexpr std::string_view TypeName = "SceneEntityPool";
};

} // namespace veltrane::newobjectpool

// The host of DelayedAction's routines (delayed_action.hpp): a component on
// the persistent scene object "[DelayedActionHost]", made on first use.
// Destroying it stops every delayed action still waiting.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace veltrane {

class DelayedActionHost final : public engine::Component {
    ENGINE_OBJECT(DelayedActionHost, engine::Component)

public:
    // The host, made now if absent. Throws InvalidOperationError without a running engine.
    [[nodiscard]] static DelayedActionHost& Instance();

    // The live host, if any.
    static inline engine::Ref<DelayedActionHost> instance;
};

} // namespace veltrane

// Runs the start-up configuration (ConfigCommands' start-up sequence) from
// the first scene, before any other component there is created: it has the
// earliest execution order, so scripts can set the game's values (the
// passcode, the hunger per turn) before their components first use them.
// The sequence runs once per start, whichever of this and
// ConfigCommands::BeforeScene comes first.
//
// When created it runs the sequence, then destroys its own scene object at
// the end of the frame: give it an object of its own.
#pragma once

#include <limits>

#include "engine/core/component.hpp"

namespace veltrane::extensions::console {

class AutoExecBootstrap final : public engine::Component {
    ENGINE_OBJECT(AutoExecBootstrap, engine::Component)

public:
    static constexpr int EXECUTION_ORDER = std::numeric_limits<int>::min();

    void OnCreate() override;

    static void Describe(engine::TypeBuilder<AutoExecBootstrap>& t);
};

} // namespace veltrane::extensions::console

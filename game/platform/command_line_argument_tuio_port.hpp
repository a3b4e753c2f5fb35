// CommandLineArgumentTuioPort: hands the touch input the network port given
// on the command line ("-tuioPort 3334"), through its TuioPortSet event,
// whose listener in the scene sets the TUIO input's port.
//
// Acts once, at creation. The switch is found ignoring letter case; its
// value must be a whole number that fits 32 bits and may not itself begin
// with "-" (so "-tuioPort -5" gives nothing). Without the switch nothing
// happens and nothing is logged; a switch given with an unusable value, or
// a port its listener refuses, is logged as a warning naming it, and the
// touch input keeps the port it has.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "foundation/events/events.hpp"

namespace veltrane {
class CommandLineArguments;
}

namespace project {

class CommandLineArgumentTuioPort final : public engine::Component {
    ENGINE_OBJECT(CommandLineArgumentTuioPort, engine::Component)

public:
    veltrane::events::Int32Event TuioPortSet;
    std::string ArgumentName = "-tuioPort";

    struct PortArgument {
        std::optional<std::int32_t> port;
        std::string problem; // why a switch that is there gives no port; empty otherwise
    };
    // The port that `argumentName` gives in `arguments`.
    [[nodiscard]] static PortArgument ReadPort(veltrane::CommandLineArguments& arguments, std::string_view argumentName);

    void OnCreate() override;
    static void Describe(engine::TypeBuilder<CommandLineArgumentTuioPort>& t);
};

} // namespace project

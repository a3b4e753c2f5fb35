// ConsoleCommandRunner: runs a developer-console command from a scene event
// (a button's click, a sequence signal): InvokeCommand(".Reset").
//
// The line runs through the console instance as if typed, without an echo.
// A failing command, or a missing console, is logged as an error (the line
// masked when its arguments are secret) and never escapes into the event
// that called it.
#pragma once

#include <string>

#include "engine/core/component.hpp"

namespace project::ui {

class ConsoleCommandRunner final : public engine::Component {
    ENGINE_OBJECT(ConsoleCommandRunner, engine::Component)

public:
    void InvokeCommand(const std::string& command);

    static void Describe(engine::TypeBuilder<ConsoleCommandRunner>& t);
};

} // namespace project::ui

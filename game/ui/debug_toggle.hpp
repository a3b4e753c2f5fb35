// DebugToggle: a hidden switch for the debug mode. TapsRequired clicks on
// its object, each less than TapDelayTime seconds of real time after the
// one before, flip the mode; a pause longer than that starts the count
// again. With the defaults, a double tap toggles it, and a third quick tap
// starts a new count.
//
// The debug mode is the shared one of the debug objects, whose console
// command "Debug.IsDebug" reads and sets it; the switch flips it through
// that command, the one public face of the mode. A missing command or
// console is logged as an error.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/ui/pointer_event.hpp"

namespace project::ui {

class DebugToggle final : public engine::Component, public engine::ui::PointerClickListener {
    ENGINE_OBJECT(DebugToggle, engine::Component)

public:
    static constexpr std::string_view DEBUG_COMMAND = "Debug.IsDebug";

    std::int32_t TapsRequired = 2;
    float TapDelayTime = 0.5f;
    std::int32_t taps = 0;
    // Real seconds since start-up after which the count lapses. A double:
    // after weeks of running a float no longer tells half seconds apart.
    double tapReduceTime = 0.0;

    // Flips the debug mode now.
    static void ToggleDebugMode();

    void OnPointerClicked(engine::ui::PointerEvent& pointer) override;
    void OnUpdate() override;
    static void Describe(engine::TypeBuilder<DebugToggle>& t);

private:
    [[nodiscard]] double Now() const;
};

} // namespace project::ui

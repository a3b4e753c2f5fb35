// FillBar: a bar whose picture fills from a number, for scene events that
// carry one (a countdown's remaining share, the health or population share).
//
//   "TimeoutProgress": [{"target": "DecisionPanel/Countdown", "component": "FillBar", "method": "SetFill"}]
//
// SetFill(value) sets FillImage's fill amount to `value` clamped into [0, 1];
// a value that is not a number empties the bar. Without FillImage it does
// nothing. Main thread only.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine::ui {
class Image;
}

namespace project::ui {

class FillBar final : public engine::Component {
    ENGINE_OBJECT(FillBar, engine::Component)

public:
    // A filled image (ImageType::Filled).
    engine::Ref<engine::ui::Image> FillImage;

    void SetFill(float value);

    static void Describe(engine::TypeBuilder<FillBar>& t);
};

} // namespace project::ui

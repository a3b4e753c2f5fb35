// TimeoutGraphic: a round countdown, a radially filled image with a cap
// riding on the end of the fill. A popup dialog's TimeoutProgress and
// TimeoutVisible events are its natural sources.
//
//   Set(0.25)   a quarter filled, the cap turned (1 - 0.25) x 360 = 270 degrees
//   SetVisibility(false)   the indicator's group at opacity 0
// Missing references are skipped.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
} // namespace engine::ui

namespace project::ui {

class TimeoutGraphic final : public engine::Component {
    ENGINE_OBJECT(TimeoutGraphic, engine::Component)

public:
    float Progress = 0.0f;
    engine::Ref<engine::ui::Image> FillImage;
    engine::Ref<engine::ui::RectTransform> FillCap;
    engine::Ref<engine::ui::CanvasGroup> OpacityGroup;

    void SetVisibility(bool visibility);
    void Set(float value);

    static void Describe(engine::TypeBuilder<TimeoutGraphic>& t);
};

} // namespace project::ui

// A live engine with the interface toolkit on a 1920 x 1080 screen, for the
// game interface tests: an overlay canvas (one unit is one pixel), an event
// system that taps land on, presets made in code, and frames stepped on the
// virtual clock (1/60 s each).
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/tasks/frame_task.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "foundation/tween/tweener_settings.hpp"

namespace interface_test {

using engine::SceneObject;
using engine::ui::RectTransform;
using veltrane::extensions::tween::TweenerSettings;

inline constexpr int kFramesPerSecond = 60;

class InterfaceFixture : public ::testing::Test {
protected:
    using SceneObject = engine::SceneObject;
    using RectTransform = engine::ui::RectTransform;

    InterfaceFixture() {
        ui.SetScreenSource([] { return engine::ui::ScreenInfo{1920, 1080, 96}; });
        SceneObject& root = engine.Scenes().ActiveScene().CreateRoot("Canvas");
        canvasRect = &root.ReplaceTransform<RectTransform>();
        root.AddComponent<engine::ui::Canvas>()->FitToScreen();
        events = engine.Scenes().ActiveScene().CreateRoot("EventSystem").AddComponent<engine::ui::EventSystem>();
    }

    void RunFrames(int count = 1) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(std::lround(seconds * kFramesPerSecond))); }
    // Runs frames until the task has ended; fails the test after `maxFrames`.
    template <class T>
    void RunUntilDone(const engine::FrameTask<T>& task, int maxFrames = 60 * kFramesPerSecond) {
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) engine.RunFrame();
        ASSERT_TRUE(task.IsCompleted()) << "still running after " << maxFrames << " frames";
    }

    // A finger down and up on the centre of the rectangle, as a visitor taps.
    void Tap(const RectTransform& rect, int finger = 0) {
        const glm::vec2 point(rect.TransformPoint(glm::vec3(rect.GetRect().Center(), 0.0f)));
        events->InjectPointerDown(finger, point);
        events->InjectPointerUp(finger, point);
    }

    static RectTransform& AddRect(SceneObject& parent, const std::string& name, glm::vec2 size,
                                  glm::vec2 anchoredPosition = glm::vec2(0.0f)) {
        SceneObject& child = parent.CreateChild(name);
        auto& rect = child.ReplaceTransform<RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(anchoredPosition);
        return rect;
    }
    // A button with a picture and a label child.
    static engine::ui::Button& AddButton(SceneObject& parent, const std::string& name, glm::vec2 size,
                                         glm::vec2 anchoredPosition = glm::vec2(0.0f)) {
        RectTransform& rect = AddRect(parent, name, size, anchoredPosition);
        rect.GetSceneObject().AddComponent<engine::ui::Image>();
        auto* button = rect.GetSceneObject().AddComponent<engine::ui::Button>();
        RectTransform& text = AddRect(rect.GetSceneObject(), "Label", size);
        auto* label = text.GetSceneObject().AddComponent<engine::ui::Label>();
        label->RaycastTarget = false;
        return *button;
    }

    static std::unique_ptr<TweenerSettings> Preset(float duration, float delay = 0.0f) {
        auto preset = std::make_unique<TweenerSettings>();
        preset->Duration = duration;
        preset->Delay = delay;
        return preset;
    }

    [[nodiscard]] SceneObject& Canvas() const { return canvasRect->GetSceneObject(); }
    [[nodiscard]] float TimeScale() { return engine.GetTime().TimeScale(); }

    engine::Engine engine;
    engine::ui::UiSystem ui{engine};
    RectTransform* canvasRect = nullptr;
    engine::ui::EventSystem* events = nullptr;
};

} // namespace interface_test

// A live engine with an interface system and a 1920 x 1080 overlay canvas,
// for the interface tests. Objects are built in code; frames run on the
// virtual clock (1/60 s each).
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace ui_test {

using engine::SceneObject;
using engine::ui::RectTransform;

// A new child of `parent` with a rectangle transform.
inline RectTransform& AddRect(SceneObject& parent, const std::string& name, glm::vec2 size,
                              glm::vec2 anchoredPosition = glm::vec2(0.0f)) {
    SceneObject& child = parent.CreateChild(name);
    auto& rect = child.ReplaceTransform<RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(anchoredPosition);
    return rect;
}

class UiFixture : public ::testing::Test {
protected:
    using SceneObject = engine::SceneObject;
    using RectTransform = engine::ui::RectTransform;

    UiFixture() {
        SceneObject& root = engine.Scenes().ActiveScene().CreateRoot("Canvas");
        canvasRect = &root.ReplaceTransform<RectTransform>();
        canvas = root.AddComponent<engine::ui::Canvas>();
        events = engine.Scenes().ActiveScene().CreateRoot("EventSystem").AddComponent<engine::ui::EventSystem>();
    }

    // Quits before the test's own members go: components leaving the scene
    // still call listeners that point at them.
    void TearDown() override { engine.Quit(); }

    void RunFrames(int count = 1) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }

    // Down and up at the same point with one finger.
    void Tap(glm::vec2 point, int finger = 0) {
        events->InjectPointerDown(finger, point);
        events->InjectPointerUp(finger, point);
    }

    // The centre of a rectangle on the overlay canvas, in screen pixels.
    static glm::vec2 ScreenCenter(const RectTransform& rect) {
        return glm::vec2(rect.TransformPoint(glm::vec3(rect.GetRect().Center(), 0.0f)));
    }

    engine::Engine engine;
    engine::ui::UiSystem ui{engine};
    RectTransform* canvasRect = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::EventSystem* events = nullptr;
};

} // namespace ui_test

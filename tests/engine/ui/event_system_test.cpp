// The event system's routing of drags, hovers, selection and keys, and
// feeding it from the input queue.
#include <gtest/gtest.h>

#include "engine/input/input_event.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::ui::Button;
using engine::ui::Image;
using engine::ui::PointerEvent;

// Writes down what reaches it.
class PointerRecorder final : public engine::Component,
                       public engine::ui::DragListener,
                       public engine::ui::PointerHoverListener,
                       public engine::ui::SelectionListener,
                       public engine::ui::KeyboardListener {
    ENGINE_OBJECT(PointerRecorder, engine::Component)

public:
    // The callbacks share this one log in order of arrival, and most tests compare it whole, so an
    // extra, missing or reordered event fails them.
    std::vector<std::string> log;
    void OnDragStarted(PointerEvent& p) override { log.push_back("start " + std::to_string(p.pointerId)); }
    // Logs the step since the last position, not the distance from the start; the fraction is cut
    // off and the y part is left out.
    void OnDragMoved(PointerEvent& p) override { log.push_back("move " + std::to_string(int(p.delta.x))); }
    void OnDragFinished(PointerEvent&) override { log.push_back("end"); }
    void OnPointerEntered(PointerEvent&) override { log.push_back("enter"); }
    void OnPointerExited(PointerEvent&) override { log.push_back("exit"); }
    void OnSelected() override { log.push_back("selected"); }
    void OnDeselected() override { log.push_back("deselected"); }
    void OnTextTyped(std::string_view text) override { log.push_back("text " + std::string(text)); }
    void OnKeyPressed(engine::Key key, std::uint8_t) override { log.push_back("key " + std::to_string(int(key))); }
};

class EventSystemTest : public ui_test::UiFixture {
protected:
    EventSystemTest() {
        RectTransform& rect = ui_test::AddRect(canvasRect->GetSceneObject(), "Strip", {800, 200});
        rect.GetSceneObject().AddComponent<Image>();
        strip = rect.GetSceneObject().AddComponent<PointerRecorder>();
    }
    PointerRecorder* strip = nullptr;
    const glm::vec2 center{960.0f, 540.0f};
};

TEST_F(EventSystemTest, DragsStartPastTheThresholdAndEndOnRelease) {
    events->DragThreshold = 10.0f;
    events->InjectPointerDown(3, center);
    // 6 is short of the threshold of 10, so nothing is logged for this move.
    events->InjectPointerMove(3, center + glm::vec2(6, 0));
    // 12 passes the threshold and the drag starts. The first step is 6, from the previous position
    // at 6, not 12 from where the finger went down.
    events->InjectPointerMove(3, center + glm::vec2(12, 0));
    // 450 is beyond the half width of 400, so the pointer leaves the strip; the exit comes before
    // the move of 450 - 12 = 438.
    events->InjectPointerMove(3, center + glm::vec2(450, 0)); // off the strip: the drag goes on
    events->InjectPointerUp(3, center + glm::vec2(450, 0));
    EXPECT_EQ(strip->log, (std::vector<std::string>{"enter", "start 3", "move 6", "exit", "move 438", "end"}));
}

TEST_F(EventSystemTest, ADragTakenByAParentCancelsTheButtonsClick) {
    int clicks = 0;
    // The button lies inside the strip and takes no drags itself, so a drag starting on it goes to
    // the strip's Recorder.
    RectTransform& rect = ui_test::AddRect(strip->GetSceneObject(), "Button", {100, 100});
    rect.GetSceneObject().AddComponent<Image>();
    rect.GetSceneObject().AddComponent<Button>()->OnClick.AddListener([&] { ++clicks; });
    events->InjectPointerDown(0, center);
    events->InjectPointerMove(0, center + glm::vec2(20, 0));
    // The finger returns to the button before lifting. That would click if no parent had taken the
    // drag, so a count of 0 shows that the drag ended the press for good.
    events->InjectPointerMove(0, center);
    events->InjectPointerUp(0, center);
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(std::find(strip->log.begin(), strip->log.end(), "start 0"), strip->log.end());
    // The cancellation belongs to that one press; a new one on the same spot clicks.
    Tap(center);
    EXPECT_EQ(clicks, 1) << "without a drag it still clicks";
}

TEST_F(EventSystemTest, SelectionAndKeysGoToTheSelectedObject) {
    events->SetSelected(&strip->GetSceneObject());
    events->InjectText("5");
    events->InjectKey(engine::Key::Backspace);
    // Were this to count as a new selection, the log would hold a second "selected".
    events->SetSelected(&strip->GetSceneObject()); // already selected: nothing happens
    events->ClearSelection();
    // With nothing selected the text has no receiver, so the log ends with "deselected".
    events->InjectText("ignored");
    EXPECT_EQ(strip->log, (std::vector<std::string>{"selected", "text 5", "key " + std::to_string(int(engine::Key::Backspace)),
                                                    "deselected"}));
}

TEST_F(EventSystemTest, InputQueueEventsArriveAtTheStartOfTheFrame) {
    int clicks = 0;
    // Placed 300 above the centre, clear of the strip, which ends at 100.
    RectTransform& rect = ui_test::AddRect(canvasRect->GetSceneObject(), "Button", {100, 100}, {0, 300});
    rect.GetSceneObject().AddComponent<Image>();
    rect.GetSceneObject().AddComponent<Button>()->OnClick.AddListener([&] { ++clicks; });
    const glm::vec2 at = ScreenCenter(rect);

    // A local that dies before the fixture does, which is why the UI system is detached from it on
    // the last line; its pointer would dangle otherwise.
    engine::InputQueue queue;
    ui.SetInputQueue(&queue);
    queue.Push(engine::InputEvent::Pointer(engine::InputEventType::PointerDown, 0, at));
    queue.Push(engine::InputEvent::Pointer(engine::InputEventType::PointerUp, 0, at));
    // The right button goes down and up on the same spot, so it would bring the count to 2 if it
    // clicked.
    queue.Push(engine::InputEvent::MouseButtonEvent(engine::InputEventType::PointerDown, engine::MouseButton::Right, at));
    queue.Push(engine::InputEvent::MouseButtonEvent(engine::InputEventType::PointerUp, engine::MouseButton::Right, at));
    // Comes after the pushes and before the frame. It delivers nothing to the interface by itself,
    // as the count of 0 shows; that happens when the frame runs.
    queue.BeginFrame();
    EXPECT_EQ(clicks, 0) << "nothing before the frame";
    RunFrames(1);
    EXPECT_EQ(clicks, 1) << "the touch clicked; the right mouse button does not";
    ui.SetInputQueue(nullptr);
}

TEST_F(EventSystemTest, AMouseHoversWithoutPressing) {
    events->InjectPointerMove(engine::kMousePointerId, center);
    // 1000 is far past the strip's edge at 400, so the second move logs the exit and leaves the
    // mouse over nothing.
    events->InjectPointerMove(engine::kMousePointerId, center + glm::vec2(1000, 0));
    EXPECT_EQ(strip->log, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_FALSE(events->IsPointerOverInterface(engine::kMousePointerId));
    // Unlike the mouse, another pointer id is tracked only from its press onwards, so a move alone
    // creates no entry for it.
    events->InjectPointerMove(7, center);
    EXPECT_EQ(events->Pointer(7), nullptr) << "a finger that never touched down is not followed";
}

} // namespace

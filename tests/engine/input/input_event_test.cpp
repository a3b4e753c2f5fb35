// The per-frame input queue: which events a frame sees, the pointer and key
// state they leave, and the builders backends and tests use.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/input/input_event.hpp"
#include "engine/render/render_system.hpp"

namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::InputQueue;

TEST(InputQueue, AFrameSeesWhatWasPushedBeforeItsStartUntilTheNextOne) {
    InputQueue queue;
    queue.Push(InputEvent::Pointer(InputEventType::PointerDown, 0, {10.0f, 20.0f}));
    EXPECT_TRUE(queue.Events().empty()) << "not before the frame begins";
    queue.BeginFrame();
    ASSERT_EQ(queue.Events().size(), 1u);
    queue.Push(InputEvent::Pointer(InputEventType::PointerMove, 0, {15.0f, 20.0f}));
    EXPECT_EQ(queue.Events().size(), 1u) << "a push during the frame waits for the next";
    queue.BeginFrame();
    ASSERT_EQ(queue.Events().size(), 1u);
    EXPECT_EQ(queue.Events()[0].type, InputEventType::PointerMove);
    queue.BeginFrame();
    EXPECT_TRUE(queue.Events().empty());
}

TEST(InputQueue, ActivePointersFollowDownMoveAndUp) {
    InputQueue queue;
    queue.Push(InputEvent::Pointer(InputEventType::PointerDown, 0, {1.0f, 1.0f}));
    queue.Push(InputEvent::Pointer(InputEventType::PointerDown, 1, {5.0f, 5.0f}));
    queue.Push(InputEvent::Pointer(InputEventType::PointerMove, 0, {2.0f, 3.0f}));
    queue.BeginFrame();
    ASSERT_EQ(queue.ActivePointers().size(), 2u);
    EXPECT_EQ(queue.ActivePointers()[0].position, glm::vec2(2.0f, 3.0f));
    EXPECT_EQ(queue.ActivePointers()[0].pressPosition, glm::vec2(1.0f, 1.0f));
    queue.Push(InputEvent::Pointer(InputEventType::PointerUp, 0, {2.0f, 3.0f}));
    queue.Push(InputEvent::Pointer(InputEventType::PointerCancel, 1, {5.0f, 5.0f}));
    queue.BeginFrame();
    EXPECT_TRUE(queue.ActivePointers().empty());
}

TEST(InputQueue, TheMouseStaysDownWhileAnyButtonIsHeld) {
    InputQueue queue;
    using engine::MouseButton;
    queue.Push(InputEvent::MouseButtonEvent(InputEventType::PointerDown, MouseButton::Left, {4.0f, 4.0f}));
    queue.Push(InputEvent::MouseButtonEvent(InputEventType::PointerDown, MouseButton::Right, {4.0f, 4.0f}));
    queue.Push(InputEvent::MouseButtonEvent(InputEventType::PointerUp, MouseButton::Right, {6.0f, 4.0f}));
    queue.BeginFrame();
    ASSERT_EQ(queue.ActivePointers().size(), 1u) << "the left button still holds it";
    EXPECT_EQ(queue.ActivePointers()[0].pointerId, engine::kMousePointerId);
    EXPECT_EQ(queue.MousePosition(), glm::vec2(6.0f, 4.0f));
    queue.Push(InputEvent::MouseButtonEvent(InputEventType::PointerUp, MouseButton::Left, {6.0f, 4.0f}));
    queue.BeginFrame();
    EXPECT_TRUE(queue.ActivePointers().empty());
}

TEST(InputQueue, KeysAreHeldFromDownToUpAndResetForgetsEverything) {
    InputQueue queue;
    queue.Push(InputEvent::KeyEvent(InputEventType::KeyDown, engine::Key::Backquote, engine::kModifierShift));
    queue.BeginFrame();
    EXPECT_TRUE(queue.IsKeyDown(engine::Key::Backquote));
    EXPECT_EQ(queue.Events()[0].modifiers, engine::kModifierShift);
    queue.Push(InputEvent::Pointer(InputEventType::PointerDown, 0, {1.0f, 1.0f}));
    queue.Reset();
    queue.BeginFrame();
    EXPECT_FALSE(queue.IsKeyDown(engine::Key::Backquote));
    EXPECT_TRUE(queue.Events().empty()) << "pending events go too";
    EXPECT_TRUE(queue.ActivePointers().empty());
}

TEST(InputEvent, TextIsCutAtAWholeCharacter) {
    EXPECT_EQ(InputEvent::TextEvent("é").Text(), "é");
    // 31 bytes fit: fifteen two-byte characters and one more byte would split the sixteenth.
    std::string sixteen;
    for (int i = 0; i < 16; ++i) sixteen += "é";
    const InputEvent e = InputEvent::TextEvent(sixteen);
    EXPECT_EQ(e.Text().size(), 30u);
    EXPECT_EQ(e.Text(), sixteen.substr(0, 30));
    EXPECT_EQ(InputEvent::TextEvent("").Text(), "");
}

TEST(InputEvent, FingersGetTheLowestFreeId) {
    const int none[] = {-7};
    EXPECT_EQ(engine::LowestFreeFingerId(std::span<const int>(none, 0)), 0);
    const int held[] = {0, 1, 3};
    EXPECT_EQ(engine::LowestFreeFingerId(held), 2);
    const int gapAtStart[] = {1, 2};
    EXPECT_EQ(engine::LowestFreeFingerId(gapAtStart), 0);
}

TEST(InputQueue, HeadlessRendererDeliversPushedEventsToTheNextFrame) {
    engine::Engine engine;
    engine::RenderSystem renderer(engine);
    renderer.Input().Push(InputEvent::Pointer(InputEventType::PointerDown, 0, {100.0f, 50.0f}));
    std::size_t seen = 0;
    engine.Loop().AddHook(engine::FramePhase::Update, [&] { seen = renderer.Input().Events().size(); });
    engine.RunFrame();
    EXPECT_EQ(seen, 1u);
    engine.RunFrame();
    EXPECT_EQ(seen, 0u);
}

} // namespace

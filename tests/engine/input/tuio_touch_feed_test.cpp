// TUIO touches become fingers of the input queue: placed on the screen,
// numbered beside the window's own fingers, and always let go.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input_event.hpp"
#include "engine/input/tuio_touch_feed.hpp"

namespace {

using engine::InputEventType;
using engine::InputQueue;
using engine::TuioTouchChange;
using FeedKind = TuioTouchChange::Kind;

constexpr glm::vec2 kScreen{1920.0f, 1080.0f};

TEST(TuioTouchFeed, TouchesLandOnTheScreenInTheQueuesPixels) {
    InputQueue queue;
    engine::TuioTouchFeed feed;
    const std::vector<TuioTouchChange> changes = {
        {FeedKind::Down, 1, 5, {0.25f, 0.25f}},  // a quarter across, a quarter down from the top
        {FeedKind::Move, 1, 5, {0.5f, 0.5f}},
        {FeedKind::Down, 1, 6, {-0.2f, 1.3f}},   // beyond the frame's edge: held at the screen's
    };
    feed.Apply(changes, queue, kScreen, 2.0);
    queue.BeginFrame();
    const auto events = queue.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEventType::PointerDown);
    EXPECT_EQ(events[0].pointerKind, engine::PointerKind::Touch);
    EXPECT_EQ(events[0].position, glm::vec2(480.0f, 810.0f)) << "y counts up from the bottom";
    EXPECT_EQ(events[0].time, 2.0);
    EXPECT_EQ(events[1].type, InputEventType::PointerMove);
    EXPECT_EQ(events[1].delta, glm::vec2(480.0f, -270.0f));
    EXPECT_EQ(events[2].position, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_EQ(events[2].pointerId, 1);
    EXPECT_EQ(queue.ActivePointers().size(), 2u);
}

TEST(TuioTouchFeed, FingerIdsAreSharedWithTheWindowsFingers) {
    InputQueue queue;
    const int windowFinger = queue.ClaimFingerId(); // a finger on the window's own screen
    engine::TuioTouchFeed feed;
    const TuioTouchChange down{FeedKind::Down, 1, 1, {0.5f, 0.5f}};
    feed.Apply(std::span(&down, 1), queue, kScreen, 0.0);
    queue.BeginFrame();
    ASSERT_EQ(queue.Events().size(), 1u);
    EXPECT_NE(queue.Events()[0].pointerId, windowFinger);

    queue.ReleaseFingerId(windowFinger);
    const TuioTouchChange otherSender{FeedKind::Down, 2, 1, {0.1f, 0.1f}};
    feed.Apply(std::span(&otherSender, 1), queue, kScreen, 0.0);
    queue.BeginFrame();
    ASSERT_EQ(queue.Events().size(), 1u);
    EXPECT_EQ(queue.Events()[0].pointerId, windowFinger) << "the lowest free id again, for another sender's session 1";
    EXPECT_EQ(feed.TouchCount(), 2u);
}

TEST(TuioTouchFeed, LiftsAndCancelsLetGoAndStrangersAreIgnored) {
    InputQueue queue;
    engine::TuioTouchFeed feed;
    const std::vector<TuioTouchChange> changes = {
        {FeedKind::Move, 1, 9, {0.5f, 0.5f}}, // never went down here: ignored
        {FeedKind::Down, 1, 1, {0.5f, 0.5f}},
        {FeedKind::Down, 1, 1, {0.6f, 0.5f}}, // a repeated down is not a second finger
        {FeedKind::Down, 1, 2, {0.1f, 0.1f}},
        {FeedKind::Up, 1, 1, {0.5f, 0.5f}},
        {FeedKind::Cancel, 1, 2, {0.1f, 0.1f}},
        {FeedKind::Up, 1, 2, {0.1f, 0.1f}},   // already gone
    };
    feed.Apply(changes, queue, kScreen, 0.0);
    queue.BeginFrame();
    std::vector<InputEventType> types;
    for (const auto& e : queue.Events()) types.push_back(e.type);
    EXPECT_EQ(types, (std::vector<InputEventType>{InputEventType::PointerDown, InputEventType::PointerDown,
                                                  InputEventType::PointerUp, InputEventType::PointerCancel}));
    EXPECT_TRUE(queue.ActivePointers().empty());
    EXPECT_EQ(feed.TouchCount(), 0u);
    EXPECT_EQ(queue.ClaimFingerId(), 0) << "every id went back";
}

TEST(TuioTouchFeed, CancelAllReleasesEveryTouch) {
    InputQueue queue;
    engine::TuioTouchFeed feed;
    const std::vector<TuioTouchChange> downs = {{FeedKind::Down, 1, 1, {0.5f, 0.5f}}, {FeedKind::Down, 3, 1, {0.2f, 0.2f}}};
    feed.Apply(downs, queue, kScreen, 0.0);
    feed.CancelAll(queue, 1.0);
    queue.BeginFrame();
    ASSERT_EQ(queue.Events().size(), 4u);
    EXPECT_EQ(queue.Events()[2].type, InputEventType::PointerCancel);
    EXPECT_EQ(queue.Events()[3].type, InputEventType::PointerCancel);
    EXPECT_TRUE(queue.ActivePointers().empty());
    EXPECT_EQ(queue.ClaimFingerId(), 0);
}

} // namespace

// Swipes over a full-screen pad, dragged through the event system as a
// finger would, on the virtual clock (1/60 s a frame).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/ui/image.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "game/ui/swipe_gesture.hpp"

namespace {

using project::ui::SwipeGesture;

// Keeps one pad and one gesture component for a whole test and records what its three events
// report. A drag that moves left is reported as direction 1 together with OnRightSwipe, and one
// that moves right as -1 together with OnLeftSwipe.
class SwipeGestureTest : public ui_test::UiFixture {
protected:
    SwipeGestureTest() {
        RectTransform& rect = ui_test::AddRect(canvas->GetSceneObject(), "Pad", {1920.0f, 1080.0f});
        rect.GetSceneObject().AddComponent<engine::ui::Image>();
        swipe = rect.GetSceneObject().AddComponent<SwipeGesture>();
        swipe->OnSwipe.AddListener([this](int direction) { swipes.push_back(direction); });
        swipe->OnLeftSwipe.AddListener([this] { ++lefts; });
        swipe->OnRightSwipe.AddListener([this] { ++rights; });
        RunFrames();
    }

    // Presses at the centre, starts the drag 12 pixels along `offset`, then
    // moves to `offset` from that point after `frames` frames.
    void Drag(glm::vec2 offset, int frames, int finger = 0) {
        const glm::vec2 press{960.0f, 540.0f};
        // The short first move starts the drag, and the offset is then measured from that point,
        // so a 400-pixel case really covers 400 pixels after the start. The offset must not be
        // zero, because a zero vector cannot be normalised.
        const glm::vec2 start = press + glm::normalize(offset) * 12.0f;
        events->InjectPointerDown(finger, press);
        events->InjectPointerMove(finger, start);
        // This wait is the duration of the swipe: 12 frames are 0.2 s. The remaining distance is
        // then covered in a single move.
        RunFrames(frames);
        // The release is at the same point as this move, so it ends the drag without adding
        // distance.
        events->InjectPointerMove(finger, start + offset);
        events->InjectPointerUp(finger, start + offset);
    }

    SwipeGesture* swipe = nullptr;
    std::vector<int> swipes;
    int lefts = 0;
    int rights = 0;
};

// An offset `length` pixels long at `degrees` from the positive x axis.
glm::vec2 Polar(float length, float degrees) {
    // y grows upwards here: 400 pixels at 175 degrees is about (-398, 35), a leftward drag that
    // rises by 5 degrees.
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    return {length * std::cos(radians), length * std::sin(radians)};
}

// An empty expected list means the drag must raise no swipe at all.
struct DragCase {
    const char* name;
    glm::vec2 offset;
    int frames;
    std::vector<int> expected; // OnSwipe arguments
};

// Each rejected row fails on one measure. 250 pixels in 6 frames is 2500 pixels a second, fast
// enough but too short. 400 pixels in 60 frames is long enough but only 400 a second, against 2000
// for the accepted rows. The remaining ones lean too far from the horizontal.
TEST_F(SwipeGestureTest, TellsSwipesFromOtherDragsByDistanceAngleAndSpeed) {
    const DragCase cases[] = {
        {"400 left, 5 degrees up, 0.2 s", Polar(400, 175), 12, {1}},
        {"400 left, 5 degrees down", Polar(400, 185), 12, {1}},
        {"400 right, 5 degrees up", Polar(400, 5), 12, {-1}},
        {"400 right, 5 degrees down", Polar(400, -5), 12, {-1}},
        {"250 pixels: too short", Polar(250, 180), 6, {}},
        {"400 pixels over a second: too slow", Polar(400, 180), 60, {}},
        {"30 degrees off horizontal", Polar(400, 150), 12, {}},
        // The angle's size counts: steep drags that lean down are not swipes either.
        {"steeply down and right", {100.0f, -400.0f}, 12, {}},
        {"steeply down and left", {-100.0f, -400.0f}, 12, {}},
        {"straight down", {0.0f, -400.0f}, 12, {}},
        {"straight up", {0.0f, 400.0f}, 12, {}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same component and list serve all the rows, so the swipes of the previous row must
        // go before the next drag.
        swipes.clear();
        Drag(c.offset, c.frames);
        EXPECT_EQ(swipes, c.expected);
        EXPECT_TRUE(swipe->sendEvents) << "every drag ends ready for the next";
    }
}

TEST_F(SwipeGestureTest, OneDragRaisesOneSwipeHoweverLongItGoesOn) {
    // Starting at x = 1500 leaves room for the longest move: 1200 pixels to the left ends at x =
    // 300, still on the pad.
    const glm::vec2 press{1500.0f, 540.0f};
    events->InjectPointerDown(0, press);
    events->InjectPointerMove(0, press + glm::vec2(-12.0f, 0.0f));
    RunFrames(12);
    // Nine moves in one drag, from 400 to 1200 pixels, each far enough to count as a swipe alone.
    // The first one has to use up the drag's single event.
    for (float x = -400.0f; x >= -1200.0f; x -= 100.0f) events->InjectPointerMove(0, press + glm::vec2(x, 0.0f));
    EXPECT_EQ(swipes, std::vector<int>{1});
    EXPECT_EQ(rights, 1);
    EXPECT_EQ(lefts, 0);
    events->InjectPointerUp(0, press + glm::vec2(-1200.0f, 0.0f));

    // Releasing the finger makes the gesture ready again, so a new drag the other way is reported
    // as well.
    Drag(Polar(400, 0), 12);
    EXPECT_EQ(swipes, (std::vector<int>{1, -1}));
    EXPECT_EQ(lefts, 1);
}

// Finger 0 is covered by the other tests, which use Drag's default. Here the same swipe is ignored
// for finger 1 and accepted for the mouse.
TEST_F(SwipeGestureTest, OnlyTheMouseAndTheFirstFingerSwipe) {
    Drag(Polar(400, 180), 12, 1);
    EXPECT_TRUE(swipes.empty()) << "a second finger";
    Drag(Polar(400, 180), 12, engine::kMousePointerId);
    EXPECT_EQ(swipes, std::vector<int>{1});
}

TEST_F(SwipeGestureTest, SwipesWhileTheGameIsPaused) {
    // With the scale at zero, game time stands still however many frames run. The 12 frames still
    // last 0.2 s of real time, which the speed has to be measured by.
    engine.GetTime().SetTimeScale(0.0f);
    Drag(Polar(400, 180), 12);
    EXPECT_EQ(swipes, std::vector<int>{1}) << "real time, not game time";
}

} // namespace

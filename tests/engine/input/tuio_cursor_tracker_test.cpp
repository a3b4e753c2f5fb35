// One sender's touches: frames apply whole at their fseq, late frames are
// dropped, and a sender that restarts loses its old touches.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/tuio_cursor_tracker.hpp"
#include "osc_bytes.hpp"

namespace {

using engine::TuioCursorChange;
using engine::TuioCursorTracker;
using ChangeKind = TuioCursorChange::Kind;

class TuioCursorTrackerTest : public ::testing::Test {
protected:
    // Feeds one packet and returns the changes it made.
    std::vector<TuioCursorChange> Feed(const osc_test::Bytes& bytes) {
        engine::TuioPacket packet;
        EXPECT_TRUE(engine::ReadTuioPacket(bytes, packet).Ok());
        std::vector<TuioCursorChange> changes;
        report = tracker.Feed(packet, changes);
        return changes;
    }

    TuioCursorTracker tracker;
    engine::TuioFeedReport report;
};

TEST_F(TuioCursorTrackerTest, ATouchGoesDownMovesAndLiftsWithItsFrames) {
    auto changes = Feed(osc_test::Frame(1, {{7, 0.2f, 0.3f}}));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, ChangeKind::Added);
    EXPECT_EQ(changes[0].sessionId, 7);
    EXPECT_EQ(changes[0].position, glm::vec2(0.2f, 0.3f));

    EXPECT_TRUE(Feed(osc_test::Frame(2, {{7, 0.2f, 0.3f}})).empty()) << "a touch that stays put changes nothing";
    changes = Feed(osc_test::Frame(3, {{7, 0.4f, 0.3f}}));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, ChangeKind::Moved);
    EXPECT_EQ(changes[0].position, glm::vec2(0.4f, 0.3f));

    changes = Feed(osc_test::Frame(4, {}));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, ChangeKind::Removed);
    EXPECT_EQ(changes[0].position, glm::vec2(0.4f, 0.3f)) << "lifted where it was last";
    EXPECT_TRUE(tracker.Cursors().empty());
}

TEST_F(TuioCursorTrackerTest, AFrameSpreadOverPacketsAppliesOnlyAtItsFseq) {
    EXPECT_TRUE(Feed(osc_test::Alive({1, 2})).empty());
    EXPECT_TRUE(Feed(osc_test::Set(1, 0.1f, 0.1f)).empty());
    EXPECT_TRUE(Feed(osc_test::Set(2, 0.9f, 0.9f)).empty()) << "nothing shows before the frame ends";
    EXPECT_TRUE(tracker.Cursors().empty());
    const auto changes = Feed(osc_test::Fseq(10));
    ASSERT_EQ(changes.size(), 2u) << "both touches arrive in the same frame";
    EXPECT_EQ(changes[0].sessionId, 1);
    EXPECT_EQ(changes[1].sessionId, 2);
    EXPECT_EQ(report.framesApplied, 1);
}

TEST_F(TuioCursorTrackerTest, FramesAreOrderedByFseq) {
    Feed(osc_test::Frame(500, {{1, 0.5f, 0.5f}}));
    struct Case {
        int frame;
        bool applied;
        bool restart;
        const char* why;
    };
    const Case cases[] = {
        {499, false, false, "one frame late"},
        {400, false, false, "100 frames late: still late"},
        {500, true, false, "the same number again"},
        {501, true, false, "the next one"},
        {90000, true, false, "a jump ahead"},
        {-1, true, false, "a sender that does not count"},
        {0, true, false, "zero does not count either"},
        {89899, true, true, "more than 100 behind: the sender restarted"},
    };
    float x = 0.5f;
    for (const Case& c : cases) {
        x += 0.01f;
        const auto changes = Feed(osc_test::Frame(c.frame, {{1, x, 0.5f}}));
        EXPECT_EQ(report.framesApplied, c.applied ? 1 : 0) << c.why;
        EXPECT_EQ(report.framesLate, c.applied ? 0 : 1) << c.why;
        EXPECT_EQ(report.restarted, c.restart) << c.why;
        if (!c.applied) {
            EXPECT_TRUE(changes.empty()) << c.why;
            x -= 0.01f;
        }
        ASSERT_EQ(tracker.Cursors().size(), 1u) << c.why;
        EXPECT_FLOAT_EQ(tracker.Cursors()[0].position.x, x) << c.why;
    }
}

TEST_F(TuioCursorTrackerTest, ARestartedSenderLosesItsOldTouchesBeforeItsNewOnes) {
    Feed(osc_test::Frame(5000, {{1, 0.5f, 0.5f}, {2, 0.6f, 0.6f}}));
    // The sender comes back counting from 1, and reuses session 1 for a new finger.
    const auto changes = Feed(osc_test::Frame(1, {{1, 0.1f, 0.1f}}));
    EXPECT_TRUE(report.restarted);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].kind, ChangeKind::Lost);
    EXPECT_EQ(changes[1].kind, ChangeKind::Lost);
    EXPECT_EQ(changes[2].kind, ChangeKind::Added);
    EXPECT_EQ(changes[2].position, glm::vec2(0.1f, 0.1f));
}

TEST_F(TuioCursorTrackerTest, AliveListsDecideWhoIsTouching) {
    // A set for a session the alive list does not name is not a touch.
    auto changes = Feed(osc_test::Bundle({osc_test::Alive({1}), osc_test::Set(1, 0.1f, 0.1f),
                                          osc_test::Set(2, 0.2f, 0.2f), osc_test::Fseq(1)}));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].sessionId, 1);
    // A frame without an alive message keeps the last alive list.
    changes = Feed(osc_test::Bundle({osc_test::Set(1, 0.3f, 0.1f), osc_test::Fseq(2)}));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, ChangeKind::Moved);
    // An id listed twice is one touch.
    changes = Feed(osc_test::Bundle({osc_test::Alive({1, 1, 3}), osc_test::Set(3, 0.5f, 0.5f), osc_test::Fseq(3)}));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, ChangeKind::Added);
    EXPECT_EQ(tracker.Cursors().size(), 2u);
}

TEST(TuioCursorTracker, AFrameWithMoreTouchesThanItHoldsIsDropped) {
    TuioCursorTracker tracker(2);
    engine::TuioPacket packet;
    ASSERT_TRUE(engine::ReadTuioPacket(osc_test::Frame(1, {{1, 0.1f, 0.1f}, {2, 0.2f, 0.2f}, {3, 0.3f, 0.3f}}), packet).Ok());
    std::vector<TuioCursorChange> changes;
    const auto report = tracker.Feed(packet, changes);
    EXPECT_TRUE(report.tooManyCursors);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(tracker.Cursors().empty());
}

TEST(TuioCursorTracker, ReleasingAllLosesEveryTouch) {
    TuioCursorTracker tracker;
    engine::TuioPacket packet;
    ASSERT_TRUE(engine::ReadTuioPacket(osc_test::Frame(1, {{1, 0.1f, 0.1f}, {2, 0.2f, 0.2f}}), packet).Ok());
    std::vector<TuioCursorChange> changes;
    tracker.Feed(packet, changes);
    changes.clear();
    tracker.ReleaseAll(changes);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].kind, ChangeKind::Lost);
    EXPECT_TRUE(tracker.Cursors().empty());
}

} // namespace

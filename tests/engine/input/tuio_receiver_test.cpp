// The TUIO receiver over real UDP on loopback: touches from the sender
// script arrive as touch changes; broken packets, senders not allowed and a
// sender that falls silent are each dealt with without a touch left held.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/errors.hpp"
#include "engine/input/tuio_receiver.hpp"
#include "osc_bytes.hpp"
#include "tuio_test_sender.hpp"

namespace {

using engine::TuioReceiver;
using engine::TuioTouchChange;
using TouchKind = TuioTouchChange::Kind;

engine::TuioReceiverDef OnAFreePort() {
    engine::TuioReceiverDef def = engine::DefaultTuioReceiverDef();
    def.port = 0;
    return def;
}

class TuioReceiverTest : public ::testing::Test {
protected:
    // Takes changes until one of `kind` has arrived.
    bool WaitForChange(TouchKind kind, double seconds = 5.0) {
        return tuio_test::WaitUntil([this] { receiver->TakeChanges(changes); },
                                    [this, kind] {
                                        return std::any_of(changes.begin(), changes.end(),
                                                           [kind](const TuioTouchChange& c) { return c.kind == kind; });
                                    },
                                    seconds);
    }
    std::vector<TouchKind> Kinds() const {
        std::vector<TouchKind> kinds;
        for (const auto& c : changes) kinds.push_back(c.kind);
        return kinds;
    }

    std::unique_ptr<TuioReceiver> receiver;
    std::vector<TuioTouchChange> changes;
};

TEST_F(TuioReceiverTest, ATapFromTheSenderScriptArrivesAsDownAndUp) {
    receiver = std::make_unique<TuioReceiver>(OnAFreePort());
    ASSERT_GT(receiver->Port(), 0) << "the system chose a port";
    ASSERT_EQ(tuio_test::RunSender(receiver->Port(), {"tap", "0.25", "0.75"}), 0)
        << "the sender script failed: is python3-liblo installed (scripts/setup.sh)?";
    ASSERT_TRUE(WaitForChange(TouchKind::Up));
    EXPECT_EQ(Kinds(), (std::vector<TouchKind>{TouchKind::Down, TouchKind::Up})) << "a touch that stays put sends no moves";
    EXPECT_EQ(changes[0].position, glm::vec2(0.25f, 0.75f));
    EXPECT_EQ(changes[0].sender, changes[1].sender);
    const auto stats = receiver->Stats();
    EXPECT_GE(stats.packets, 7u) << "every frame is one packet";
    EXPECT_EQ(stats.malformedPackets + stats.foreignPackets + stats.lateFrames, 0u);
}

TEST_F(TuioReceiverTest, MalformedPacketsAreDroppedAndCountedAndTheNextFrameStillArrives) {
    receiver = std::make_unique<TuioReceiver>(OnAFreePort());
    const int port = receiver->Port();
    tuio_test::SendDatagram({std::byte{0xDE}, std::byte{0xAD}, std::byte{0xBE}, std::byte{0xEF}}, port);
    tuio_test::SendDatagram(osc_test::Frame(1, {{1, std::numeric_limits<float>::quiet_NaN(), 0.5f}}), port);
    tuio_test::SendDatagram(osc_test::Frame(2, {{1, 0.5f, 0.5f}}), port);
    ASSERT_TRUE(WaitForChange(TouchKind::Down));
    EXPECT_EQ(changes.size(), 1u) << "only the good frame made a touch";
    EXPECT_EQ(receiver->Stats().malformedPackets, 2u);
    const auto incidents = receiver->Incidents();
    EXPECT_EQ(incidents.lastMalformedSender, "127.0.0.1");
    EXPECT_EQ(incidents.lastMalformedProblem, "a 'set' position or velocity is not a finite number");
}

TEST_F(TuioReceiverTest, PacketsFromSendersNotAllowedAreDroppedUnread) {
    engine::TuioReceiverDef def = OnAFreePort();
    def.allowedSenders = engine::SenderAllowList::Parse("127.0.0.1");
    receiver = std::make_unique<TuioReceiver>(std::move(def));
    const int port = receiver->Port();
    // 127.0.0.2 is loopback too, but not on the list.
    tuio_test::SendDatagram(osc_test::Frame(1, {{1, 0.5f, 0.5f}}), port, "127.0.0.2");
    tuio_test::SendDatagram({std::byte{0xFF}}, port, "127.0.0.2"); // unread, so never counted as malformed
    ASSERT_TRUE(tuio_test::WaitUntil([] {}, [this] { return receiver->Stats().foreignPackets == 2; }));
    receiver->TakeChanges(changes);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(receiver->Stats().malformedPackets, 0u);
    EXPECT_EQ(receiver->Incidents().lastForeignSender, "127.0.0.2");

    // The allowed sender is heard meanwhile, and a new list takes effect at once.
    ASSERT_EQ(tuio_test::RunSender(port, {"tap", "0.5", "0.5"}), 0);
    ASSERT_TRUE(WaitForChange(TouchKind::Up));
    receiver->SetAllowedSenders(engine::SenderAllowList::Parse("10.0.0.0/8"));
    const auto foreignBefore = receiver->Stats().foreignPackets;
    changes.clear();
    ASSERT_EQ(tuio_test::RunSender(port, {"tap", "0.5", "0.5"}), 0);
    ASSERT_TRUE(tuio_test::WaitUntil([] {}, [&] { return receiver->Stats().foreignPackets >= foreignBefore + 7; }));
    receiver->TakeChanges(changes);
    EXPECT_TRUE(changes.empty());
}

TEST_F(TuioReceiverTest, ASenderThatFallsSilentHasItsTouchesCancelled) {
    engine::TuioReceiverDef def = OnAFreePort();
    def.releaseAfter = std::chrono::milliseconds(200);
    receiver = std::make_unique<TuioReceiver>(std::move(def));
    // The script touches down and quits without lifting, as a frame that loses power.
    ASSERT_EQ(tuio_test::RunSender(receiver->Port(), {"--vanish", "tap", "0.4", "0.6"}), 0);
    ASSERT_TRUE(WaitForChange(TouchKind::Cancel));
    EXPECT_EQ(Kinds(), (std::vector<TouchKind>{TouchKind::Down, TouchKind::Cancel}));
    EXPECT_EQ(changes[1].position, glm::vec2(0.4f, 0.6f));
    EXPECT_EQ(receiver->Stats().silentSenders, 1u);
    EXPECT_EQ(receiver->SenderCount(), 0u);
    std::vector<engine::TuioSenderEvent> events;
    receiver->TakeSenderEvents(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, engine::TuioSenderEvent::Kind::WentSilent);
    EXPECT_EQ(events[0].sender, "127.0.0.1 (tuio_send@localhost)");
    EXPECT_EQ(events[0].touches, 1u);
}

TEST_F(TuioReceiverTest, ARestartedSenderCancelsItsOldTouches) {
    receiver = std::make_unique<TuioReceiver>(OnAFreePort());
    const int port = receiver->Port();
    tuio_test::SendDatagram(osc_test::Frame(5000, {{1, 0.5f, 0.5f}}), port);
    ASSERT_TRUE(WaitForChange(TouchKind::Down));
    tuio_test::SendDatagram(osc_test::Frame(1, {{1, 0.2f, 0.2f}}), port);
    ASSERT_TRUE(WaitForChange(TouchKind::Cancel));
    ASSERT_TRUE(WaitForChange(TouchKind::Down));
    EXPECT_EQ(Kinds(), (std::vector<TouchKind>{TouchKind::Down, TouchKind::Cancel, TouchKind::Down}));
    EXPECT_EQ(receiver->Stats().restarts, 1u);
}

TEST(TuioReceiver, APortInUseIsRefusedNamingIt) {
    const TuioReceiver first(OnAFreePort());
    engine::TuioReceiverDef def = engine::DefaultTuioReceiverDef();
    def.port = first.Port();
    try {
        const TuioReceiver second(def);
        ADD_FAILURE() << "two receivers on one port";
    } catch (const engine::NetworkError& e) {
        EXPECT_NE(std::string(e.what()).find("UDP port " + std::to_string(first.Port())), std::string::npos) << e.what();
    }
    def.port = 70000;
    EXPECT_THROW(TuioReceiver{def}, engine::ArgumentOutOfRangeError);
}

} // namespace

// The scene's TUIO input on a headless engine: a tap from the sender script
// reaches the renderer's input queue in the frame after it arrives, and the
// component's log lines tell staff what it hears and what it drops.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/tuio_input.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/render/render_system.hpp"
#include "osc_bytes.hpp"
#include "tuio_test_sender.hpp"

namespace {

using engine::InputEventType;
using engine::TuioInput;

class TuioInputTest : public ::testing::Test {
protected:
    TuioInputTest() { input = engine.Scenes().ActiveScene().CreateRoot("TouchInput").AddComponent<TuioInput>(); }
    // The settings are the process's: every test leaves them as it found them.
    ~TuioInputTest() override {
        TuioInput::SetAllowedSenders(engine::SenderAllowList::kDefault);
        TuioInput::SetReleaseTimeout(TuioInput::kDefaultReleaseTimeout);
    }

    // Runs frames until the queue's frame holds an event of `type`.
    bool RunUntilEvent(InputEventType type, double seconds = 5.0) {
        return tuio_test::WaitUntil([this] { engine.RunFrame(); },
                                    [this, type] {
                                        for (const auto& e : renderer.Input().Events()) {
                                            events.push_back(e);
                                            if (e.type == type) return true;
                                        }
                                        return false;
                                    },
                                    seconds);
    }

    engine::LogCapture log;
    engine::Engine engine;
    engine::RenderSystem renderer{engine};
    TuioInput* input = nullptr;
    std::vector<engine::InputEvent> events;
};

TEST_F(TuioInputTest, AHeadlessRunListensOnlyWhenGivenAPort) {
    engine.RunFrame();
    EXPECT_FALSE(input->IsListening());
    EXPECT_NE(input->Status().find("headless"), std::string::npos) << input->Status();

    input->SetTuioPort(0);
    EXPECT_FALSE(input->IsListening()) << "the port opens with the next frame";
    engine.RunFrame();
    ASSERT_TRUE(input->IsListening());
    const int port = *input->ListeningPort();
    EXPECT_TRUE(log->Contains("[TuioInput] Listening for TUIO touches on UDP port " + std::to_string(port) + " from 127.0.0.0/8",
                              engine::LogLevel::Information));
    EXPECT_THROW(input->SetTuioPort(65536), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(input->SetTuioPort(-1), engine::ArgumentOutOfRangeError);
    EXPECT_EQ(*input->ListeningPort(), port) << "a refused port changes nothing";
}

TEST_F(TuioInputTest, ATapArrivesAsAFingerOfTheRenderersQueue) {
    input->SetTuioPort(0);
    engine.RunFrame();
    ASSERT_TRUE(input->IsListening());
    ASSERT_EQ(tuio_test::RunSender(*input->ListeningPort(), {"tap", "0.5", "0.25"}), 0);
    ASSERT_TRUE(RunUntilEvent(InputEventType::PointerUp));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEventType::PointerDown);
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_EQ(events[0].position, glm::vec2(960.0f, 810.0f)) << "on the headless 1920 x 1080 screen";
    EXPECT_EQ(input->TouchCount(), 0u);
}

TEST_F(TuioInputTest, DisablingCancelsTheTouchesHeld) {
    input->SetTuioPort(0);
    engine.RunFrame();
    ASSERT_EQ(tuio_test::RunSender(*input->ListeningPort(), {"--vanish", "tap", "0.5", "0.5"}), 0);
    ASSERT_TRUE(RunUntilEvent(InputEventType::PointerDown));
    input->SetEnabled(false);
    engine.RunFrame();
    EXPECT_FALSE(input->IsListening());
    ASSERT_EQ(renderer.Input().Events().size(), 1u);
    EXPECT_EQ(renderer.Input().Events()[0].type, InputEventType::PointerCancel);
    EXPECT_TRUE(renderer.Input().ActivePointers().empty());
}

TEST_F(TuioInputTest, DroppedPacketsAreReportedInOneWarningAtATime) {
    input->SetTuioPort(0);
    engine.RunFrame();
    const int port = *input->ListeningPort();
    TuioInput::SetAllowedSenders("127.0.0.1");
    engine.RunFrame();
    for (int i = 0; i < 5; ++i) tuio_test::SendDatagram(osc_test::Frame(1, {{1, 0.5f, 0.5f}}), port, "127.0.0.2");
    tuio_test::SendDatagram({std::byte{1}, std::byte{2}}, port);
    ASSERT_TRUE(tuio_test::WaitUntil([this] { engine.RunFrame(); },
                                     [this] { return input->Statistics().foreignPackets + input->Statistics().malformedPackets == 6; }));
    for (int i = 0; i < 5; ++i) engine.RunFrame();
    const std::size_t warnings = log->Count("[TuioInput] Dropped", engine::LogLevel::Warning);
    EXPECT_GE(warnings, 1u);
    EXPECT_LE(warnings, 2u) << "the first drop at once, the rest folded into the next line";
    EXPECT_TRUE(log->Contains("from senders not allowed (last 127.0.0.2)"));
    EXPECT_TRUE(renderer.Input().ActivePointers().empty()) << "a sender not allowed touched nothing";

    for (int i = 0; i < 20; ++i) tuio_test::SendDatagram({std::byte{1}, std::byte{2}}, port);
    for (int i = 0; i < 30; ++i) engine.RunFrame();
    EXPECT_EQ(log->Count("[TuioInput] Dropped", engine::LogLevel::Warning), warnings) << "no new line within 10 s";
}

TEST_F(TuioInputTest, ASilentSenderIsLoggedAndItsTouchReleased) {
    TuioInput::SetReleaseTimeout(0.2);
    input->SetTuioPort(0);
    engine.RunFrame();
    ASSERT_EQ(tuio_test::RunSender(*input->ListeningPort(), {"--vanish", "tap", "0.5", "0.5"}), 0);
    ASSERT_TRUE(RunUntilEvent(InputEventType::PointerCancel));
    EXPECT_TRUE(log->Contains("[TuioInput] 127.0.0.1 (tuio_send@localhost) stopped sending; 1 touch let go",
                              engine::LogLevel::Warning));
    EXPECT_THROW(TuioInput::SetReleaseTimeout(0.0), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(TuioInput::SetReleaseTimeout(std::numeric_limits<double>::quiet_NaN()), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(TuioInput::SetAllowedSenders("everyone"), engine::ArgumentError);
    EXPECT_EQ(TuioInput::AllowedSenders(), engine::SenderAllowList().Text()) << "a refused list changes nothing";
}

TEST_F(TuioInputTest, APortInUseIsAnErrorOnceAndTriedAgain) {
    const engine::TuioReceiver squatter([] {
        engine::TuioReceiverDef def = engine::DefaultTuioReceiverDef();
        def.port = 0;
        return def;
    }());
    input->SetTuioPort(squatter.Port());
    for (int i = 0; i < 3; ++i) engine.RunFrame();
    EXPECT_FALSE(input->IsListening());
    EXPECT_EQ(log->Count("[TuioInput] Cannot listen for TUIO on UDP port " + std::to_string(squatter.Port()),
                         engine::LogLevel::Error),
              1u);
    EXPECT_NE(input->Status().find("trying again"), std::string::npos);
    input->SetTuioPort(0); // staff pick another port: it opens at once
    engine.RunFrame();
    EXPECT_TRUE(input->IsListening());
}

} // namespace

// The real main scene played from a touch frame: the sender script taps a
// decision button over UDP on loopback and the game takes that decision; a
// frame that goes silent with a finger on a button leaves nothing pressed.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/input/tuio_input.hpp"
#include "engine/input/tuio_test_sender.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/exhibit.hpp"
#include "game/rules/game_loop.hpp"
#include "game/ui/decision_handler.hpp"
#include "game/moved_preferences.hpp"

namespace {

using project::DecisionType;

class TouchFrameTest : public ::testing::Test {
protected:
    TouchFrameTest() {
        project::GameLoop::SetHasSeenGameplayGuide(true); // no guide in the way of the first turn
        project::ExhibitOptions options;
        options.content = CORALIND_CONTENT_DIR;
        options.terminalConsole = false;
        options.seed = 11;
        exhibit = std::make_unique<project::Exhibit>(options);
        engine::Engine& engine = exhibit->GetEngine();
        loop = engine.Scenes().FindFirstObjectByType<project::GameLoop>(true);
        handler = engine.Scenes().FindFirstObjectByType<project::ui::DecisionHandler>(true);
        input = engine.Scenes().FindFirstObjectByType<engine::TuioInput>(true);
    }
    ~TouchFrameTest() override { engine::TuioInput::SetReleaseTimeout(engine::TuioInput::kDefaultReleaseTimeout); }

    // The decision's button, and where its middle is as a fraction of the
    // frame (from its top-left, as TUIO gives positions).
    std::pair<const engine::ui::Button*, glm::vec2> ButtonOf(DecisionType decision) const {
        for (const auto& [type, entry] : handler->Buttons) {
            if (type != decision) continue;
            const engine::ui::Button* button = entry.Button.Get();
            const auto* rect = engine::ui::RectOf(button->GetSceneObject());
            const glm::vec3 middle = rect->TransformPoint(glm::vec3(rect->GetRect().Center(), 0.0f));
            const glm::vec2 screen(1920.0f, 1080.0f); // the headless screen
            return {button, {middle.x / screen.x, 1.0f - middle.y / screen.y}};
        }
        return {nullptr, {}};
    }
    static std::vector<std::string> At(glm::vec2 p) { return {std::to_string(p.x), std::to_string(p.y)}; }
    bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
        return tuio_test::WaitUntil([this] { exhibit->Run(1); }, done, seconds);
    }
    [[nodiscard]] bool Tried(const char* decision) const {
        return log->Contains(std::string("Tried to ") + decision + " against");
    }

    engine::LogCapture log;
    engine::test::TemporaryFolder home;
    game_test::MovedPreferences preferences{home / "preferences.json"};
    std::unique_ptr<project::Exhibit> exhibit;
    project::GameLoop* loop = nullptr;
    project::ui::DecisionHandler* handler = nullptr;
    engine::TuioInput* input = nullptr;
};

TEST_F(TouchFrameTest, ATapFromTheTouchFrameMakesTheDecisionAndASilentFrameHoldsNothing) {
    ASSERT_NE(loop, nullptr);
    ASSERT_NE(handler, nullptr);
    ASSERT_NE(input, nullptr) << "the main scene takes touches from a touch frame";
    EXPECT_FALSE(input->IsListening()) << "headless, it waits for a port";
    input->SetTuioPort(0);
    engine::TuioInput::SetReleaseTimeout(0.3);
    loop->EnqueueCard("Prawn"); // a creature first, so the first turn asks for a decision
    bool asked = false;
    handler->OnDecisionAsked.AddListener([&asked] { asked = true; });
    ASSERT_TRUE(RunUntil([&] { return asked && input->IsListening(); }));
    exhibit->Run(120); // the buttons pop open
    const double askedAt = exhibit->GetEngine().GetTime().TimeSeconds();
    const int port = *input->ListeningPort();

    // A finger on Scare, then the frame loses its cable.
    const auto [scare, scarePoint] = ButtonOf(DecisionType::Scare);
    ASSERT_NE(scare, nullptr);
    ASSERT_EQ(tuio_test::RunSender(port, std::vector<std::string>{"--vanish", "hold", At(scarePoint)[0], At(scarePoint)[1], "0.2"}), 0)
        << "the sender script failed: is python3-liblo installed (scripts/setup.sh)?";
    ASSERT_TRUE(RunUntil([&] { return scare->CurrentState() == engine::ui::ControlState::Pressed; }, 5.0))
        << "the touch presses the button";
    ASSERT_TRUE(RunUntil([&] { return scare->CurrentState() != engine::ui::ControlState::Pressed; }, 5.0))
        << "released once the frame has been silent";
    exhibit->Run(5);
    EXPECT_FALSE(Tried("Scare")) << "a cancelled touch is no press";
    EXPECT_TRUE(log->Contains("stopped sending; 1 touch let go", engine::LogLevel::Warning));

    // A visitor taps Eat.
    const auto [eat, eatPoint] = ButtonOf(DecisionType::Eat);
    ASSERT_NE(eat, nullptr);
    ASSERT_EQ(tuio_test::RunSender(port, std::vector<std::string>{"tap", At(eatPoint)[0], At(eatPoint)[1]}), 0);
    ASSERT_TRUE(RunUntil([&] { return Tried("Eat") || Tried("Flee") || Tried("Hide") || Tried("Scare"); }));
    EXPECT_TRUE(Tried("Eat")) << "the tapped decision, not another one";
    EXPECT_LT(exhibit->GetEngine().GetTime().TimeSeconds() - askedAt, 15.0) << "answered by the tap, not the time-out";
}

} // namespace

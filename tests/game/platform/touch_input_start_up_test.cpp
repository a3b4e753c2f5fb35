// Touch input start-up: the -tuioPort switch reaches the TUIO input's port,
// and the TouchInput console commands reach the cursors and the receiver's
// settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/console/console.hpp"
#include "engine/console/value_text.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/touch_cursor_visualizer.hpp"
#include "engine/input/tuio_input.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/render/render_system.hpp"
#include "foundation/commandline/command_line_arguments.hpp"
#include "game/platform/command_line_argument_tuio_port.hpp"
#include "game/platform/touch_input_commands.hpp"

namespace {

using project::CommandLineArgumentTuioPort;

TEST(CommandLineArgumentTuioPort, ThePortFollowsTheSwitch) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::int32_t> port;
        bool complains;
    };
    const Case cases[] = {
        {{"coralind", "-tuioPort", "3334"}, 3334, false},
        {{"coralind", "-TUIOPORT", "3334"}, 3334, false},
        {{"coralind", "--headless"}, std::nullopt, false},
        {{"coralind", "-tuioPort", "-5"}, std::nullopt, true},
        {{"coralind", "-tuioPort", "-5", "-tuioPort", "4000"}, 4000, false},
        {{"coralind", "-tuioPort"}, std::nullopt, true},
        {{"coralind", "-tuioPort", "abc"}, std::nullopt, true},
        {{"coralind", "-tuioPort", "33x"}, std::nullopt, true},
        {{"coralind", "-tuioPort", "99999999999"}, std::nullopt, true},
        {{"coralind", "-tuioPort", "70000"}, 70000, false}, // a 32-bit number: the listener judges the port
    };
    for (const Case& c : cases) {
        veltrane::CommandLineArguments arguments(c.arguments);
        const auto read = CommandLineArgumentTuioPort::ReadPort(arguments, "-tuioPort");
        EXPECT_EQ(read.port, c.port) << c.arguments.back();
        EXPECT_EQ(!read.problem.empty(), c.complains) << c.arguments.back() << ": " << read.problem;
    }
}

TEST(CommandLineArgumentTuioPort, AtCreationTheSwitchSetsTheTuioInputsPort) {
    engine::LogCapture log;
    engine::Engine engine;
    engine::SceneObject& object = engine.Scenes().ActiveScene().CreateRoot("TouchInput");
    auto* input = object.AddComponent<engine::TuioInput>();
    // A switch of this test's own, so that nothing else in the program reads it.
    veltrane::CommandLineArguments::Process().AddArguments({"-tuioPortForTheStartUpTest", "4567", "-tuioPortRefused", "70000"});

    engine::SceneObject& start = engine.Scenes().ActiveScene().CreateRoot("StartUp");
    start.SetActive(false);
    auto* reader = start.AddComponent<CommandLineArgumentTuioPort>();
    reader->ArgumentName = "-tuioPortForTheStartUpTest";
    reader->TuioPortSet.AddListener([input](std::int32_t port) { input->SetTuioPort(port); });
    start.SetActive(true); // created now
    EXPECT_EQ(input->TuioPort, 4567);
    EXPECT_EQ(log->Count("[CommandLineArgumentTuioPort]"), 0u) << "a good port is no news";

    engine::SceneObject& refused = engine.Scenes().ActiveScene().CreateRoot("Refused");
    refused.SetActive(false);
    auto* second = refused.AddComponent<CommandLineArgumentTuioPort>();
    second->ArgumentName = "-tuioPortRefused";
    second->TuioPortSet.AddListener([input](std::int32_t port) { input->SetTuioPort(port); });
    refused.SetActive(true);
    EXPECT_EQ(input->TuioPort, 4567) << "the input keeps its port";
    EXPECT_TRUE(log->Contains("[CommandLineArgumentTuioPort] Ignored -tuioPortRefused 70000: A UDP port is 0 to 65535.",
                              engine::LogLevel::Warning));
}

class TouchInputCommandsTest : public ::testing::Test {
protected:
    TouchInputCommandsTest() { console.Register<project::console_extensions::TouchInputCommands>(); }
    ~TouchInputCommandsTest() override {
        engine::TuioInput::SetAllowedSenders(engine::SenderAllowList::kDefault);
        engine::TuioInput::SetReleaseTimeout(engine::TuioInput::kDefaultReleaseTimeout);
    }

    engine::Engine engine;
    engine::RenderSystem renderer{engine};
    engine::console::Console console;
};

TEST_F(TouchInputCommandsTest, CursorsEnabledSwitchesTheVisualisersObject) {
    EXPECT_THROW((void)console.Execute("TouchInput.CursorsEnabled"), engine::InvalidOperationError)
        << "no visualiser in the loaded scenes";
    engine::SceneObject& object = engine.Scenes().ActiveScene().CreateRoot("TouchCursors");
    object.SetActive(false);
    auto* visualizer = object.AddComponent<engine::TouchCursorVisualizer>();
    EXPECT_EQ(console.Execute("TouchInput.CursorsEnabled"), engine::console::FormatValue(false)) << "found while inactive";
    (void)console.Execute("TouchInput.CursorsEnabled true");
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_TRUE(visualizer->IsDrawing());
    (void)console.Execute("TouchInput.CursorsEnabled false");
    EXPECT_FALSE(visualizer->IsDrawing());
}

TEST_F(TouchInputCommandsTest, TheReceiversSettingsAreReadAndWritten) {
    (void)console.Execute("TouchInput.AllowedSenders \"192.168.10.0/24 ::1\"");
    EXPECT_EQ(console.Execute("TouchInput.AllowedSenders"), "192.168.10.0/24 ::1/128");
    EXPECT_THROW((void)console.Execute("TouchInput.AllowedSenders touchframe.local"), engine::ArgumentError);
    EXPECT_EQ(engine::TuioInput::AllowedSenders(), "192.168.10.0/24 ::1/128") << "a refused list changes nothing";
    (void)console.Execute("TouchInput.ReleaseTimeout 2.5");
    EXPECT_EQ(engine::TuioInput::ReleaseTimeout(), 2.5);
    EXPECT_THROW((void)console.Execute("TouchInput.ReleaseTimeout 0"), engine::ArgumentError);
    EXPECT_NE(console.Execute("TouchInput.Status")->find("No TuioInput"), std::string::npos);
    engine.Scenes().ActiveScene().CreateRoot("TouchInput").AddComponent<engine::TuioInput>();
    EXPECT_NE(console.Execute("TouchInput.Status")->find("headless"), std::string::npos);
}

} // namespace

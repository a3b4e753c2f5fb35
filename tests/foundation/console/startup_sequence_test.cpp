// The start-up sequence: the order of the two autoexec scripts and the two
// switches, tolerance of missing scripts, and AutoExecBootstrap running it
// once, before the other components of the first scene are created.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console_fixture.hpp"
#include "engine/core/scene_object.hpp"
#include "foundation/commandline/command_line_arguments.hpp"
#include "foundation/console/auto_exec_bootstrap.hpp"
#include "foundation/console/config_commands.hpp"

namespace {

using console_test::ConsoleFixture;
using console_test::Probe;
using veltrane::CommandLineArguments;
using veltrane::extensions::console::AutoExecBootstrap;
using veltrane::extensions::console::ConfigCommands;

class StartupSequenceTest : public ConsoleFixture {};

TEST_F(StartupSequenceTest, RunsBothScriptsThenTheScriptSwitchThenEachLineSwitch) {
    Write(StreamingFolder() / "autoexec.cfg", "Probe.Note streaming\n");
    Write(RootFolder() / "autoexec.cfg", "Probe.Note root\n");
    Write(RootFolder() / "machine" / "extra.cfg", "Probe.Note extra\n");
    // -Exec takes each value up to the next switch as a line of its own, so 3333 after -tuioPort
    // is not run. The quotes around the first line are dropped, and {Root} stands for the folder
    // above content.
    CommandLineArguments arguments({"coralind", "-ExecConfig", "{Root}/machine/extra.cfg", "-Exec",
                                    "\"Probe.Note exec one\"", "No.Such", "Probe.Note exec two", "-tuioPort", "3333"});
    ConfigCommands::InvokeAutoExec(arguments);
    // The unknown command between the two exec lines leaves no note and does not stop the second
    // one.
    EXPECT_EQ(Probe::notes, (std::vector<std::string>{"streaming", "root", "extra", "exec one", "exec two"}));
    EXPECT_TRUE(log->Contains("Executing config, <color=green><b>Found</b></color> at: " +
                              (RootFolder() / "machine" / "extra.cfg").string()));
    // Each -Exec line is written into the console log after it ran; a failing one logs its error.
    const std::vector<std::string> messages = Messages();
    // Compares whole messages, where Contains would also accept the text inside a longer one such
    // as an error.
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Probe.Note exec one"), messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Probe.Note exec two"), messages.end());
    EXPECT_TRUE(log->Contains("Unknown command \"No.Such\"", engine::LogLevel::Error));
}

TEST_F(StartupSequenceTest, MissingScriptsLogOnlyTheirNotFoundLines) {
    CommandLineArguments none({"coralind"});
    ConfigCommands::InvokeAutoExec(none);
    // One line for each of the two autoexec scripts. Unlike a direct InvokeConfig on a missing
    // file, which throws, their absence is no error, as the last check shows.
    EXPECT_EQ(log->Count("<color=red><b>Not found</b></color>"), 2u);
    EXPECT_TRUE(log->Contains((StreamingFolder() / "autoexec.cfg").string()));
    EXPECT_TRUE(log->Contains((RootFolder() / "autoexec.cfg").string()));
    EXPECT_EQ(log->Count({}, engine::LogLevel::Error), 0u);
}

TEST_F(StartupSequenceTest, ABadScriptSwitchIsLoggedAndTheLinesStillRun) {
    CommandLineArguments arguments({"coralind", "-ExecConfig", "{DataPath}/none.cfg", "-Exec", "Probe.Note ran"});
    ConfigCommands::InvokeAutoExec(arguments);
    // A script named by a switch was asked for, so its absence is an Error, unlike that of the
    // autoexec files. {DataPath} stands for the content folder.
    EXPECT_TRUE(log->Contains((folder / "content" / "none.cfg").string() + ": Could not find the file", engine::LogLevel::Error));
    EXPECT_EQ(Probe::notes, (std::vector<std::string>{"ran"}));

    // Clears the errors of the first run, so the count below covers only the second.
    log->Clear();
    // -ExecConfig is followed directly by another switch and so has no value. That costs one
    // Error, and -Exec is still read as a switch.
    CommandLineArguments noValue({"coralind", "-ExecConfig", "-Exec", "Probe.Note again"});
    ConfigCommands::InvokeAutoExec(noValue);
    EXPECT_EQ(log->Count({}, engine::LogLevel::Error), 1u);
    EXPECT_EQ(Probe::notes.back(), "again");
}

TEST_F(StartupSequenceTest, AnExecValueLosesOnePairOfQuotesOnlyWhenItHasBoth) {
    struct Case {
        std::string value;
        std::vector<std::string> notes; // what Probe.Note received
    };
    const std::vector<Case> cases = {
        {"Probe.Note \"hello world\"", {"hello world"}}, // ends with a quote it does not start with
        {"\"Probe.Note a\"", {"a"}},
        {"\"Probe.Note \"b c\"\"", {"b c"}},
        {"Probe.Note \"\"", {""}},
        {"\"\"", {}},
    };
    for (const Case& c : cases) {
        Probe::notes.clear();
        CommandLineArguments arguments({"coralind", "-Exec", c.value});
        ConfigCommands::InvokeAutoExec(arguments);
        EXPECT_EQ(Probe::notes, c.notes) << c.value;
    }
    EXPECT_EQ(log->Count({}, engine::LogLevel::Error), 0u);
}

TEST_F(StartupSequenceTest, FailuresOfTheSwitchesNameTheSwitchAndTheCommand) {
    CommandLineArguments last({"coralind", "-Exec", "Time.TimeScale 1e30", "\"", "-ExecConfig"});
    ConfigCommands::InvokeAutoExec(last);
    EXPECT_TRUE(log->Contains("-ExecConfig: Argument \"-ExecConfig\" is the last argument and has no value after it",
                              engine::LogLevel::Error));
    EXPECT_TRUE(log->Contains("-Exec: Command \"Time.TimeScale\": argument 'value' <float>: The time scale must be from 0 "
                              "to 100. Actual value was 1e+30.",
                              engine::LogLevel::Error));
    EXPECT_TRUE(log->Contains("-Exec: The line names no command: The quote \" at column 1 is never closed",
                              engine::LogLevel::Error));
}

TEST_F(StartupSequenceTest, AnExecLineWithASecretIsWrittenMasked) {
    CommandLineArguments arguments({"coralind", "-Exec", "Probe.Pin 5271"});
    ConfigCommands::InvokeAutoExec(arguments);
    EXPECT_EQ(Probe::pin, "5271");
    // The line is echoed in its masked form, while the command received the real value.
    EXPECT_TRUE(log->Contains("Probe.Pin ***"));
    EXPECT_FALSE(log->Contains("5271"));
}

TEST_F(StartupSequenceTest, TheSequenceCannotRestartItselfFromAScript) {
    Write(StreamingFolder() / "autoexec.cfg", "Probe.Note once\nConfig.InvokeAutoExec\n");
    CommandLineArguments none({"coralind"});
    ConfigCommands::InvokeAutoExec(none);
    // The script's second line asks for the whole sequence while it is still running. Had that
    // been accepted, the same script would run again and add another "once".
    EXPECT_EQ(Probe::notes, (std::vector<std::string>{"once"}));
    EXPECT_TRUE(log->Contains("The start-up sequence is running already", engine::LogLevel::Error));
}

// Reads the value scripts set when it is created.
class Watcher final : public engine::Component {
    ENGINE_OBJECT(Watcher, engine::Component)

public:
    // Static, because the scene owns the component and the test keeps no pointer to it.
    static inline std::vector<std::string> seenAtCreation;
    void OnCreate() override { seenAtCreation = Probe::notes; }
};

TEST_F(StartupSequenceTest, TheBootstrapRunsItOnceBeforeTheSceneIsCreatedAndLeaves) {
    Write(StreamingFolder() / "autoexec.cfg", "Probe.Note configured\n");
    ConfigCommands::BeforeScene(); // the fallback for a scene without a bootstrap

    std::vector<std::unique_ptr<engine::SceneObject>> roots;
    // Game comes before Bootstrap on purpose: if the roots were simply created in list order,
    // Watcher would copy the notes before any script had run.
    roots.push_back(std::make_unique<engine::SceneObject>("Game"));
    roots.back()->AddComponent<Watcher>();
    roots.push_back(std::make_unique<engine::SceneObject>("Bootstrap"));
    roots.back()->AddComponent<AutoExecBootstrap>();
    engine::Scene& scene = engine.Scenes().CreateScene("main");
    // Ownership of the roots moves to the scene, so from here on they are reached through scene
    // and not through roots.
    scene.AdoptRoots(std::move(roots));

    EXPECT_EQ(Watcher::seenAtCreation, (std::vector<std::string>{"configured"}));
    // BeforeScene above has arranged a run for the first frame. These frames give it its chance,
    // and the single note shows that the bootstrap's run was not repeated.
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(Probe::notes, (std::vector<std::string>{"configured"})) << "once per start";
    // The bootstrap takes its own object out of the scene once its work is done; Game stays.
    EXPECT_EQ(scene.Find("Bootstrap"), nullptr);
    EXPECT_NE(scene.Find("Game"), nullptr);
}

TEST_F(StartupSequenceTest, WithoutABootstrapItRunsAtTheFirstFrame) {
    Write(StreamingFolder() / "autoexec.cfg", "Probe.Note configured\n");
    // Only arranges the run; the scripts wait for the first frame.
    ConfigCommands::BeforeScene();
    EXPECT_TRUE(Probe::notes.empty()) << "the scene's components are not there yet";
    engine.RunFrame();
    // The second frame shows that the arrangement is used up after one run.
    engine.RunFrame();
    EXPECT_EQ(Probe::notes, (std::vector<std::string>{"configured"}));
}

} // namespace

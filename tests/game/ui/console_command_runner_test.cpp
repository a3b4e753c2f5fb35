/*
 * Sends command lines through a runner component and reads the outcome from the captured log,
 * since failures are logged there instead of thrown. The same runner is used before and after a
 * console exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/console/console.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "game/ui/console_command_runner.hpp"

namespace {

// The members are static, so what was said outlives a test and has to be cleared before it is
// compared.
struct Probe {
    static inline std::vector<std::string> said;
    static inline std::string pin;
    static void Say(const std::string& word) { said.push_back(word); }
    static void SetPin(const std::string& value) { pin = value; }
    static void DescribeCommands(engine::console::CommandSetBuilder<Probe>& c) {
        c.Prefix("Probe").Method("Say", &Probe::Say, {"word"}).WriteOnlyProperty("Pin", &Probe::SetPin).SensitiveArguments();
    }
};

TEST(ConsoleCommandRunnerTest, RunsTheLineAndLogsAFailureWithoutThrowing) {
    engine::LogCapture log;
    engine::SceneObject object("Runner");
    auto* runner = object.AddComponent<project::ui::ConsoleCommandRunner>();
    runner->InvokeCommand("Probe.Say hello");
    EXPECT_TRUE(log->Contains("There is no console", engine::LogLevel::Error));

    // The runner is not told about this console; its existence is enough for the next line to
    // reach it.
    engine::console::Console console;
    console.Register<Probe>();
    Probe::said.clear();
    runner->InvokeCommand("Probe.Say \"hello there\"");
    EXPECT_EQ(Probe::said, std::vector<std::string>{"hello there"});
    EXPECT_TRUE(console.History().Lines().empty()) << "not typed by anyone";

    runner->InvokeCommand("Probe.Nothing 1");
    EXPECT_TRUE(log->Contains("Probe.Nothing 1 failed, reason: ", engine::LogLevel::Error));
    // Two arguments for a property that takes one make the command fail, so the failure message
    // has to mask them.
    runner->InvokeCommand("Probe.Pin 1 2");
    EXPECT_TRUE(log->Contains("Probe.Pin *** failed", engine::LogLevel::Error));
    EXPECT_FALSE(log->Contains("1 2")) << "a secret is masked";
}

} // namespace

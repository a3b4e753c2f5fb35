// A console with the foundation's command sets over a throw-away data
// folder (content/, content/streaming/ and the root above), with a Probe
// command set that records what scripts run.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/console/console.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/capture_log_sink.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "foundation/console/application_folders.hpp"
#include "foundation/console/console_registration.hpp"

namespace console_test {

// "Probe.Note words..." records the words joined by spaces;
// "Probe.Pin <secret>" stores a secret.
struct Probe {
    static inline std::vector<std::string> notes;
    static inline std::string pin;

    static void Note(const std::vector<std::string>& words) {
        std::string joined;
        for (const std::string& w : words) joined += (joined.empty() ? "" : " ") + w;
        notes.push_back(joined);
    }
    static void SetPin(const std::string& value) { pin = value; }

    static void DescribeCommands(engine::console::CommandSetBuilder<Probe>& c) {
        c.Prefix("Probe").Method("Note", &Probe::Note, {"words"}).WriteOnlyProperty("Pin", &Probe::SetPin).SensitiveArguments();
    }
};

class ConsoleFixture : public ::testing::Test {
protected:
    ConsoleFixture() {
        std::filesystem::create_directories(StreamingFolder());
        veltrane::extensions::console::ApplicationFolders::SetDataFolder(folder / "content");
        veltrane::RegisterConsoleCommands(console);
        console.Register<Probe>();
        Probe::notes.clear();
        Probe::pin.clear();
    }

    [[nodiscard]] std::filesystem::path RootFolder() const { return folder.Path(); }
    [[nodiscard]] std::filesystem::path StreamingFolder() const { return folder / "content" / "streaming"; }

    static std::string Write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

    // Every log message, in order.
    [[nodiscard]] std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const engine::LogEntry& e : log->Entries()) out.push_back(e.message);
        return out;
    }

    engine::test::TemporaryFolder folder;
    engine::Engine engine;
    engine::LogCapture log;
    engine::console::Console console;
};

} // namespace console_test

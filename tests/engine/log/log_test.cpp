/*
 * Exercises the process-wide log: which sinks get an entry, what an entry carries, and what
 * happens when a sink throws, logs in turn or is used from several threads. LogCapture is the
 * usual probe, hearing the log while it is in scope. Sinks are shared by the whole process, so a
 * test that adds one directly also removes it again.
 */
#include "engine/log/log.hpp"

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/errors.hpp"
#include "engine/core/object.hpp"
#include "engine/log/capture_log_sink.hpp"

namespace engine {
namespace {

TEST(Log, DeliversLevelMessageAsWrittenContextNameAndTime) {
    LogCapture log;
    NamedObject octopus;
    octopus.SetName("Octopus 2");

    // Taken around both calls, so the entries' times must fall between the two readings.
    const auto before = std::chrono::system_clock::now();
    Log::Warning("<b><color=#00FF00>[GameLoop] </color></b>Rolled 7", &octopus);
    Log::Info("no context");
    const auto after = std::chrono::system_clock::now();

    const auto entries = log->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, LogLevel::Warning);
    EXPECT_EQ(entries[0].message, "<b><color=#00FF00>[GameLoop] </color></b>Rolled 7");
    EXPECT_EQ(entries[0].contextName, "Octopus 2");
    EXPECT_GE(entries[0].time, before);
    EXPECT_LE(entries[1].time, after);
    EXPECT_EQ(entries[1].level, LogLevel::Information);
    // A message without a context object gets an empty name.
    EXPECT_EQ(entries[1].contextName, "");
}

TEST(Log, EachSinkGetsTheLevelsAtOrAboveItsMinimum) {
    LogCapture everything(100, LogLevel::Debug);
    LogCapture problems(100, LogLevel::Warning);

    Log::Write(LogLevel::Debug, "d");
    Log::Info("i");
    Log::Warning("w");
    Log::Error("e");

    EXPECT_EQ(everything->Size(), 4u);
    ASSERT_EQ(problems->Size(), 2u);
    EXPECT_EQ(problems->Entries()[0].message, "w");
    EXPECT_EQ(problems->Entries()[1].message, "e");
}

TEST(Log, AddingAnInstalledSinkAgainOnlyChangesItsLevelAndRemovedSinksHearNothing) {
    auto sink = std::make_shared<CaptureLogSink>();
    Log::AddSink(sink, LogLevel::Information);
    // The second call replaces the level and does not add a second delivery: the warning is now
    // below the minimum, and the error arrives once.
    Log::AddSink(sink, LogLevel::Error);
    Log::Warning("below the new level");
    Log::Error("once, not twice");
    Log::RemoveSink(sink);
    Log::Error("after removal");

    ASSERT_EQ(sink->Size(), 1u);
    EXPECT_EQ(sink->Entries()[0].message, "once, not twice");
}

TEST(Log, RejectsLevelsOutsideTheEnumAndNullSinks) {
    LogCapture log;
    try {
        Log::Write(static_cast<LogLevel>(7), "x");
        FAIL() << "expected ArgumentOutOfRangeError";
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "level");
    }
    // The level is checked before delivery, so the rejected entry reaches no capture.
    EXPECT_EQ(log->Size(), 0u);
    // Asking for the name of such a level does not throw; it falls back to a fixed word.
    EXPECT_EQ(LogLevelName(static_cast<LogLevel>(7)), "Unknown");
    EXPECT_EQ(LogLevelName(LogLevel::Warning), "Warning");

    try {
        Log::AddSink(nullptr);
        FAIL() << "expected ArgumentNullError";
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "sink");
    }
}

class ThrowingSink final : public LogSink {
public:
    void Write(const LogEntry&) override { throw std::runtime_error("disk on fire"); }
};

TEST(Log, AFailingSinkIsReportedOnceAndTheOthersStillGetEveryEntry) {
    auto failing = std::make_shared<ThrowingSink>();
    // Added ahead of the capture, so an exception that cut delivery short could cost the capture
    // its entry.
    Log::AddSink(failing);
    LogCapture log;

    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(Log::Info("first"));
    EXPECT_NO_THROW(Log::Info("second"));
    const std::string stderrText = testing::internal::GetCapturedStderr();
    Log::RemoveSink(failing);

    EXPECT_EQ(log->Size(), 2u);
    const auto firstReport = stderrText.find("disk on fire");
    ASSERT_NE(firstReport, std::string::npos);
    // Searches on from just past the first report: the sink failed on both messages but may be
    // reported once only.
    EXPECT_EQ(stderrText.find("disk on fire", firstReport + 1), std::string::npos) << stderrText;
}

// A sink that logs while it is being written to, as a console window might
// when it trims its history.
class EchoingSink final : public LogSink {
public:
    void Write(const LogEntry& entry) override {
        // Reacts to one particular message; echoing its own echo would never end.
        if (entry.message == "original") Log::Info("echo");
        try {
            // Changing the set of sinks from inside a write must be refused. If it went through,
            // the capture would be removed as well and miss later entries.
            Log::RemoveAllSinks();
        } catch (const InvalidOperationError&) {
            refusedRemoval = true;
        }
    }
    bool refusedRemoval = false;
};

TEST(Log, ASinkThatLogsDoesNotDeadlockAndItsEntryFollowsTheCurrentOne) {
    LogCapture log;
    auto echoing = std::make_shared<EchoingSink>();
    Log::AddSink(echoing);
    Log::Info("original");
    Log::Info("next");
    Log::RemoveSink(echoing);

    const auto entries = log->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].message, "original");
    // The echo was logged while "original" was still being delivered, yet it has to come after it
    // and ahead of "next".
    EXPECT_EQ(entries[1].message, "echo");
    EXPECT_EQ(entries[2].message, "next");
    EXPECT_TRUE(echoing->refusedRemoval);
}

TEST(Log, ConcurrentWritersLoseNothingAndKeepTheirOwnOrder) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 500;
    // Room for all 8 * 500 = 4000 entries, so a missing one cannot be blamed on capacity.
    LogCapture log(kThreads * kPerThread);

    std::atomic<bool> writing{true};
    // Reads the sink throughout, so that reads overlap with the writes.
    std::thread reader([&] {
        while (writing) {
            (void)log->Size();
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < kPerThread; ++i)
                Log::Info("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    for (auto& w : writers) w.join();
    // Cleared after the writers have finished and before the reader is joined; joining first would
    // wait forever.
    writing = false;
    reader.join();

    const auto entries = log->Entries();
    ASSERT_EQ(entries.size(), std::size_t(kThreads * kPerThread));
    std::vector<int> next(kThreads, 0);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        int thread = -1, line = -1;
        // Must be an assertion that stops the test, because the parsed number is used as an index
        // below.
        ASSERT_EQ(std::sscanf(entries[k].message.c_str(), "thread %d line %d", &thread, &line), 2);
        EXPECT_EQ(line, next[thread]++) << "thread " << thread;
        if (k > 0) {
            // Times may not run backwards even between threads, so entries are stamped in the
            // order in which they are delivered.
            EXPECT_LE(entries[k - 1].time, entries[k].time);
        }
    }
}

TEST(Log, WithoutSinksWarningsAndErrorsStillReachStderrAsPlainText) {
    // The fallback to stderr applies when no sink at all is installed.
    Log::RemoveAllSinks();
    testing::internal::CaptureStderr();
    Log::Info("quiet");
    Log::Warning("<b>[Preferences]</b> careful");
    Log::Error("broken");
    const std::string text = testing::internal::GetCapturedStderr();

    // Information is left out of the fallback, and markup is stripped as it is for plain output.
    EXPECT_EQ(text, "[Warning] [Preferences] careful\n[Error] broken\n");
}

} // namespace
} // namespace engine

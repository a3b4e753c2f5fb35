/*
 * Checks a sink that keeps log entries in memory up to a capacity, and the scoped capture that
 * connects such a sink to the log. Most tests write to the sink directly, so the log's own
 * behaviour plays no part; the last one goes through Log.
 */
#include "engine/log/capture_log_sink.hpp"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/errors.hpp"

namespace engine {
namespace {

LogEntry Entry(LogLevel level, std::string message) {
    return LogEntry{level, std::move(message), {}, std::chrono::system_clock::now()};
}

TEST(CaptureLogSink, KeepsTheLastCapacityEntriesOldestFirst) {
    CaptureLogSink sink(3);
    for (int i = 1; i <= 5; ++i) sink.Write(Entry(LogLevel::Information, "line " + std::to_string(i)));

    const auto entries = sink.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].message, "line 3");
    EXPECT_EQ(entries[2].message, "line 5");
    EXPECT_EQ(sink.TotalWritten(), 5u);

    sink.Clear();
    EXPECT_EQ(sink.Size(), 0u);
    // Clear drops the stored entries but not the running total, which also counts entries pushed
    // out earlier.
    EXPECT_EQ(sink.TotalWritten(), 5u);
    sink.Write(Entry(LogLevel::Information, "line 6"));
    EXPECT_EQ(sink.Size(), 1u);
}

TEST(CaptureLogSink, CountsAndFindsByTextAsWrittenAndByLevel) {
    CaptureLogSink sink;
    sink.Write(Entry(LogLevel::Information, "<b>[GameLoop] </b>Rolled 7"));
    sink.Write(Entry(LogLevel::Warning, "<b>[GameLoop] </b>slow frame"));
    sink.Write(Entry(LogLevel::Error, "unrelated"));

    EXPECT_EQ(sink.Count("<b>[GameLoop] </b>"), 2u);
    EXPECT_EQ(sink.Count("[GameLoop]", LogLevel::Warning), 1u);
    // No text is given, so the level alone selects.
    EXPECT_EQ(sink.Count({}, LogLevel::Error), 1u);
    EXPECT_EQ(sink.Count(), 3u);
    EXPECT_TRUE(sink.Contains("Rolled 7", LogLevel::Information));
    EXPECT_FALSE(sink.Contains("Rolled 7", LogLevel::Error));
    EXPECT_FALSE(sink.Contains("[GameLoop] Rolled")); // the markup sits between those words
}

TEST(CaptureLogSink, ZeroCapacityIsAnArgumentError) {
    try {
        CaptureLogSink sink(0);
        FAIL() << "expected ArgumentOutOfRangeError";
    } catch (const ArgumentOutOfRangeError& e) {
        // The error names the constructor's parameter.
        EXPECT_EQ(e.ParamName(), "capacity");
    }
}

TEST(LogCapture, HearsTheLogOnlyWhileInScope) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::Write(LogLevel::Debug, "debug reaches a capture");
        EXPECT_EQ(inner->Count("debug reaches a capture"), 1u);
    }
    Log::Info("after");
    // The outer capture heard both messages; the inner one was gone before "after".
    EXPECT_EQ(outer->Size(), 2u);
}

} // namespace
} // namespace engine

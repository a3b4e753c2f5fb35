// Visit records written in the background to SQLite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/log/capture_log_sink.hpp"
#include "engine/log/scoped_test_files.hpp"
#include "game/records/record_database.hpp"
#include "game/records/record_writer.hpp"

namespace project::records {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> Column(const std::filesystem::path& file, const char* sql) {
    RecordDatabase db(file, RecordDatabase::Mode::ReadOnly);
    Statement query = db.Prepare(sql);
    std::vector<std::string> values;
    while (query.Step()) values.push_back(query.IsNull(0) ? "null" : query.Text(0));
    return values;
}

TurnPlayed Turn(int number, std::string card, std::optional<DecisionType> decision, bool success, bool died = false) {
    TurnPlayed turn;
    turn.at = 1000.0 + number;
    turn.turn = number;
    turn.card = std::move(card);
    turn.isEvent = !decision;
    turn.decision = decision;
    if (decision) {
        turn.success = success;
        turn.roll = 7;
    }
    turn.healthBefore = 10;
    turn.healthAfter = died ? 0 : 8;
    turn.populationAfter = 3;
    turn.died = died;
    return turn;
}

TEST(RecordWriterTest, WritesGamesTurnsTouchesAndStaffActionsWithoutCommandArguments) {
    engine::test::TemporaryFolder folder;
    const auto file = folder / "data/records.sqlite3";
    {
        RecordWriter writer({.file = file, .flushInterval = 10s});
        writer.Record(GameStarted{1000.0, 42});
        writer.Record(Touched{1000.5});
        writer.Record(Turn(1, "Common Shore Crab", DecisionType::Eat, true));
        TurnPlayed timedOut = Turn(2, "European Conger", DecisionType::Hide, false, true);
        timedOut.timedOut = true;
        timedOut.thinkSeconds = 15;
        writer.Record(timedOut);
        writer.Record(Turn(3, "Oil Spill", std::nullopt, false));
        writer.Record(GameEnded{1010.0, true});
        writer.Record(StaffAction{1011.0, StaffActionKind::Lock, ""});
        writer.Record(StaffAction{1012.0, StaffActionKind::ConsoleCommand, ".Passcode"});
        writer.Flush();
        EXPECT_EQ(writer.GetStats().written, 8u);
    }
    EXPECT_EQ(Column(file, "SELECT seed || ' ' || game_over FROM games"), std::vector<std::string>{"42 1"});
    EXPECT_EQ(Column(file, "SELECT turn || ' ' || card || ' ' || coalesce(decision, '-') || ' ' || coalesce(success, '-')"
                           " || ' ' || died || ' ' || timed_out FROM turns ORDER BY turn"),
              (std::vector<std::string>{"1 Common Shore Crab Eat 1 0 0", "2 European Conger Hide 0 1 1", "3 Oil Spill - - 0 0"}));
    EXPECT_EQ(Column(file, "SELECT count(*) FROM touches"), std::vector<std::string>{"1"});
    EXPECT_EQ(Column(file, "SELECT action || ' ' || coalesce(command, '-') FROM staff_actions ORDER BY at"),
              (std::vector<std::string>{"Lock -", "ConsoleCommand .Passcode"}));
}

TEST(RecordWriterTest, AnOlderDatabaseIsMigratedWithItsRecordsKept) {
    engine::test::TemporaryFolder folder;
    const auto file = folder / "records.sqlite3";
    {
        RecordDatabase old(file, RecordDatabase::Mode::ReadWrite, 1);
        EXPECT_EQ(old.SchemaVersion(), 1);
        old.Execute("INSERT INTO games(id, started_at) VALUES (1, 5.0);"
                    "INSERT INTO turns(game_id, at, turn, card, is_event, health_before, health_after, population_after, died)"
                    " VALUES (1, 6.0, 1, 'Shanny', 0, 10, 9, 3, 0)");
    }
    {
        RecordWriter writer({.file = file});
        writer.Record(Turn(2, "Shanny", DecisionType::Flee, true));
        writer.Flush();
    }
    RecordDatabase migrated(file, RecordDatabase::Mode::ReadOnly);
    EXPECT_EQ(migrated.SchemaVersion(), RecordDatabase::kSchemaVersion);
    EXPECT_EQ(Column(file, "SELECT turn || ' ' || timed_out || ' ' || think_seconds FROM turns ORDER BY turn"),
              (std::vector<std::string>{"1 0 0.0", "2 0 0.0"}));
    EXPECT_EQ(Column(file, "SELECT count(*) FROM staff_actions"), std::vector<std::string>{"0"});
}

TEST(RecordWriterTest, ANewerDatabaseIsRefusedAndNotTouched) {
    engine::test::TemporaryFolder folder;
    const auto file = folder / "records.sqlite3";
    { RecordDatabase db(file); db.Execute("PRAGMA user_version=99"); }
    EXPECT_THROW(RecordDatabase{file}, RecordDatabaseError);
    engine::LogCapture log;
    RecordWriter writer({.file = file});
    writer.Record(Touched{1.0});
    writer.Flush();
    EXPECT_TRUE(writer.GetStats().failing);
    EXPECT_EQ(log->Count("newer than this program", engine::LogLevel::Warning), 1u);
}

TEST(RecordWriterTest, ALockedDatabaseCostsOneWarningAndItsRecordsWaitForTheLockToGo) {
    engine::test::TemporaryFolder folder;
    const auto file = folder / "records.sqlite3";
    { RecordDatabase create(file); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    engine::LogCapture log;
    RecordWriter writer({.file = file, .flushInterval = 10s, .maxBacklog = 3});
    for (int i = 0; i < 2; ++i) {
        writer.Record(Touched{double(i)});
        writer.Flush();
    }
    EXPECT_TRUE(writer.GetStats().failing);
    EXPECT_EQ(writer.GetStats().waiting, 2u);
    EXPECT_EQ(log->Count("cannot be written", engine::LogLevel::Warning), 1u);
    for (int i = 2; i < 5; ++i) writer.Record(Touched{double(i)});
    writer.Flush();
    EXPECT_EQ(writer.GetStats().dropped, 2u) << "the backlog keeps the newest three";

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    writer.Flush();
    EXPECT_FALSE(writer.GetStats().failing);
    EXPECT_EQ(writer.GetStats().written, 3u);
    EXPECT_EQ(log->Count("works again", engine::LogLevel::Information), 1u);
    EXPECT_EQ(Column(file, "SELECT at FROM touches ORDER BY at"), (std::vector<std::string>{"2.0", "3.0", "4.0"}));
}

} // namespace
} // namespace project::records

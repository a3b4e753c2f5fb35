// The staff report on a small fixed set of records, its numbers checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include <fmt/format.h>

#include "engine/log/scoped_test_files.hpp"
#include "game/records/record_database.hpp"
#include "game/records/visit_report.hpp"

namespace project::records {
namespace {

// 2026-12-01 00:00:00 UTC.
constexpr double kDay1 = 1796083200.0;
constexpr double kHour = 3600, kDay = 86400;

class VisitReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::tzset();
        RecordDatabase db(file_);
        // Day 1: a visit of three touches over 50 s at 10:00, one of a single touch at 10:05,
        // and one at 14:00 of two touches 59 s apart.
        for (double at : {10 * kHour, 10 * kHour + 20, 10 * kHour + 50, 10 * kHour + 300, 14 * kHour, 14 * kHour + 59})
            db.Execute(fmt::format("INSERT INTO touches(at) VALUES ({})", kDay1 + at));
        // Day 2: one visit of 120 s with gaps of 30 s.
        for (double at = 9 * kHour; at <= 9 * kHour + 120; at += 30)
            db.Execute(fmt::format("INSERT INTO touches(at) VALUES ({})", kDay1 + kDay + at));
        // Games: two on day 1 at 10:00 and 14:00, one on day 2 at 09:00 with no turns.
        db.Execute(fmt::format("INSERT INTO games(id, started_at) VALUES (1, {}), (2, {}), (3, {})", kDay1 + 10 * kHour,
                               kDay1 + 14 * kHour, kDay1 + kDay + 9 * kHour));
        const auto turn = [&](int game, int n, const char* card, const char* decision, int timedOut) {
            db.Execute(fmt::format("INSERT INTO turns(game_id, at, turn, card, is_event, decision, health_before, health_after,"
                                   " population_after, died, timed_out) VALUES ({}, {}, {}, '{}', {}, {}, 10, 9, 3, 0, {})",
                                   game, kDay1 + 10 * kHour + n, n, card, decision ? 0 : 1,
                                   decision ? fmt::format("'{}'", decision) : "NULL", timedOut));
        };
        turn(1, 1, "Shanny", "Eat", 0);
        turn(1, 2, "Shanny", "Eat", 0);
        turn(1, 3, "Shanny", "Hide", 1);
        turn(1, 4, "Oil Spill", nullptr, 0);
        turn(2, 1, "<Crab>", "Scare", 0);
        turn(2, 2, "Shanny", "Flee", 0);
    }

    engine::test::ScopedEnvironmentVariable timezone_{"TZ", "UTC"};
    engine::test::TemporaryFolder folder_;
    std::filesystem::path file_ = folder_ / "records.sqlite3";
};

TEST_F(VisitReportTest, CountsVisitsGamesTurnsAndChoices) {
    RecordDatabase db(file_, RecordDatabase::Mode::ReadOnly);
    const VisitReport r = BuildVisitReport(db);
    EXPECT_EQ(r.visits, 4);
    EXPECT_DOUBLE_EQ(r.medianVisitSeconds, (50.0 + 59.0) / 2); // 0, 50, 59, 120
    EXPECT_EQ(r.games, 3);
    EXPECT_DOUBLE_EQ(r.turnsPerGame, 3.0); // 4 and 2 turns; the third game played none
    EXPECT_EQ(r.decisions, 5);
    EXPECT_EQ(r.timedOut, 1);
    EXPECT_EQ(r.gamesByHour[10], 1);
    EXPECT_EQ(r.gamesByHour[14], 1);
    EXPECT_EQ(r.gamesByHour[9], 1);
    ASSERT_EQ(r.days.size(), 2u);
    EXPECT_EQ(r.days[0].date, "2026-12-01");
    EXPECT_EQ(r.days[0].visits, 3);
    EXPECT_EQ(r.days[0].games, 2);
    EXPECT_DOUBLE_EQ(r.days[0].medianVisitSeconds, 50.0);
    EXPECT_EQ(r.days[1].visits, 1);
    ASSERT_EQ(r.cards.size(), 2u);
    EXPECT_EQ(r.cards[1].card, "Shanny");
    EXPECT_EQ(r.cards[1].chosen, (std::array<int, 4>{2, 1, 0, 0}));
    EXPECT_EQ(r.cards[1].timedOut, 1);

    const std::string text = FormatVisitReport(r);
    EXPECT_NE(text.find("Visits: 4   Games: 3   Median visit: 55 s"), std::string::npos) << text;
    EXPECT_NE(text.find("Decisions timed out: 1 of 5 (20.0%)"), std::string::npos) << text;
    EXPECT_NE(text.find("Shanny                            Eat 2     Hide 0          1\n"), std::string::npos) << text;
}

TEST_F(VisitReportTest, SinceLeavesOutWhatCameBefore) {
    RecordDatabase db(file_, RecordDatabase::Mode::ReadOnly);
    const VisitReport r = BuildVisitReport(db, {.since = ParseReportDate("2026-12-02")});
    EXPECT_EQ(r.visits, 1);
    EXPECT_EQ(r.games, 1);
    EXPECT_EQ(r.decisions, 0);
    EXPECT_DOUBLE_EQ(r.turnsPerGame, 0);
    ASSERT_EQ(r.days.size(), 1u);
    EXPECT_EQ(r.days[0].date, "2026-12-02");
}

TEST_F(VisitReportTest, ThePageIsSelfContainedWithChartsAndEscapedNames) {
    RecordDatabase db(file_, RecordDatabase::Mode::ReadOnly);
    const std::string html = VisitReportHtml(BuildVisitReport(db));
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    std::string withoutNamespaces = html;
    for (std::size_t at; (at = withoutNamespaces.find("xmlns=\"http://www.w3.org/2000/svg\"")) != std::string::npos;)
        withoutNamespaces.erase(at, 34);
    EXPECT_EQ(withoutNamespaces.find("http"), std::string::npos) << "nothing is fetched from the network";
    EXPECT_GE(std::count(html.begin(), html.end(), '\n'), 2);
    std::size_t charts = 0;
    for (std::size_t at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at + 1)) ++charts;
    EXPECT_EQ(charts, 3u);
    EXPECT_NE(html.find("&lt;Crab&gt;"), std::string::npos);
    EXPECT_EQ(html.find("<Crab>"), std::string::npos);
}

TEST(ReportDateTest, TakesOnlyRealCalendarDates) {
    engine::test::ScopedEnvironmentVariable timezone("TZ", "UTC");
    ::tzset();
    EXPECT_EQ(ParseReportDate("2026-12-01"), kDay1);
    for (const char* bad : {"", "2026-13-01", "2026-02-31", "2026-12-1", "26-12-01", "2026/12/01", "2026-12-01x", "1969-12-31",
                            "abcd-ef-gh"})
        EXPECT_EQ(ParseReportDate(bad), std::nullopt) << bad;
}

} // namespace
} // namespace project::records
